#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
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

    void Kill() {
        if (id_ > 0) kill(id_, SIGKILL);
        Succeeds();
    }

private:
    pid_t id_;
};

}  // namespace qx::test
