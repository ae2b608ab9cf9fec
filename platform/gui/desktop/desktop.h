#pragma once

#include <string>

#include "platform/gui/geometry.h"
#include "platform/gui/messages.h"

// What the desktop offers to any program. All of it is safe to call without a display, and from any thread.

namespace qx {

/// False when windows would be seen by nobody.
bool HasDisplay();
/// Why windows would be seen by nobody, as a phrase for a message: "there is no display (DISPLAY is not set)".
/// Empty when there is a display.
std::string NoDisplayReason();

/// The primary screen.
TSize ScreenSize();
/// The mouse position on the screen.
TPoint GetCursorPos();
/// The width of a vertical scroll bar, and the height of a horizontal one.
inline constexpr int kScrollBarSize = 16;

void MessageBeep();

/// Hands the URL to the desktop's opener as one argument, without a shell. False when it has no scheme, or there is
/// no opener.
bool OpenUrl(const std::string& url);

/// Makes a top-level window translucent: 255 is opaque. False when the handle is not such a window's.
bool SetWindowOpacity(HWND window, Byte alpha);

}  // namespace qx
