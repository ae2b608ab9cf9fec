#pragma once

#include <string>

// A small modal question for one line of text.

namespace qx {

/// Shows `caption` and `prompt` above an edit that starts with `value`. On OK answers true and sets `value` to the
/// text; otherwise answers false and leaves it.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace qx
