#pragma once

#include <string>
#include <vector>

namespace qx::designer {

/// Loads the seven libraries as packages, from the folder of libraries beside the program's own or else where the
/// loader finds them. Answers the message of each one that failed; the others are registered all the same.
std::vector<std::string> LoadPackages();

/// The palette's pages and their components, one line each, the components indented.
std::string PaletteListing();

}  // namespace qx::designer
