#pragma once

#include <memory>
#include <string>

#include "platform/rtl/types.h"
#include "platform/system/deadline.h"

namespace qx {

// What a wait answers.
inline constexpr LongWord WAIT_OBJECT_0 = 0;
inline constexpr LongWord WAIT_TIMEOUT = 0x102;
inline constexpr LongWord WAIT_FAILED = 0xFFFFFFFF;

/// A signal between the threads of this process. A manual-reset event stays signalled until `Reset`; any other is
/// reset by the one wait that it ends.
class SystemEvent {
public:
    /// A new event, or the existing one of that name, which keeps its kind and state. Null, with the last error set,
    /// when the system has no room for it.
    static std::shared_ptr<SystemEvent> Open(bool manualReset, bool signaled, const std::string& name = {});

    SystemEvent(int descriptor, bool manualReset) : descriptor_(descriptor), manual_reset_(manualReset) {}
    SystemEvent(const SystemEvent&) = delete;
    SystemEvent& operator=(const SystemEvent&) = delete;
    ~SystemEvent();

    void Set();
    void Reset();
    bool IsSignaled() const;
    /// A wait that takes no time: true when the event was signalled for this caller.
    bool TryWait();
    /// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with the last error set. Dispatches no messages.
    LongWord Wait(LongWord milliseconds);

    /// Readable while the event is signalled: for waits on several things, which then call `TryWait`.
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
    bool manual_reset_;
};

}  // namespace qx
