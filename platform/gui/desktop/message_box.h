#pragma once

#include <string>

#include "platform/gui/messages.h"

namespace qx {

inline constexpr LongWord MB_OK = 0;
inline constexpr LongWord MB_OKCANCEL = 1;
inline constexpr LongWord MB_YESNOCANCEL = 3;
inline constexpr LongWord MB_YESNO = 4;
inline constexpr LongWord MB_TYPEMASK = 0x0F;
inline constexpr LongWord MB_ICONERROR = 0x10;
inline constexpr LongWord MB_ICONQUESTION = 0x20;
inline constexpr LongWord MB_ICONWARNING = 0x30;
inline constexpr LongWord MB_ICONINFORMATION = 0x40;
inline constexpr LongWord MB_ICONMASK = 0xF0;
inline constexpr LongWord MB_DEFBUTTON2 = 0x100;
inline constexpr LongWord MB_SETFOREGROUND = 0x10000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// Shows plain text over `owner` (or the active window) and answers the button chosen. Without a display, and outside
/// the main thread, it writes to stderr and takes the safest answer: Cancel, else No, else Abort, else OK.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, LongWord flags);

}  // namespace qx
