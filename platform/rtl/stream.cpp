#include "platform/rtl/stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrReadError = "Stream read error";
constexpr ResourceString RStrWriteError = "Stream write error";
constexpr ResourceString RStrSeekError = "Stream position out of range";
constexpr ResourceString RStrCannotResizeFmt = "The size of a %s cannot be set";
constexpr ResourceString RStrMemoryStreamError = "Out of memory while expanding memory stream";

constexpr std::int64_t kBlockSize = 64 * 1024;

}  // namespace

std::int64_t TStream::GetSize() {
    const std::int64_t position = GetPosition();
    const std::int64_t size = Seek(0, soFromEnd);
    SetPosition(position);
    return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError(Format(RStrCannotResizeFmt, ClassName())); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t step = Read(static_cast<char*>(buffer) + done, count - done);
        if (step <= 0) throw EReadError(RStrReadError);
        done += step;
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t step = Write(static_cast<const char*>(buffer) + done, count - done);
        if (step <= 0) throw EWriteError(RStrWriteError);
        done += step;
    }
}

std::string TStream::ReadToEnd() {
    std::string bytes;
    char block[16 * 1024];
    for (std::int64_t count; (count = Read(block, sizeof block)) > 0;) bytes.append(block, count);
    return bytes;
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    if (count <= 0) return 0;
    std::vector<char> block(std::min(count, kBlockSize));
    for (std::int64_t left = count; left > 0; left -= kBlockSize) {
        source.ReadBuffer(block.data(), std::min(left, kBlockSize));
        WriteBuffer(block.data(), std::min(left, kBlockSize));
    }
    return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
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
    if (end > GetSize()) SetSize(end);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? position_ : GetSize();
    std::int64_t position = 0;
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
