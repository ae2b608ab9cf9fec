#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

// Numbered messages, for what is posted and for what applications define themselves. Everything else that happens to
// a control arrives through one of its virtual methods.

namespace qx {

/// Stands for a window, or for any other receiver of messages. A handle is never used a second time.
using HWND = THandle;

struct TMessage {
    LongWord Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

inline constexpr LongWord WM_CLOSE = 0x0010;
inline constexpr LongWord WM_LBUTTONUP = 0x0202;
inline constexpr LongWord WM_LBUTTONDBLCLK = 0x0203;
inline constexpr LongWord WM_RBUTTONUP = 0x0205;
inline constexpr LongWord WM_USER = 0x0400;

/// A handle whose messages go to `receiver`. Main thread only, like `DeallocateHWnd` and `SendMessage`.
HWND AllocateHWnd(std::function<void(TMessage&)> receiver);
/// Messages that are still on their way are dropped.
void DeallocateHWnd(HWND window);
bool IsWindow(HWND window);

/// Delivers the message now and answers its result; 0 for an unknown handle.
std::intptr_t SendMessage(HWND window, LongWord message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
/// Has the message loop deliver it. Any thread may call it. False for an unknown handle.
bool PostMessage(HWND window, LongWord message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

}  // namespace qx
