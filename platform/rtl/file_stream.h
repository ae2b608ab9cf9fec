#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/stream.h"

namespace qx {

QX_DEFINE_EXCEPTION(EFOpenError, EStreamError);
QX_DEFINE_EXCEPTION(EFCreateError, EStreamError);

enum class TFileMode {
    fmOpenRead,
    fmOpenWrite,
    fmOpenReadWrite,
    fmCreate,     ///< Creates the file, or empties it.
    fmCreateNew,  ///< Creates it for this user alone (mode 0600), and fails when anything has that name.
};
using enum TFileMode;

/// An unbuffered stream over a file. A failure of the system throws, with the file's name and the reason.
class TFileStream : public TStream {
    QX_CLASS(TFileStream, TStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    void SetSize(std::int64_t size) override;

    /// The file descriptor.
    int GetHandle() const { return descriptor_; }

protected:
    void Create(const std::string& fileName, TFileMode mode);
    void Destroy() override;

private:
    std::string Failure(std::string_view action) const;

    std::string file_name_;
    int descriptor_ = -1;
};

/// The whole file. Throws EStreamError.
std::string ReadFileBytes(const std::string& fileName);

/// Creates or replaces a file in one step: whatever happens, it holds either all the old or all the new bytes. An
/// existing file keeps its permissions, and a symbolic link is followed. Throws EStreamError.
void WriteFileBytes(const std::string& fileName, std::string_view bytes);

}  // namespace qx
