#pragma once

#include "platform/gui/controls/win_control.h"

namespace qx {

/// Turns what the mouse does over a window into the calls that controls get. Positions are on the screen.
class Mouse {
public:
    /// These three answer whether Qt's own widget should get the event as well.
    static bool Press(TWinControl& window, TMouseButton button, TShiftState shift, TPoint position);
    static bool Move(TWinControl& window, TShiftState shift, TPoint position);
    static bool Release(TWinControl& window, TMouseButton button, TShiftState shift, TPoint position);
    static void Leave(TWinControl& window);
    /// Offers the request to the control there, and with `climb` to its parents. True when one took it.
    static bool ContextMenu(TWinControl& window, TPoint position, bool climb);

    /// The windowless child at that place, or else the window.
    static TControl& ControlAt(TWinControl& window, TPoint position);

    static TControl* Capture();
    static void SetCapture(TControl* control);
    static void CancelCapture();
    static void BeginDrag(TControl& control);

private:
    static TControl& Target(TWinControl& window, TPoint position);
    static void Hover(TControl* control);
    static TControl* DragTarget(TPoint position);
    static void EndDrag(TControl* target, TPoint position);
};

/// The innermost windowed control at a screen position; null when there is none.
TWinControl* WindowAt(TPoint position);

}  // namespace qx
