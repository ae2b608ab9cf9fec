/*
 * Keeps a stream's contents in a reference-counted memory buffer and tracks a logical size and
 * position beside it. Reads and writes copy at position_, and a write past the end first grows the
 * buffer through InternalSetSize, which the public size changes also use. Create must run first,
 * since it obtains the buffer from the virtual CreateMemoryBuffer. The global-memory variant
 * overrides that hook and can later swap in a caller's block.
 */
#include "foundation/streams/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "foundation/queries.h"
#include "foundation/streams/internal/stream_support.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/text/format.h"

namespace qx {

using namespace streams;

void streams::AssertUnreferenced(TObject& stream) {
    if (const int count = stream.GetRefCount(); count != 0) {
        AssertionFailed(
            Format(RStrRefCountFmt, stream.ClassName(), static_cast<void*>(&stream), QXObjName(&stream), count));
    }
}

void TQXMemoryStream::Create(int allocAlignment, bool zeroInit, bool freeMemoryOnDestroy, int initialSize,
                             bool refLifeTime) {
    SetRefLifeTime(refLifeTime);
    // A negative size counts as 0, and an alignment below 1 as 1.
    initialSize = std::max(initialSize, 0);
    memory_buffer_ = CreateMemoryBuffer(initialSize, std::max(allocAlignment, 1), zeroInit, freeMemoryOnDestroy);
    size_ = initialSize;
}

void TQXMemoryStream::Destroy() {
    inherited::Destroy();
    AssertUnreferenced(*this);
}

Ref<IQXMemoryBuffer> TQXMemoryStream::CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                                         bool freeMemoryOnDestroy) {
    return NewRef<TQXMemoryBuffer>(this, initialSize, allocAlignment, zeroInit, freeMemoryOnDestroy,
                                   TNotifyEvent(this, &TQXMemoryStream::OnAfterRealloc), true);
}

std::string_view TQXMemoryStream::Bytes() const {
    return {reinterpret_cast<const char*>(BytesAt(*memory_buffer_, 0, size_)), static_cast<std::size_t>(size_)};
}

std::int64_t TQXMemoryStream::Read(void* buffer, std::int64_t count) {
    // Seek may leave the position beyond size_; the difference is then negative and the read
    // answers 0.
    const int length = std::min(PortionOf(count), size_ - position_);
    if (length < 1) return 0;
    std::memmove(buffer, BytesAt(*memory_buffer_, position_, length), length);
    position_ += length;
    return length;
}

std::int64_t TQXMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count < 1) return 0;
    const int end = CheckedEnd(position_, count, this, "Write");
    // With size 4 and position 10, writing 3 bytes gives end 13, so the stream grows to 13 and
    // bytes 4 to 9 form the gap. The target address is taken only after this, because growing may
    // move the memory.
    if (end > size_) InternalSetSize(end);
    std::memmove(BytesAt(*memory_buffer_, position_, count), buffer, count);
    position_ = end;
    return count;
}

std::int64_t TQXMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const int base = origin == soFromEnd ? size_ : origin == soFromCurrent ? position_ : 0;
    position_ = CheckedEnd(base, offset, this, "Seek");
    return position_;
}

void TQXMemoryStream::SetSize(std::int64_t size) { InternalSetSize(CheckedEnd(0, size, this, "SetSize")); }

void TQXMemoryStream::InternalSetSize(int newSize) {
    newSize = std::max(newSize, 0);
    if (newSize == size_) return;
    // The buffer changes before size_, so an exception from Realloc leaves the old size in force.
    // The position is limited last, against the new size: 80 becomes 50 when the stream shrinks to
    // 50.
    memory_buffer_->Realloc(newSize);
    size_ = newSize;
    LimitPosition();
}

void TQXMemoryStream::LimitPosition() { position_ = std::clamp(position_, 0, size_); }

void TQXGlobalMemoryStream::Create(int allocAlignment, LongWord allocFlags, HGLOBAL block, bool zeroInit,
                                   bool freeMemoryOnDestroy, int initialSize, bool refLifeTime) {
    // Must precede the inherited Create, which calls the overridden CreateMemoryBuffer, and that
    // reads alloc_flags_.
    alloc_flags_ = allocFlags;
    inherited::Create(allocAlignment, zeroInit, freeMemoryOnDestroy, initialSize, refLifeTime);
    if (block != 0) AssignGlobalMemory(block, -1, 0);
}

Ref<IQXMemoryBuffer> TQXGlobalMemoryStream::CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                                               bool freeMemoryOnDestroy) {
    return NewRef<TQXGlobalMemoryBuffer>(this, initialSize, allocAlignment, alloc_flags_, zeroInit, freeMemoryOnDestroy,
                                         TNotifyEvent(this, &TQXGlobalMemoryStream::OnAfterRealloc), true);
}

THandle TQXGlobalMemoryStream::GetHandle() const {
    return CheckedQuery<IQXGetHandle>(memory_buffer_, "TQXGlobalMemoryStream.GetHandle")->GetHandle();
}

void TQXGlobalMemoryStream::AssignGlobalMemory(HGLOBAL block, int size, int position) {
    CheckedQuery<IQXGetSetHandle>(memory_buffer_, "TQXGlobalMemoryStream.AssignGlobalMemory")->SetHandle(block);
    const auto available = static_cast<int>(memory_buffer_->GetSizeInBytes());
    // The block must be set by now, as its own size is the upper limit: for a block of 100 bytes,
    // 200 gives 100, -1 gives 100 and -5 gives 0.
    size_ = size == -1 ? available : std::clamp(size, 0, available);
    position_ = position;
    LimitPosition();
}

}  // namespace qx
