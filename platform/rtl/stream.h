#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/exception.h"

namespace qx {

QX_DEFINE_EXCEPTION(EStreamError, Exception);
QX_DEFINE_EXCEPTION(EReadError, EStreamError);
QX_DEFINE_EXCEPTION(EWriteError, EStreamError);

/// The ordinals are those of a COM stream.
enum class TSeekOrigin { soFromBeginning, soFromCurrent, soFromEnd };
using enum TSeekOrigin;

/// A sequence of bytes with a position. A count of 0 or less transfers nothing.
class TStream : public TObject {
    QX_CLASS(TStream, TObject);

public:
    /// Answers the number of bytes read; 0 at the end.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    /// Answers the number of bytes written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    /// Answers the new position.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int64_t GetSize();
    /// Throws EStreamError unless a descendant can do it.
    virtual void SetSize(std::int64_t size);

    std::int64_t GetPosition() { return Seek(0, soFromCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soFromBeginning); }

    /// All `count` bytes, or EReadError.
    void ReadBuffer(void* buffer, std::int64_t count);
    /// All `count` bytes, or EWriteError.
    void WriteBuffer(const void* buffer, std::int64_t count);
    void WriteBytes(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    /// Everything from the position on.
    std::string ReadToEnd();
    /// Copies `count` bytes from the source's position, or for 0 the whole source from its start. Answers the count.
    std::int64_t CopyFrom(TStream& source, std::int64_t count = 0);
};

}  // namespace qx
