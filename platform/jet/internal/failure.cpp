#include "platform/jet/internal/failure.h"

#include <map>
#include <mutex>
#include <thread>

#include "platform/com/ole_error.h"
#include "platform/rtl/library.h"

namespace qx::jet {
namespace {

// Not thread_local: components still call the engine after the main thread's own variables are gone.
struct Failures {
    std::mutex mutex;
    std::map<std::thread::id, Failure> byThread;
};
constinit Global<Failures> failures;

Failure& OwnFailure() {
    const std::lock_guard lock(failures->mutex);
    return failures->byThread[std::this_thread::get_id()];
}

}  // namespace

const Failure& LastFailure() { return OwnFailure(); }

void Raise(std::vector<ErrorRecord> records) {
    Failure& failure = OwnFailure();
    failure = {failure.serial + 1, std::move(records)};
    throw EOleException(failure.records.back().description, DISP_E_EXCEPTION, failure.records.back().source);
}

}  // namespace qx::jet
