#pragma once

#include "platform/gui/geometry.h"
#include "platform/gui/input.h"

// Input that comes from the X server like a user's. Apart from gui_testing.cpp, because Xlib's macros clash with Qt.

namespace qx::test::x {

void MovePointer(TPoint position);
/// 1 is left, 2 middle, 3 right, 4 and 5 the wheel.
void SetButton(int button, bool down);
void SetModifiers(TShiftState shift, bool down);
void TapKey(Word key);
void TapCharacter(char32_t character);
/// Returns when the server has sent all of it on.
void Flush();

}  // namespace qx::test::x
