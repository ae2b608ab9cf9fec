#pragma once

#include <string>
#include <string_view>

namespace qx::designer {

/// The class that the root of the form file names. Throws EFormError for a text that is no form file.
std::string FormClassName(std::string_view text);

/// The text of a form file with the changes made to its form since it was read: `before` is what the form wrote
/// when the file had been read, `after` what it writes now. What did not change between the two keeps the file's own
/// lines, byte for byte, and so does what the form could not take in, such as a link to a form that is not loaded.
/// A changed property replaces its own lines, one that went back to its default loses them, and a new property or
/// component follows the one before it in `after`.
std::string ApplyFormChanges(std::string_view original, std::string_view before, std::string_view after);

}  // namespace qx::designer
