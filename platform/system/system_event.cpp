#include "platform/system/system_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/rtl/library.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

struct NamedEvents {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<SystemEvent>> byName;
};

constinit Global<NamedEvents> namedEvents;

std::shared_ptr<SystemEvent> MakeEvent(bool manualReset, bool signaled) {
    const int descriptor = eventfd(signaled ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor >= 0) return std::make_shared<SystemEvent>(descriptor, manualReset);
    SetLastErrorFromErrno();
    return nullptr;
}

/// Takes all signals at once, so that exactly one reader gets them.
bool Drain(int descriptor) {
    eventfd_t signals = 0;
    return eventfd_read(descriptor, &signals) == 0;
}

int Poll(int descriptor, int milliseconds) {
    pollfd request{descriptor, POLLIN, 0};
    return poll(&request, 1, milliseconds);
}

}  // namespace

std::shared_ptr<SystemEvent> SystemEvent::Open(bool manualReset, bool signaled, const std::string& name) {
    if (name.empty()) return MakeEvent(manualReset, signaled);
    const std::lock_guard lock(namedEvents->mutex);
    std::erase_if(namedEvents->byName, [](const auto& entry) { return entry.second.expired(); });
    auto& known = namedEvents->byName[name];
    auto event = known.lock();
    if (!event) known = event = MakeEvent(manualReset, signaled);
    return event;
}

SystemEvent::~SystemEvent() { close(descriptor_); }

void SystemEvent::Set() { eventfd_write(descriptor_, 1); }

void SystemEvent::Reset() { Drain(descriptor_); }

bool SystemEvent::IsSignaled() const { return Poll(descriptor_, 0) > 0; }

bool SystemEvent::TryWait() { return manual_reset_ ? IsSignaled() : Drain(descriptor_); }

LongWord SystemEvent::Wait(LongWord milliseconds) {
    const Deadline deadline(milliseconds);
    while (!TryWait()) {
        const int remaining = deadline.Remaining();
        if (remaining == 0) return WAIT_TIMEOUT;
        if (Poll(descriptor_, remaining) < 0 && errno != EINTR) {
            SetLastErrorFromErrno();
            return WAIT_FAILED;
        }
    }
    return WAIT_OBJECT_0;
}

}  // namespace qx
