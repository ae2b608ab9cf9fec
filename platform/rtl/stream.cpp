/*
 * Builds whole transfers, size queries and copies on the virtual `Read`, `Write` and `Seek` of a
 * stream. Those may move fewer bytes than asked, so the methods here loop until the count is met
 * or no progress is made.
 */
#include "platform/rtl/stream.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrReadError = "Stream read error";
constexpr ResourceString RStrWriteError = "Stream write error";
constexpr ResourceString RStrCannotResizeFmt = "The size of a %s cannot be set";

constexpr std::int64_t kBlockSize = 64 * 1024;

}  // namespace

// Finds the size by seeking to the end, then restores the position, so the stream must be
// seekable.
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
        // Bytes read before the failure stay in the buffer, and the position has moved past them.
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
    // 150000 bytes go as 65536, 65536 and 18928. If the source runs short, `ReadBuffer` throws
    // after the earlier blocks have been written.
    for (std::int64_t left = count; left > 0; left -= kBlockSize) {
        source.ReadBuffer(block.data(), std::min(left, kBlockSize));
        WriteBuffer(block.data(), std::min(left, kBlockSize));
    }
    return count;
}

}  // namespace qx
