#pragma once

#include "platform/gui/geometry.h"

class QMenuBar;

namespace qx {

class TMenuItem;

/// Shows the sub-items of `root` as a popup menu until it closes. Null when nothing was chosen.
TMenuItem* ChooseMenuItem(TMenuItem& root, TPoint position);

/// Replaces the bar's entries by the sub-items of `root`.
void FillMenuBar(QMenuBar& bar, TMenuItem& root);

}  // namespace qx
