#pragma once

#include <string>
#include <string_view>

#include "foundation/files/paths.h"
#include "platform/rtl/unknown.h"

// Files and folders as they are now, and the special ones of the system.

namespace qx {

bool QXFolderExists(const std::string& path);
bool QXFileExists(const std::string& fileName);
bool QXFileOrFolderExists(const std::string& path);
/// Whether the file is blank, or starts with "[" after any whitespace.
bool QXIsIniFileFormat(const std::string& fileName);

// These throw EQXException.
void QXCheckFileExists(const std::string& fileName, const IUnknown* raisor, std::string_view routineName);
/// Throws when a read-only file is to be opened for writing.
void QXCheckFileOpenReadOnly(const std::string& fileName, bool readOnly, const IUnknown* raisor,
                             std::string_view routineName);
void QXCheckIsValidFileName(const std::string& name, const IUnknown* raisor, std::string_view routineName);

/// The absolute path.
std::string QXExpandFileName(const std::string& fileName);
/// Files have no short names here, so this is the path as given.
inline std::string QXLongPathName(const std::string& path) { return path; }
/// Replaces each %NAME% that is a variable of the environment.
std::string QXExpandEnvironmentStrings(std::string_view text);

/// Where the system keeps its libraries, and its settings.
inline std::string QXWinSysDir() { return "/usr/lib"; }
inline std::string QXWinDir() { return "/etc"; }
/// Ends with "/".
std::string QXWinTempDir();

/// A random name that nothing has now, in `directory` or else the temporary folder: up to three characters of the
/// prefix, hexadecimal digits and the extension, neither of which can lead out of the folder. No file is made: create
/// it with `fmCreateNew`, and take another name if that fails.
std::string QXTempFileName(const std::string& directory, std::string_view prefix, std::string_view extension);

}  // namespace qx
