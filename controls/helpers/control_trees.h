#pragma once

#include <functional>

#include "platform/gui/controls/win_control.h"
#include "platform/rtl/enum_array.h"

// Walking and arranging controls. Each routine takes null, and then does nothing or answers false.

namespace qx {

/// Whether the control and all its parents are.
bool QXControlIsVisible(const TWinControl* control);
bool QXControlIsShowing(const TWinControl* control);

void QXDisableControl(TControl* control);
void QXEnableControl(TControl* control);
inline constexpr EnumArray<true, void (*)(TControl*)> CEnableCtrlsProc{QXDisableControl, QXEnableControl};

/// Each child comes before its own children.
void QXIterateControls(const TWinControl* parent, const std::function<void(TControl*)>& proc, bool recursive);
/// Sends the message to all controls below `parent`, each after its own children.
void QXNotifyAllControls(const TWinControl* parent, LongWord message, std::intptr_t wParam, std::intptr_t lParam);
/// The nearest parent of that class.
TWinControl* QXFindParentControl(const TControl* control, TClass classType);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

/// Shows or hides the window and all windows in it, and leaves their `Visible` alone.
void QXShowWinControl(TWinControl* control, int showCmd);
/// Makes sure that the control has a window. Every window is redrawn whole when its size changes.
void QXSteupRedrawClassStyle(TWinControl* control);
int QXVScrollBarWidth();

/// Where an item of a row starts. With a `spacing` above 0 the row is centred; otherwise the gaps are equal, those at
/// its ends included.
int QXDistributePositions(int extent, int itemSize, int count, int index, int spacing);

/// The answer to a request for a hint, by whether to show it.
inline constexpr EnumArray<true, int> CHintShowMsgResult{1, 0};

}  // namespace qx
