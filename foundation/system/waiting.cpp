#include "foundation/system/waiting.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/checks.h"
#include "platform/system/deadline.h"
#include "platform/system/last_error.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

using Events = std::span<SystemEvent* const>;

/// False once `timeout` has passed without a message.
bool DispatchUntil(const std::function<bool()>& ready, LongWord timeout, std::span<const int> descriptors) {
    while (true) {
        const Deadline deadline(timeout);
        bool isReady = false;
        int rounds = 0;
        const auto readyOrWoken = [&] {
            isReady = ready();
            return isReady || rounds++ > 0;
        };
        ProcessMessagesUntil(readyOrWoken, deadline.Remaining(), descriptors);
        if (isReady || deadline.Remaining() == 0) return isReady;
    }
}

LongWord WaitForAny(Events events, LongWord timeout) {
    std::vector<int> descriptors;
    for (const auto* event : events) descriptors.push_back(event->Descriptor());
    auto signaled = events.end();
    const auto takeOne = [&] {
        signaled = std::find_if(events.begin(), events.end(), [](auto* event) { return event->TryWait(); });
        return signaled != events.end();
    };
    if (!DispatchUntil(takeOne, timeout, descriptors)) return WAIT_TIMEOUT;
    return WAIT_OBJECT_0 + static_cast<LongWord>(signaled - events.begin());
}

LongWord WaitForAll(Events events, LongWord timeout) {
    while (true) {
        const auto missing = std::find_if(events.begin(), events.end(), [](auto* event) { return !event->TryWait(); });
        if (missing == events.end()) return WAIT_OBJECT_0;
        // All or none: the signals taken so far go back while the missing one is awaited.
        std::for_each(events.begin(), missing, [](auto* event) { event->Set(); });
        const int descriptor[] = {(*missing)->Descriptor()};
        const auto arrived = [&] { return (*missing)->IsSignaled(); };
        if (!DispatchUntil(arrived, timeout, descriptor)) return WAIT_TIMEOUT;
    }
}

}  // namespace

void QXProcessMessages() { ProcessMessages(); }

LongWord QXMsgLoopWaitForMultipleObjects(LongWord count, SystemEvent* const* handles, bool waitAll, LongWord timeout,
                                         LongWord) {
    const Events events(handles, count);
    if (std::find(events.begin(), events.end(), nullptr) != events.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return (waitAll && count > 1 ? WaitForAll : WaitForAny)(events, timeout);
}

void TQXEvent::Create(bool manualReset, bool initialSignaled, const std::string& name, const void*, bool refLifeTime) {
    inherited::Create(refLifeTime);
    event_ = SystemEvent::Open(manualReset, initialSignaled, name);
    handle_ = event_.get();
}

TQXWaitResult TQXEvent::WaitFor(LongWord timeout) {
    switch (event_ ? event_->Wait(timeout) : WAIT_FAILED) {
        case WAIT_OBJECT_0: return wrSignaled;
        case WAIT_TIMEOUT: return wrTimeout;
        default: last_error_ = event_ ? qx::GetLastError() : ERROR_INVALID_HANDLE; return wrError;
    }
}

void TQXEvent::Signal() {
    if (event_) event_->Set();
}

void TQXEvent::Reset() {
    if (event_) event_->Reset();
}

void TQXMsgCriticalSection::Create(const std::string& name, const void* securityAttributes, bool refLifeTime) {
    inherited::Create(false, true, name, securityAttributes, refLifeTime);
}

void TQXMsgCriticalSection::EnterCriticalSection() {
    if (QXMsgLoopWaitForMultipleObjects(1, GetHandleAddr(), false, INFINITE) == WAIT_FAILED) QXRaiseLastError();
}

}  // namespace qx
