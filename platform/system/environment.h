#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The surroundings of the process. A call that answers nothing has set the last error.

namespace qx {

/// Replaces each %NAME% that is a variable of the environment.
std::string ExpandEnvironmentStrings(std::string_view text);
std::optional<std::string> GetComputerName();
std::optional<std::string> GetUserName();

/// Starts the program that the first argument names, without a shell, and does not wait for it.
bool StartProgram(std::vector<std::string> arguments);

}  // namespace qx
