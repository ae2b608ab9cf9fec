#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/testing.h"

namespace qx::test {

/// Gives the process an empty registry, with no machine id, while it exists.
class ScratchRegistry {
public:
    ScratchRegistry() = default;

    std::string UserFolder() const { return folder_ / "user"; }
    const std::string& SystemFolder() const { return folder_.Path(); }

private:
    class Variable {
    public:
        Variable(const char* name, const std::string& value) : name_(name), old_(getenv(name) ? getenv(name) : "") {
            setenv(name, value.c_str(), 1);
        }
        ~Variable() { setenv(name_, old_.c_str(), 1); }

    private:
        const char* name_;
        std::string old_;
    };

    TempFolder folder_;
    Variable user_{"XDG_CONFIG_HOME", UserFolder()};
    Variable system_{"QX_SYSCONFDIR", SystemFolder()};
};

}  // namespace qx::test
