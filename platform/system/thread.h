#pragma once

#include <atomic>
#include <exception>
#include <thread>

#include "platform/rtl/object.h"

namespace qx {

/// Runs `Execute` on a thread of its own from `Start` on. Freeing the object asks the thread to stop and waits for it.
class TThread : public TObject {
    QX_CLASS(TThread, TObject);

public:
    /// Once; a second call does nothing.
    void Start();
    /// Asks `Execute` to stop, which it does when it next looks at `GetTerminated`.
    void Terminate() { terminated_ = true; }
    bool GetTerminated() const { return terminated_; }
    /// Blocks until `Execute` has returned. Does nothing when the thread never started.
    void WaitFor();
    /// What ended `Execute` with an exception, or null. Valid once the thread has finished.
    std::exception_ptr GetFatalException() const { return finished_ ? fatal_exception_ : nullptr; }

protected:
    virtual void Execute() = 0;
    /// The most derived class stops the thread in its own `Destroy`, before its members go.
    void Destroy() override;

private:
    void Run() noexcept;

    std::thread thread_;
    std::exception_ptr fatal_exception_;
    std::atomic<bool> terminated_ = false;
    std::atomic<bool> finished_ = false;
};

}  // namespace qx
