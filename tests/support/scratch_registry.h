#pragma once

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
    TempFolder folder_;
    EnvironmentVariable user_{"XDG_CONFIG_HOME", UserFolder()};
    EnvironmentVariable system_{"QX_SYSCONFDIR", SystemFolder()};
};

}  // namespace qx::test
