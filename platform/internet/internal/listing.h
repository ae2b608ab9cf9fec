#pragma once

// The lines of an FTP server's directory listing. Each is the server's text: anything may arrive in it.

#include <optional>
#include <string_view>

#include "platform/internet/wininet.h"

namespace qx::internet {

/// "type=file;size=12;modify=20240101120000; name". Nothing for the directory itself and its parent, whatever their
/// type says, nor for a line without a name.
std::optional<WIN32_FIND_DATA> ParseMlsd(std::string_view line);
/// "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name", as Unix servers list. Nothing for a line of another form.
std::optional<WIN32_FIND_DATA> ParseList(std::string_view line);

}  // namespace qx::internet
