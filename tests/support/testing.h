#pragma once

// What nearly every test file needs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/scope.h"

namespace qx::test {

/// What happened, in order.
using Log = std::vector<std::string>;

/// The message of the `Error` that `action` throws. The test fails when it throws none.
template <class Error = Exception, class Action>
std::string ThrownMessage(Action&& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing was thrown";
    return "<nothing was thrown>";
}

/// Sets an environment variable while it exists; then it is as it was.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    ~EnvironmentVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// A folder that is removed, with all in it, at the end.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return path_; }
    /// The path of a file in the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Collects the messages that reach `ApplicationHandleException` while it exists.
class ReportedExceptions {
public:
    ReportedExceptions();
    const Log& Messages() const;

private:
    ScopedValue<void (*)()> handler_;
};

struct CommandResult {
    int status;
    std::string output;
};

/// Runs a shell command and collects what it writes to stdout.
CommandResult RunCommand(const std::string& command);

/// A port on loopback that nothing listens on just now. Another program may take it before it is used.
int FreeLoopbackPort();

/// The path of a file of the project, given from its root.
std::string SourcePath(const std::string& relative);

}  // namespace qx::test
