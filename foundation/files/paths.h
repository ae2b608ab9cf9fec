#pragma once

#include <string>
#include <string_view>

// Paths as texts: of files, which "/" joins, and of the keys of a storage, which "\" joins. Both count as separators.

namespace qx {

/// Joins with exactly one separator. Either part may be empty, and the root "/" stays.
std::string QXAppendPath(std::string_view path, std::string_view name, std::string_view separator = "/");
/// Follows "..", "." and the names of `relativePath`. Joins with "\" when the path holds one, else with "/".
std::string QXApplyRelativePath(std::string path, std::string_view relativePath);
/// Up to the last separator; unchanged when it has none.
std::string QXRemoveLastDir(std::string_view path);
/// False for an empty path.
bool QXIsRelativePath(std::string_view path);

/// The parts behind, and up to and including, the last separator or ":".
std::string QXExtractUNCFileName(std::string_view path);
std::string QXExtractUNCPath(std::string_view path);
/// Without its dot.
std::string QXExtractUNCFileExt(std::string_view path);
/// `extension` has no dot. Letter case is ignored.
bool QXFileHasExtension(std::string_view fileName, std::string_view extension);
/// A name without an extension stays as it is.
std::string QXChangeFileExt(std::string_view fileName, std::string_view extension);

/// Not blank, and without any of \ / : * ? " < > and |.
bool QXIsValidFileName(std::string_view name);

inline constexpr char CInvalidFileNameChars[] = "\\/:*?\"<>|";

}  // namespace qx
