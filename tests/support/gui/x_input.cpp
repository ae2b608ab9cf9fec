#include "tests/support/gui/x_input.h"

#include <map>
#include <stdexcept>

// clang-format off
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace qx::test::x {
namespace {

Display* Server() {
    static Display* const display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("this test needs a display");
    return display;
}

void SetKey(KeySym symbol, bool down) { XTestFakeKeyEvent(Server(), XKeysymToKeycode(Server(), symbol), down, 0); }

/// Puts a symbol that the keyboard lacks on a key that has none.
KeyCode AddToKeyboard(KeySym symbol) {
    for (int code = 255; code > 8; --code) {
        int perKey = 0;
        KeySym* present = XGetKeyboardMapping(Server(), code, 1, &perKey);
        const bool unused = present[0] == NoSymbol && present[1] == NoSymbol;
        XFree(present);
        if (!unused) continue;
        KeySym both[] = {symbol, symbol};
        XChangeKeyboardMapping(Server(), code, 2, both, 1);
        return static_cast<KeyCode>(code);
    }
    throw std::runtime_error("the keyboard has no key left");
}

void Tap(KeySym symbol) {
    KeyCode code = XKeysymToKeycode(Server(), symbol);
    const bool shifted = code != 0 && XkbKeycodeToKeysym(Server(), code, 0, 0) != symbol;
    if (code == 0) code = AddToKeyboard(symbol);
    if (shifted) SetKey(XK_Shift_L, true);
    XTestFakeKeyEvent(Server(), code, true, 0);
    XTestFakeKeyEvent(Server(), code, false, 0);
    if (shifted) SetKey(XK_Shift_L, false);
}

}  // namespace

void MovePointer(TPoint position) { XTestFakeMotionEvent(Server(), -1, position.X, position.Y, 0); }

void SetButton(int button, bool down) { XTestFakeButtonEvent(Server(), button, down, 0); }

void SetModifiers(TShiftState shift, bool down) {
    if (shift.Contains(ssShift)) SetKey(XK_Shift_L, down);
    if (shift.Contains(ssCtrl)) SetKey(XK_Control_L, down);
    if (shift.Contains(ssAlt)) SetKey(XK_Alt_L, down);
}

void TapKey(Word key) {
    static const std::map<Word, KeySym> kSymbols{{VK_BACK, XK_BackSpace}, {VK_TAB, XK_Tab},      {VK_RETURN, XK_Return},
                                                 {VK_ESCAPE, XK_Escape},  {VK_PRIOR, XK_Prior},  {VK_NEXT, XK_Next},
                                                 {VK_END, XK_End},        {VK_HOME, XK_Home},    {VK_LEFT, XK_Left},
                                                 {VK_UP, XK_Up},          {VK_RIGHT, XK_Right},  {VK_DOWN, XK_Down},
                                                 {VK_INSERT, XK_Insert},  {VK_DELETE, XK_Delete}};
    if (kSymbols.contains(key)) return Tap(kSymbols.at(key));
    Tap(key >= VK_F1 ? XK_F1 + key - VK_F1 : key >= 'A' ? XK_a + key - 'A' : key);
}

void TapCharacter(char32_t character) {
    constexpr KeySym kUnicodeBase = 0x01000000;
    Tap(character == '\n'   ? XK_Return
        : character == '\t' ? XK_Tab
        : character < 0x100 ? character
                            : kUnicodeBase + character);
}

void Flush() { XSync(Server(), false); }

}  // namespace qx::test::x
