#pragma once

#include "platform/gui/controls/form.h"
#include "platform/gui/graphics/image_list.h"
#include "platform/rtl/enum_array.h"

namespace qx {

class TQXCustomBtn;
class TQXCustomGraphicBtn;

/// The ordinal of a kind is the index of its image.
enum class TQXStandardBtnKind {
    bnOk,
    bnCancel,
    bnPrint,
    bnMail,
    bnClipboard,
    bnSave,
    bnFont,
    bnClear,
    bnWrap,
    bnClose,
    bnInfo,
    bnOpen,
    bnSearch
};
using enum TQXStandardBtnKind;
using TQXStandardBtnKinds = Set<TQXStandardBtnKind>;

inline constexpr EnumArray<bnSearch, TModalResult> CQXStdBtnModalResults{mrOk, mrCancel};

/// Cuts a bitmap resource, which any module may have registered, into cells of that width; -1 makes them square. The
/// colour of a cell's bottom-left pixel is transparent. Does nothing for null or no name, and throws EResNotFound.
void QXLoadImageListFromRes(THandle instance, TCustomImageList* imageList, const std::string& resName, int width = -1);

/// Shared by all buttons.
TCustomImageList* QXStandardBtnImages();
/// These two do nothing for null.
void QXAssignButtonStdImg(TQXCustomBtn* button, TQXStandardBtnKind kind);
void QXAssignGraphicBtnStdImg(TQXCustomGraphicBtn* button, TQXStandardBtnKind kind);

// When the library starts and shuts down.
void QXRegisterStandardBtnImages();
void QXFreeStandardBtnImages();

}  // namespace qx
