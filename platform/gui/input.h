#pragma once

#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace qx {

enum class TShiftKey { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftKey;
using TShiftState = Set<TShiftKey>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// Key codes. A letter's is its capital, a digit's the digit.
inline constexpr Word VK_BACK = 8;
inline constexpr Word VK_TAB = 9;
inline constexpr Word VK_RETURN = 13;
inline constexpr Word VK_SHIFT = 16;
inline constexpr Word VK_CONTROL = 17;
inline constexpr Word VK_MENU = 18;
inline constexpr Word VK_ESCAPE = 27;
inline constexpr Word VK_SPACE = 32;
inline constexpr Word VK_PRIOR = 33;
inline constexpr Word VK_NEXT = 34;
inline constexpr Word VK_END = 35;
inline constexpr Word VK_HOME = 36;
inline constexpr Word VK_LEFT = 37;
inline constexpr Word VK_UP = 38;
inline constexpr Word VK_RIGHT = 39;
inline constexpr Word VK_DOWN = 40;
inline constexpr Word VK_INSERT = 45;
inline constexpr Word VK_DELETE = 46;
/// The other function keys follow in order.
inline constexpr Word VK_F1 = 112;
inline constexpr Word VK_F2 = 113;

/// A key code with $2000 for Shift, $4000 for Ctrl and $8000 for Alt; 0 for none.
using TShortCut = Word;

constexpr TShortCut ShortCut(Word key, TShiftState shift) {
    return static_cast<TShortCut>(key | shift.Contains(ssShift) << 13 | shift.Contains(ssCtrl) << 14 |
                                  shift.Contains(ssAlt) << 15);
}

}  // namespace qx
