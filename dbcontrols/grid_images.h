#pragma once

// The grid's images: title marks for key, index and sort fields, and indicators for the current row.

namespace qx {

class TImageList;

/// Makes the bitmaps known by their names.
void QXRegisterGridImages();
/// Fills the lists with the title images (key, index, sort) and the indicator images (current, edit, insert,
/// multi-selected, current and multi-selected).
void QXLoadGridTitleImages(TImageList& images);
void QXLoadGridIndicatorImages(TImageList& images);

}  // namespace qx
