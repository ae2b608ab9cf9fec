#include "platform/system/thread.h"

namespace qx {

void TThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread(&TThread::Run, this);
}

void TThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThread::Run() noexcept {
    try {
        Execute();
    } catch (...) {
        fatal_exception_ = std::current_exception();
    }
    finished_ = true;
}

void TThread::Destroy() {
    Terminate();
    WaitFor();
    inherited::Destroy();
}

}  // namespace qx
