/*
 * Moves bytes between streams and lock bytes and turns failed or short transfers into exceptions.
 * The safe read and write routines check the call's result first and then the count through
 * CheckComplete. The stream copies build on them: CopyInChunks holds the loop, and its two callers
 * differ in how the next chunk size is chosen. Copies advance the positions of the streams they
 * are given and do not rewind them.
 */
#include "foundation/streams/transfers.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "foundation/errors/messages.h"
#include "foundation/keepers.h"
#include "foundation/streams/internal/stream_support.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

using streams::kTransferSize;

void CheckComplete(std::int64_t wanted, std::int64_t moved, ResourceString text, IUnknown* raisor,
                   std::string_view routineName) {
    if (moved < wanted) throw EQXException(Format(text, wanted, moved), raisor, std::string(routineName));
}

template <class Medium>
std::int64_t SizeOf(Medium* medium, const char* routineName) {
    STATSTG stat;
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    if (medium) HRCheckIntf(medium->Stat(&stat, STATFLAG_NONAME), medium, routineName);
    return stat.Size;
}

// Unlike QXSafeStreamRead, this accepts a short read, which the chunked copy needs to recognise
// the end.
LongWord ReadUpTo(IStream* stream, void* buffer, LongWord count, std::string_view callerName) {
    LongWord read = 0;
    const HRESULT result = stream->Read(buffer, count, &read);
    if (Failed(result)) HRCheckIntf(result, stream, callerName, RStrStreamRead.str() + ": ");
    return read;
}

/// `nextChunk` gives the size of the next chunk from that of the last, and the seconds that it took.
template <class NextChunk>
bool CopyInChunks(IStream* source, IStream* dest, LongWord chunk, const TProgressCallbackProc& onProgress,
                  std::string_view callerName, NextChunk nextChunk) {
    using Clock = std::chrono::steady_clock;
    // A chunk of 0 must not enter the loop: no read could fall short of it, so the end would go
    // unnoticed.
    if (!source || !dest || chunk == 0) return false;
    std::vector<Byte> buffer;
    LongWord total = 0;
    for (;;) {
        // The buffer only grows; a smaller chunk uses its front part.
        buffer.resize(std::max<std::size_t>(buffer.size(), chunk));
        const auto start = Clock::now();
        const LongWord read = ReadUpTo(source, buffer.data(), chunk, callerName);
        QXSafeStreamWrite(dest, buffer.data(), read, callerName);
        // Covers the read and the write but not the callback, so a slow progress display does not
        // shrink the chunks.
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        total += read;
        bool cancel = false;
        onProgress(total, cancel);
        // A read shorter than the chunk marks the end. A source of exactly one chunk takes a
        // second round, which reads 0 bytes and reports the same total again. Cancelling in the
        // last report still answers false, although all bytes were copied.
        if (cancel || read < chunk) return !cancel;
        chunk = nextChunk(chunk, elapsed.count());
    }
}

}  // namespace

std::int64_t QXLockByteSize(ILockBytes* lockBytes) { return SizeOf(lockBytes, "QXLockByteSize"); }

std::int64_t QXStreamSize(IStream* stream) { return SizeOf(stream, "QXStreamSize"); }

void QXLockByteSafeReadAt(ILockBytes* lockBytes, std::int64_t offset, void* buffer, int count,
                          std::string_view callerName) {
    if (!lockBytes || count < 1) return;
    int read = 0;
    HRCheckIntf(lockBytes->ReadAt(offset, buffer, count, &read), lockBytes, callerName);
    CheckComplete(count, read, RStrReadErrorFmt, lockBytes, callerName);
}

void QXLockByteSafeWriteAt(ILockBytes* lockBytes, std::int64_t offset, const void* buffer, int count,
                           std::string_view callerName) {
    if (!lockBytes || count < 1) return;
    int written = 0;
    HRCheckIntf(lockBytes->WriteAt(offset, buffer, count, &written), lockBytes, callerName);
    CheckComplete(count, written, RStrWriteErrorFmt, lockBytes, callerName);
}

void QXSafeStreamRead(IStream* stream, void* buffer, LongWord count, std::string_view callerName) {
    if (!stream || count == 0) return;
    CheckComplete(count, ReadUpTo(stream, buffer, count, callerName), RStrReadErrorFmt, stream, callerName);
}

void QXSafeStreamWrite(IStream* stream, const void* buffer, LongWord count, std::string_view callerName) {
    if (!stream || count == 0) return;
    LongWord written = 0;
    HRCheckIntf(stream->Write(buffer, count, &written), stream, callerName);
    CheckComplete(count, written, RStrWriteErrorFmt, stream, callerName);
}

std::string QXIStreamContentAsString(IStream* stream, std::int64_t startPos, std::string_view callerName) {
    if (!stream) return {};
    const std::string routineName(BuildCallingName(callerName, "QXIStreamContentAsString"));
    // Moving by 0 from the current position changes nothing but stores that position in startPos.
    if (startPos < 0) HRCheckObj(stream->Seek(0, STREAM_SEEK_CUR, &startPos), nullptr, routineName);
    const auto keeper = New<TQXIStreamPosKeeper>(stream, startPos);
    // The size less the start: 100 bytes from position 30 leave 70 to read. No seek is made here,
    // so the keeper must already have put the stream at startPos.
    const int length = streams::CheckedEnd(QXStreamSize(stream), -startPos, nullptr, routineName.c_str());
    std::string content(length, '\0');
    QXSafeStreamRead(stream, content.data(), length, routineName);
    return content;
}

std::int64_t QXCopyStream(TStream* source, TStream* dest, int chunkSize) {
    if (!source || !dest || chunkSize < 1) return 0;
    // Rounded up to a multiple of 4, so chunkSize 10 gives a buffer of 12. Starting from a
    // std::size_t keeps the sum from overflowing int.
    std::vector<Byte> buffer((std::size_t{3} + chunkSize) / 4 * 4);
    std::int64_t total = 0;
    std::int64_t read = 0;
    do {
        read = source->Read(buffer.data(), std::ssize(buffer));
        if (read > 0) dest->WriteBuffer(buffer.data(), read);
        total += read;
    } while (read >= chunkSize);
    return total;
}

void QXCopyLockBytes(ILockBytes* source, ILockBytes* dest, int maxBytes, bool strictCheck) {
    constexpr const char* kRoutine = "QXCopyLockBytes";
    if (!source || !dest) return;
    // A maxBytes of 0 or less sets no limit.
    const std::int64_t total = std::min(QXLockByteSize(source), maxBytes > 0 ? maxBytes : INT64_MAX);
    HRCheckIntf(dest->SetSize(total), dest, kRoutine);
    std::vector<Byte> buffer(std::min<std::int64_t>(total, kTransferSize));
    for (std::int64_t readPos = 0, writePos = 0; readPos < total;) {
        const auto wanted = static_cast<int>(std::min(std::ssize(buffer), total - readPos));
        int read = 0;
        int written = 0;
        HRCheckIntf(source->ReadAt(readPos, buffer.data(), wanted, &read), source, kRoutine);
        if (strictCheck && read != wanted) CheckComplete(std::ssize(buffer), read, RStrReadErrorFmt, source, kRoutine);
        // Without strictCheck, a source that ends early stops the copy quietly, and dest keeps the
        // size set above.
        if (read == 0) return;
        HRCheckIntf(dest->WriteAt(writePos, buffer.data(), read, &written), dest, kRoutine);
        if (strictCheck) CheckComplete(read, written, RStrWriteErrorFmt, dest, kRoutine);
        readPos += read;
        writePos += written;
    }
}

bool QXCopyIStream(IStream* source, IStream* dest, const TProgressCallbackProc& onProgress,
                   std::string_view callerName) {
    constexpr LongWord kFirstChunk = 1024;
    constexpr double kSecondsPerChunk = 0.5;
    return CopyInChunks(source, dest, kFirstChunk, onProgress, callerName, [](LongWord chunk, double seconds) {
        // Scales the chunk to what would have taken half a second: 1024 bytes in 0.1 seconds lead
        // to 5120, in 2 seconds to 256. A time too short to measure gives the largest chunk, and
        // the lower limit of 1 keeps the loop able to end.
        const double fitting = seconds > 0 ? chunk * kSecondsPerChunk / seconds : kTransferSize;
        return static_cast<LongWord>(Round(std::clamp<double>(fitting, 1, kTransferSize)));
    });
}

bool QXCopyIStream2(IStream* source, IStream* dest, LongWord chunkSize, const TProgressCallbackProc& onProgress,
                    std::string_view callerName) {
    return CopyInChunks(source, dest, chunkSize, onProgress, callerName, [](LongWord chunk, double) { return chunk; });
}

}  // namespace qx
