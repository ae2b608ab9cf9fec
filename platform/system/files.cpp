#include "platform/system/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/rtl/text/text.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

std::nullopt_t Fail(int errorNumber) {
    errno = errorNumber;
    SetLastErrorFromErrno();
    return std::nullopt;
}

std::string LastPart(const std::string& path) {
    const std::string trimmed = path.substr(0, path.find_last_not_of('/') + 1);
    return trimmed.substr(trimmed.rfind('/') + 1);
}

FILETIME ToFileTime(const statx_timestamp& time) { return FILETIME::FromUnixTime(time.tv_sec, time.tv_nsec); }

std::optional<WIN32_FIND_DATA> Describe(const std::string& path) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    if (path.find('\0') != std::string::npos) return Fail(EINVAL);
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &status) != 0) return Fail(errno);
    const bool link = S_ISLNK(status.stx_mode);
    if (struct statx target{}; link && statx(AT_FDCWD, path.c_str(), 0, kWanted, &target) == 0) status = target;

    const std::string name = LastPart(path);
    const bool folder = S_ISDIR(status.stx_mode);
    const bool denied = access(path.c_str(), W_OK) != 0 && errno != ENOENT;
    LongWord attributes = 0;
    if (link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (folder) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (denied || (status.stx_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.starts_with('.') && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;

    const std::uint64_t size = folder ? 0 : status.stx_size;
    return WIN32_FIND_DATA{attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL,
                           ToFileTime((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_mtime),
                           ToFileTime(status.stx_atime),
                           ToFileTime(status.stx_mtime),
                           static_cast<LongWord>(size >> 32),
                           static_cast<LongWord>(size),
                           name};
}

}  // namespace

std::optional<LongWord> GetFileAttributes(const std::string& path) {
    const auto entry = Describe(path);
    return entry ? std::optional(entry->dwFileAttributes) : std::nullopt;
}

std::optional<WIN32_FIND_DATA> FindFirstFile(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string name = path.substr(folder.size());
    const auto exact = Describe(path);
    if (exact || name.find_first_of("*?") == std::string::npos) return exact;

    const std::string pattern = name == "*.*" ? "*" : ReplaceAll(name, "[", "[[]");
    std::string first;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder + ".", error), end; entry != end; entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        const bool earlier = first.empty() || candidate < first;
        if (earlier && fnmatch(pattern.c_str(), candidate.c_str(), FNM_NOESCAPE) == 0) first = candidate;
    }
    return first.empty() ? Fail(error ? error.value() : ENOENT) : Describe(folder + first);
}

std::optional<std::string> GetFullPathName(const std::string& path) {
    std::error_code error;
    const auto full = std::filesystem::absolute(path, error);
    if (error) return Fail(error.value());
    return full.lexically_normal().string();
}

std::string GetTempPath() {
    const char* variable = getenv("TMPDIR");
    const std::string folder = variable && *variable ? variable : "/tmp";
    return folder.ends_with('/') ? folder : folder + '/';
}

bool NamesOpenFile(const std::string& path, int descriptor) {
    struct stat named {};
    struct stat held {};
    return lstat(path.c_str(), &named) == 0 && fstat(descriptor, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

}  // namespace qx
