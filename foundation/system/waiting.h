#pragma once

#include <memory>
#include <string>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/exception_info.h"
#include "platform/system/system_event.h"

// Events, and waits that keep the user interface alive.

namespace qx {

/// Messages of every kind.
inline constexpr LongWord QS_ALLINPUT = 0x1FF;

/// Dispatches all messages that wait for this thread.
void QXProcessMessages();

/// Waits for one or all of the events while it dispatches messages; the mask does not select among them. Answers
/// WAIT_OBJECT_0 plus the index of the event, WAIT_TIMEOUT, or WAIT_FAILED for a null handle. Each message starts the
/// time limit anew.
LongWord QXMsgLoopWaitForMultipleObjects(LongWord count, SystemEvent* const* handles, bool waitAll, LongWord timeout,
                                         LongWord wakeMask = QS_ALLINPUT);

enum class TQXWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };
using enum TQXWaitResult;

/// A signal between threads. Events of one name are one event, within this process.
class TQXEvent : public TQXInterfacedObject {
    QX_CLASS(TQXEvent, TQXInterfacedObject);

public:
    /// Blocks, without dispatching messages.
    TQXWaitResult WaitFor(LongWord timeout);
    void Signal();
    void Reset();

    /// Null when the system could not make the event.
    SystemEvent* GetHandle() const { return handle_; }
    SystemEvent* const* GetHandleAddr() const { return &handle_; }
    /// Why `WaitFor` answered `wrError`.
    LongWord GetLastError() const { return last_error_; }

protected:
    /// The security attributes are ignored.
    void Create(bool manualReset, bool initialSignaled, const std::string& name = {},
                const void* securityAttributes = nullptr, bool refLifeTime = false);

private:
    std::shared_ptr<SystemEvent> event_;
    SystemEvent* handle_ = nullptr;
    LongWord last_error_ = 0;
};

/// A lock that dispatches messages while it waits. It cannot be entered twice, not even from those messages.
class TQXMsgCriticalSection : public Implements<TQXEvent, IQXCriticalSection> {
    QX_CLASS(TQXMsgCriticalSection, TQXEvent);

public:
    void EnterCriticalSection() override;
    void LeaveCriticalSection() override { Signal(); }

protected:
    void Create(const std::string& name = {}, const void* securityAttributes = nullptr, bool refLifeTime = false);
};

}  // namespace qx
