#include "platform/system/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <tuple>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/scope.h"
#include "platform/system/files.h"

namespace qx {
namespace {

std::string FolderPrefix(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

/// Absolute, so that it outlasts a change of the working folder, and behind any symbolic link, which a rename would
/// otherwise replace.
std::string FinalPath(std::string path) {
    constexpr int kMostLinks = 40;
    char buffer[PATH_MAX];
    if (!path.starts_with('/') && getcwd(buffer, sizeof buffer)) path = buffer + ("/" + path);
    for (int links = 0; links < kMostLinks; ++links) {
        const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
        if (length <= 0) break;
        path = (buffer[0] == '/' ? "" : FolderPrefix(path)) + std::string(buffer, length);
    }
    return path;
}

/// A fixed hash of a name (FNV-1a), the same in every build.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    return hash;
}

/// The same for every writer of the file, so that the next one takes over what a killed one left. A name too long for
/// it is cut and ends in a hash of the whole, so that files whose names begin alike never wait for each other's draft.
std::string DraftName(const std::string& path) {
    constexpr std::string_view kSuffix = ".qx-draft";
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t room = NAME_MAX - 1 - kSuffix.size();
    if (name.size() <= room) return FolderPrefix(path) + '.' + name + std::string(kSuffix);
    char hash[18];
    std::snprintf(hash, sizeof hash, "~%016llX", static_cast<unsigned long long>(NameHash(name)));
    return FolderPrefix(path) + '.' + name.substr(0, room - std::strlen(hash)) + hash + std::string(kSuffix);
}

bool RenameUnlessTaken(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    const bool unsupported = errno == EINVAL || errno == ENOSYS;
    if (!unsupported || link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

}  // namespace

ELockedFileError::ELockedFileError(const std::string& fileName, int errorNumber, RaiseSite raisedAt)
    : ELockedFileError(fileName, errorNumber, std::generic_category().message(errorNumber), raisedAt) {}

ELockedFileError::ELockedFileError(const std::string& fileName, int errorNumber, const std::string& reason,
                                   RaiseSite raisedAt)
    : EStreamError(fileName + ": " + reason, 0, raisedAt), ErrorNumber(errorNumber) {}

LockedFile::Descriptor& LockedFile::Descriptor::operator=(Descriptor other) noexcept {
    std::swap(value_, other.value_);
    return *this;
}

LockedFile::Descriptor::~Descriptor() {
    if (value_ >= 0) close(value_);
}

LockedFile::LockedFile(const std::string& fileName, const Options& options)
    : path_(FinalPath(fileName)), wait_(options.Wait) {
    if (fileName.empty()) throw ELockedFileError(fileName, ENOENT);
    for (bool held = false; !held;) {
        file_ = Descriptor(open(path_.c_str(), (options.ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK));
        Check(file_ >= 0 || (errno == ENOENT && options.Create));
        held = file_ >= 0 ? TryLockExisting(options) : TryCreate(options);
    }
}

/// False when the holder that it waited for has put another file in this one's place.
bool LockedFile::TryLockExisting(const Options& options) {
    struct stat held {};
    struct stat named {};
    Check(fstat(file_, &held) == 0);
    if (!S_ISREG(held.st_mode)) throw ELockedFileError(path_, EACCES);
    Check(TEMP_FAILURE_RETRY(flock(file_, LOCK_EX | (options.Wait ? 0 : LOCK_NB))) == 0);
    return stat(path_.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

/// False when somebody else was quicker.
bool LockedFile::TryCreate(const Options& options) {
    const std::string draft = DraftName(path_);
    Descriptor next = WriteLockedDraft(draft, options.InitialContents, options.Permissions);
    const ScopeExit removeDraft([&] {
        if (next >= 0) unlink(draft.c_str());  // Nobody else can take it while it is held.
    });
    created_ = RenameUnlessTaken(draft, path_);
    Check(created_ || errno == EEXIST);
    if (created_) file_ = std::move(next);
    return created_;
}

std::string LockedFile::Read() const { return ReadFileBytes(path_); }

void LockedFile::Replace(std::string_view bytes) {
    struct stat old {};
    Check(fstat(file_, &old) == 0);
    const std::string draft = DraftName(path_);
    Descriptor next = WriteLockedDraft(draft, bytes, 0600);
    const ScopeExit removeDraft([&] {
        if (next >= 0) unlink(draft.c_str());
    });
    if (fchown(next, old.st_uid, old.st_gid) != 0) std::ignore = fchown(next, static_cast<uid_t>(-1), old.st_gid);
    fchmod(next, old.st_mode & 0777);  // Fails on file systems without permissions.
    Check(rename(draft.c_str(), path_.c_str()) == 0);
    file_ = std::move(next);
}

LockedFile::Descriptor LockedFile::WriteLockedDraft(const std::string& draftName, std::string_view bytes,
                                                    unsigned permissions) const {
    Descriptor draft = TakeDraft(draftName, permissions);
    try {
        while (!bytes.empty()) {
            const ssize_t written = TEMP_FAILURE_RETRY(write(draft, bytes.data(), bytes.size()));
            Check(written > 0);
            bytes.remove_prefix(written);
        }
        Check(fdatasync(draft) == 0);
    } catch (...) {
        unlink(draftName.c_str());
        throw;
    }
    return draft;
}

/// A new, empty draft, held by this writer alone until it is renamed or removed. A writer holds its draft locked, so
/// one that nobody holds was left by a writer that is gone, and is removed. One that is held is waited for as the file
/// itself would be: in the lock, or not at all.
LockedFile::Descriptor LockedFile::TakeDraft(const std::string& draftName, unsigned permissions) const {
    for (;;) {
        Descriptor draft(open(draftName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions));
        if (draft >= 0) {
            // Another writer may have found it before it was locked, taken it for a left one and removed it.
            if (flock(draft, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(draftName, draft)) return draft;
            continue;
        }
        Check(errno == EEXIST);
        const Descriptor other(open(draftName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (other < 0 && errno == ENOENT) continue;
        if (other < 0) RefuseDraft(draftName);
        Check(TEMP_FAILURE_RETRY(flock(other, LOCK_EX | (wait_ ? 0 : LOCK_NB))) == 0);
        if (!NamesOpenFile(draftName, other)) continue;  // It has become the file, or been removed.
        if (unlink(draftName.c_str()) != 0 && errno != ENOENT) RefuseDraft(draftName);
    }
}

/// A draft that cannot be opened or removed: in a shared folder whose files only their owners may remove, one that
/// another user's writer left blocks every other user's writes of the file until that user or an administrator
/// removes it.
void LockedFile::RefuseDraft(const std::string& draftName) const {
    const int error = errno;
    struct stat draft {};
    if (lstat(draftName.c_str(), &draft) != 0 || draft.st_uid == geteuid()) {
        errno = error;
        Check(false);
    }
    throw ELockedFileError(path_, error,
                           "cannot be written while " + draftName +
                               ", which a writer of another user left behind, is there; that user or an administrator "
                               "must remove it");
}

void LockedFile::Check(bool success) const {
    if (const int error = errno; !success) throw ELockedFileError(path_, error);
}

}  // namespace qx
