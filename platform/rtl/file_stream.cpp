/*
 * Reads and writes files through POSIX descriptors, and replaces whole files without leaving
 * half-written ones. A stream opens its descriptor in Create, uses it in the calls that follow and
 * closes it in Destroy. A failed system call becomes an exception whose text comes from errno.
 * WriteFileBytes writes a draft beside the target and renames it over the target once the bytes
 * are stored.
 */
#include "platform/rtl/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrCannotOpenFmt = "Cannot open file %s";
constexpr ResourceString RStrCannotCreateFmt = "Cannot create file %s";
constexpr ResourceString RStrCannotReadFmt = "Cannot read file %s";
constexpr ResourceString RStrCannotWriteFmt = "Cannot write file %s";
constexpr ResourceString RStrCannotSeekFmt = "Cannot set the position in file %s";

// Indexed by TFileMode, so the order must follow that enum.
constexpr EnumArray<fmCreateNew, int> kOpenFlags = {
    {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR | O_CREAT | O_TRUNC, O_RDWR | O_CREAT | O_EXCL}};

std::string FailureText(std::string_view action, const std::string& fileName) {
    // Formatting may change errno, so it is saved first.
    const int error = errno;
    return Format(action, fileName) + ": " + std::strerror(error);
}

}  // namespace

void TFileStream::Create(const std::string& fileName, TFileMode mode) {
    file_name_ = fileName;
    errno = EINVAL;  // For a name with a zero byte, which the system would cut short.
    if (fileName.find('\0') == fileName.npos) {
        descriptor_ = open(fileName.c_str(), kOpenFlags[mode] | O_CLOEXEC, mode == fmCreateNew ? 0600 : 0666);
    }
    if (descriptor_ >= 0) return;
    // Relies on the two creating modes being last in TFileMode.
    if (mode >= fmCreate) throw EFCreateError(Failure(RStrCannotCreateFmt));
    throw EFOpenError(Failure(RStrCannotOpenFmt));
}

void TFileStream::Destroy() {
    if (descriptor_ >= 0) close(descriptor_);
    inherited::Destroy();
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    // May return fewer bytes than asked for, and 0 at the end of the file.
    const ssize_t done = count > 0 ? TEMP_FAILURE_RETRY(read(descriptor_, buffer, count)) : 0;
    if (done < 0) throw EReadError(Failure(RStrCannotReadFmt));
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    const ssize_t done = count > 0 ? TEMP_FAILURE_RETRY(write(descriptor_, buffer, count)) : 0;
    if (done < 0) throw EWriteError(Failure(RStrCannotWriteFmt));
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    constexpr EnumArray<soFromEnd, int> kWhence = {{SEEK_SET, SEEK_CUR, SEEK_END}};
    const off_t position = lseek(descriptor_, offset, kWhence[origin]);
    if (position < 0) throw EStreamError(Failure(RStrCannotSeekFmt));
    return position;
}

void TFileStream::SetSize(std::int64_t size) {
    if (ftruncate(descriptor_, size) != 0) throw EWriteError(Failure(RStrCannotWriteFmt));
    // Truncating leaves the position alone. With the position at 70 and a new size of 40 it moves
    // to 40; otherwise the next write would leave a gap of zeros.
    if (GetPosition() > size) SetPosition(size);
}

std::string TFileStream::Failure(std::string_view action) const { return FailureText(action, file_name_); }

std::string ReadFileBytes(const std::string& fileName) { return New<TFileStream>(fileName, fmOpenRead)->ReadToEnd(); }

void WriteFileBytes(const std::string& fileName, std::string_view bytes) {
    struct stat old {};
    const bool exists = stat(fileName.c_str(), &old) == 0;
    if (fileName.empty() || fileName.find('\0') != fileName.npos || (exists && !S_ISREG(old.st_mode))) {
        New<TFileStream>(fileName, fmCreate)
            ->WriteBytes(bytes);  // A device or pipe cannot be replaced; the rest fails.
        return;
    }
    // Renaming needs rights on the directory only, so a write-protected file would be replaced
    // without this check.
    if (exists && access(fileName.c_str(), W_OK) != 0) throw EFCreateError(FailureText(RStrCannotCreateFmt, fileName));

    std::error_code error;
    // Resolves symbolic links, so that the rename replaces the file and not the link.
    std::filesystem::path target = std::filesystem::canonical(fileName, error);
    if (error) target = fileName;
    // Same directory, because rename cannot cross file systems.
    const std::string draft = target.parent_path() / (".qx" + GUIDToString(CreateGUID()).substr(1, 36));
    try {
        // When replacing a file, the draft starts with mode 0600, so its bytes stay private until
        // the old permissions are set.
        const auto stream = New<TFileStream>(draft, exists ? fmCreateNew : fmCreate);
        stream->WriteBytes(bytes);
        if (exists) std::ignore = fchown(stream->GetHandle(), old.st_uid, old.st_gid);  // Only root can.
        // The mode comes after the owner, since changing the owner can clear the set-user-ID bit.
        // fsync comes before the rename, so that the name moves only once the bytes are stored.
        if ((exists && fchmod(stream->GetHandle(), old.st_mode & 07777) != 0) || fsync(stream->GetHandle()) != 0 ||
            rename(draft.c_str(), target.c_str()) != 0) {
            throw EWriteError(FailureText(RStrCannotWriteFmt, fileName));
        }
    } catch (EStreamError& failure) {
        unlink(draft.c_str());
        failure.Message = ReplaceAll(failure.Message, draft, fileName);
        throw;
    }
}

}  // namespace qx
