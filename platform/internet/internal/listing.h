#pragma once

// The lines of an FTP server's directory listing. Each is the server's text: anything may arrive in it.

#include <optional>
#include <string_view>

#include "platform/internet/wininet.h"

namespace qx::internet {

// Nothing comes of a line that cannot be read whole: no name turns into another, and no size into another. Nor of the
// directory itself and its parent, nor of a name with a CR or a NUL, which no later call could name.

/// "type=file;size=12;modify=20240101120000; name". Every fact has a value and ends with ";".
std::optional<WIN32_FIND_DATA> ParseMlsd(std::string_view line);
/// "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name", as Unix servers list.
std::optional<WIN32_FIND_DATA> ParseList(std::string_view line);

}  // namespace qx::internet
