/*
 * Keeps the contents in one string and a separate position that reading, writing and seeking
 * share. A write that passes the end grows the string through SetSize before it copies, and a
 * shrink pulls the position back to the new end. Failed seeks and failed growth both surface as
 * EStreamError.
 */
#include "platform/rtl/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {
namespace {

constexpr ResourceString RStrSeekError = "Stream position out of range";
constexpr ResourceString RStrMemoryStreamError = "Out of memory while expanding memory stream";

}  // namespace

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    // With 10 bytes and position 8, a request for 5 gives 2. At position 12 the difference is -2,
    // so nothing is copied.
    count = std::min(count, GetSize() - position_);
    if (count <= 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    std::int64_t end = 0;
    if (__builtin_add_overflow(position_, count, &end)) throw EStreamError(RStrMemoryStreamError);
    // This must precede the copy, which needs the room. SetSize leaves position_ alone here
    // because it lies below the new end.
    if (end > GetSize()) SetSize(end);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? position_ : GetSize();
    std::int64_t position = 0;
    // A position behind the end is accepted; only a negative or overflowing result is refused,
    // before position_ changes.
    if (__builtin_add_overflow(base, offset, &position) || position < 0) throw EStreamError(RStrSeekError);
    return position_ = position;
}

void TMemoryStream::SetSize(std::int64_t size) {
    try {
        bytes_.resize(std::max<std::int64_t>(size, 0));
    } catch (const std::exception&) {
        throw EStreamError(RStrMemoryStreamError);
    }
    position_ = std::min(position_, GetSize());
}

void TMemoryStream::SetBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const { WriteFileBytes(fileName, bytes_); }

}  // namespace qx
