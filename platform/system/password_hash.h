#pragma once

#include <string>
#include <string_view>

namespace qx {

/// A text from which the password can be recognised but not read. It is salted, so it differs each time.
std::string HashPassword(std::string_view password);

/// Whether `hash` was made from the password. False for a malformed hash.
bool PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace qx
