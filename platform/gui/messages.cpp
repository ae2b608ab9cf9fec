#include "platform/gui/messages.h"

#include <map>
#include <mutex>

#include "platform/rtl/library.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

using Receiver = std::function<void(TMessage&)>;

struct Receivers {
    std::mutex mutex;
    std::map<HWND, Receiver> by_handle;
    HWND last_handle = 0;
};

constinit Global<Receivers> receivers;

Receiver FindReceiver(HWND window) {
    const std::lock_guard lock(receivers->mutex);
    const auto found = receivers->by_handle.find(window);
    return found == receivers->by_handle.end() ? nullptr : found->second;
}

}  // namespace

HWND AllocateHWnd(Receiver receiver) {
    const std::lock_guard lock(receivers->mutex);
    receivers->by_handle[++receivers->last_handle] = std::move(receiver);
    return receivers->last_handle;
}

void DeallocateHWnd(HWND window) {
    const std::lock_guard lock(receivers->mutex);
    receivers->by_handle.erase(window);
}

bool IsWindow(HWND window) {
    const std::lock_guard lock(receivers->mutex);
    return receivers->by_handle.contains(window);
}

std::intptr_t SendMessage(HWND window, LongWord message, std::intptr_t wParam, std::intptr_t lParam) {
    TMessage sent{message, wParam, lParam};
    if (const Receiver receiver = FindReceiver(window)) receiver(sent);
    return sent.Result;
}

bool PostMessage(HWND window, LongWord message, std::intptr_t wParam, std::intptr_t lParam) {
    if (!IsWindow(window)) return false;
    PostToMainThread([=] { SendMessage(window, message, wParam, lParam); });
    return true;
}

}  // namespace qx
