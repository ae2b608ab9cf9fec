#pragma once

#include <optional>
#include <string>

#include "platform/rtl/types.h"
#include "platform/system/file_time.h"

// Files. A call that answers nothing has set the last error.

namespace qx {

// Files here are only ever read-only, hidden (a name that starts with "."), a directory, a reparse point (a symbolic
// link) or else normal. The other bits come from servers.
inline constexpr LongWord FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr LongWord FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr LongWord FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr LongWord FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr LongWord FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr LongWord FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr LongWord FILE_ATTRIBUTE_TEMPORARY = 0x100;
inline constexpr LongWord FILE_ATTRIBUTE_SPARSE_FILE = 0x200;
inline constexpr LongWord FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr LongWord FILE_ATTRIBUTE_COMPRESSED = 0x800;
inline constexpr LongWord FILE_ATTRIBUTE_OFFLINE = 0x1000;
inline constexpr LongWord FILE_ATTRIBUTE_ENCRYPTED = 0x4000;

/// One entry of a folder.
struct WIN32_FIND_DATA {
    LongWord dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    LongWord nFileSizeHigh = 0;
    LongWord nFileSizeLow = 0;
    /// Without its folder.
    std::string cFileName;
};

/// Of what a symbolic link leads to, or of the link itself when it leads nowhere.
std::optional<LongWord> GetFileAttributes(const std::string& path);
/// The entry of that name, or else the first, by name, that "*" and "?" in the last part of the path match.
std::optional<WIN32_FIND_DATA> FindFirstFile(const std::string& path);

/// Absolute, and without "." and "..". The file need not exist.
std::optional<std::string> GetFullPathName(const std::string& path);
/// Ends with "/".
std::string GetTempPath();

/// Whether `path` itself, not what a link there leads to, is the file or folder open as `descriptor`: another process
/// may have removed or replaced it since it was opened.
bool NamesOpenFile(const std::string& path, int descriptor);

}  // namespace qx
