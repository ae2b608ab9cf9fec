#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

namespace qx::test {

/// Runs `body` in a copy of this process. It succeeds unless an expectation fails there, or it throws.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& body) {
        std::fflush(nullptr);
        id_ = fork();
        if (id_ != 0) return;
        EXPECT_NO_THROW(body());
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    /// Waits for its end.
    bool Succeeds() {
        int status = -1;
        if (id_ > 0) waitpid(std::exchange(id_, 0), &status, 0);
        return status == 0;
    }

    /// Waits for its end for at most `limit`; one that is still running then is killed and fails.
    bool SucceedsWithin(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (id_ > 0) {
            int status = -1;
            const pid_t ended = waitpid(id_, &status, WNOHANG);
            if (ended == id_) {
                id_ = 0;
                return status == 0;
            }
            if (ended < 0 || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return false;
    }

    /// Its process id while it runs.
    pid_t Id() const { return id_; }

    void Kill() {
        if (id_ > 0) kill(id_, SIGKILL);
        Succeeds();
    }

private:
    pid_t id_;
};

}  // namespace qx::test
