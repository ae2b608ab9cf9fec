#include "foundation/streams/lock_bytes.h"

#include <algorithm>
#include <cstring>

#include "foundation/queries.h"
#include "foundation/streams/internal/stream_support.h"
#include "foundation/streams/memory_stream.h"
#include "foundation/streams/transfers.h"

namespace qx {

using namespace streams;

namespace {

/// The frame of `ReadAt` and `WriteAt`. `transfer` answers the number of bytes that it has moved.
template <class Transfer>
HRESULT TransferAt(std::int64_t offset, const void* buffer, int count, int* moved, HRESULT whenShort,
                   Transfer transfer) {
    SetOptionalOut(moved, 0);
    if (!buffer) return STG_E_INVALIDPOINTER;
    if (offset < 0 || count < 0) return whenShort;
    return HRGuard([&] {
        const std::int64_t length = transfer();
        SetOptionalOut(moved, length);
        return length == count ? S_OK : whenShort;
    });
}

bool CountsReferences(TStream* stream) {
    return stream->GetRefLifeTime() || As<TQXMemoryStream>(stream) || As<TQXLockBytesStream>(stream);
}

}  // namespace

void TQXLockBytesBase::Create(bool refLifeTime) {
    inherited::Create(refLifeTime);
    StampWrite();
    creation_time_ = last_write_time_;
}

HRESULT TQXLockBytesBase::Stat(STATSTG* stat, int flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    return HRGuard([&] {
        *stat = {.Name = flags & STATFLAG_NONAME ? WideString() : ToWide(ClassName()),
                 .Type = STGTY_LOCKBYTES,
                 .Size = StatSize(),
                 .ModificationTime = last_write_time_,
                 .CreationTime = creation_time_,
                 .AccessTime = last_access_time_,
                 .Mode = STGM_READWRITE,
                 .LocksSupported = LOCKTYPE_WRITE};
        return S_OK;
    });
}

void TQXMemoryLockBytes::Create(int allocAlignment, bool zeroInit, bool freeMemoryOnDestroy, int initialSize,
                                bool refLifeTime) {
    inherited::Create(refLifeTime);
    memory_buffer_ =
        CreateMemoryBuffer(std::max(initialSize, 0), std::max(allocAlignment, 1), zeroInit, freeMemoryOnDestroy);
}

Ref<IQXMemoryBuffer> TQXMemoryLockBytes::CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                                            bool freeMemoryOnDestroy) {
    return NewRef<TQXMemoryBuffer>(this, initialSize, allocAlignment, zeroInit, freeMemoryOnDestroy,
                                   TNotifyEvent(this, &TQXMemoryLockBytes::OnAfterRealloc), true);
}

void* TQXMemoryLockBytes::Memory() const {
    void* start = memory_buffer_ ? memory_buffer_->GetMemory() : nullptr;
    return start ? static_cast<Byte*>(start) + GetOffset() : nullptr;
}

int TQXMemoryLockBytes::GetDataSize() const { return std::max(size_ - GetOffset(), 0); }

void TQXMemoryLockBytes::InternalSetSize(int newSize) {
    newSize = std::max(newSize, 0);
    if (newSize == size_) return;
    memory_buffer_->Realloc(newSize);
    size_ = newSize;
    offset_ = std::min(offset_, newSize);
}

void TQXMemoryLockBytes::SetOffset(int value) {
    value = std::max(value, 0);
    if (value == offset_) return;
    if (value > size_) InternalSetSize(value);
    offset_ = value;
}

void TQXMemoryLockBytes::Clear(bool resetOffset) {
    if (resetOffset) SetOffset(0);
    InternalSetSize(GetOffset());
}

void TQXMemoryLockBytes::SetOffsetAndShiftData(int newOffset) {
    newOffset = std::max(newOffset, 0);
    const int oldOffset = GetOffset();
    const int length = std::max(size_ - oldOffset, 0);
    const int newSize = CheckedEnd(newOffset, length, this, "SetOffsetAndShiftData");
    if (newOffset > oldOffset) InternalSetSize(newSize);
    if (length > 0) {
        std::memmove(BytesAt(*memory_buffer_, newOffset, length), BytesAt(*memory_buffer_, oldOffset, length), length);
    }
    if (newOffset < oldOffset) InternalSetSize(newSize);
    SetOffset(newOffset);
}

HRESULT TQXMemoryLockBytes::ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) {
    return TransferAt(offset, buffer, count, bytesRead, STG_E_READFAULT, [&] {
        StampAccess();
        const auto length = std::clamp<std::int64_t>(GetDataSize() - offset, 0, count);
        if (length > 0) std::memmove(buffer, BytesAt(*memory_buffer_, GetOffset() + offset, length), length);
        return length;
    });
}

HRESULT TQXMemoryLockBytes::WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) {
    return TransferAt(offset, buffer, count, bytesWritten, STG_E_WRITEFAULT, [&] {
        StampWrite();
        InternalSetSize(std::max(size_, CheckedEnd(offset, std::int64_t{GetOffset()} + count, this, "WriteAt")));
        if (count > 0) std::memmove(BytesAt(*memory_buffer_, GetOffset() + offset, count), buffer, count);
        return count;
    });
}

HRESULT TQXMemoryLockBytes::SetSize(std::int64_t newSize) {
    return HRGuard([&] {
        StampWrite();
        InternalSetSize(CheckedEnd(GetOffset(), newSize, this, "SetSize"));
        return S_OK;
    });
}

void TQXMemoryLockBytes::AssignFromIntf(IUnknown* source) {
    const auto bytes = CheckedQuery<ILockBytes>(source, "AssignFromIntf");
    const auto sourceOffset = CheckedQuery<IQXGetSetOffset>(source, "AssignFromIntf");
    const int offset = sourceOffset->GetOffset();
    SetOffset(0);
    sourceOffset->SetOffset(0);
    TryFinally([&] { QXCopyLockBytes(bytes, this, 0, true); }, [&] { sourceOffset->SetOffset(offset); });
    SetOffset(offset);
}

void TQXLockBytesStream::Create(IUnknown* lockBytes, int offset) {
    lock_bytes_ = Query<ILockBytes>(lockBytes);
    offset_ = offset;
}

void TQXLockBytesStream::Destroy() {
    ReleaseLockbytes();
    inherited::Destroy();
    AssertUnreferenced(*this);
}

std::int64_t TQXLockBytesStream::Read(void* buffer, std::int64_t count) {
    int length = 0;
    if (lock_bytes_ && count > 0) lock_bytes_->ReadAt(offset_ + position_, buffer, PortionOf(count), &length);
    position_ += length;
    return length;
}

std::int64_t TQXLockBytesStream::Write(const void* buffer, std::int64_t count) {
    int length = 0;
    if (lock_bytes_ && count > 0) lock_bytes_->WriteAt(offset_ + position_, buffer, PortionOf(count), &length);
    position_ += length;
    return length;
}

std::int64_t TQXLockBytesStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == soFromEnd       ? QXLockByteSize(lock_bytes_) - offset_
                              : origin == soFromCurrent ? position_
                                                        : 0;
    position_ = CheckedEnd(base, offset, this, "Seek");
    return position_;
}

void TQXLockBytesStream::SetSize(std::int64_t size) {
    if (lock_bytes_) HRCheckObj(lock_bytes_->SetSize(CheckedEnd(offset_, size, this, "SetSize")), this, "SetSize");
    LimitPosition();
}

void TQXLockBytesStream::SetOffset(int value) {
    offset_ = value;
    LimitPosition();
}

void TQXLockBytesStream::LimitPosition() {
    const std::int64_t size = QXLockByteSize(lock_bytes_);
    offset_ = std::clamp(offset_, 0, PortionOf(size));
    position_ = std::clamp<std::int64_t>(position_, 0, size - offset_);
}

void TQXLockBytesAdapter::Create(TStream* stream, bool releaseStreamIntf, int offset) {
    Assert(stream != nullptr, "Stream <> nil");
    inherited::Create(true);
    stream_ = stream;
    if (releaseStreamIntf && CountsReferences(stream)) reference_ = stream;
    offset_ = offset;
}

void TQXLockBytesAdapter::Destroy() {
    TryFinally(
        [this] {
            if (stream_ && !reference_) stream_->Free();
            reference_.reset();
        },
        [this] { inherited::Destroy(); });
}

HRESULT TQXLockBytesAdapter::ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) {
    return TransferAt(offset, buffer, count, bytesRead, STG_E_READFAULT, [&] {
        StampAccess();
        stream_->SetPosition(offset_ + offset);
        return stream_->Read(buffer, count);
    });
}

HRESULT TQXLockBytesAdapter::WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) {
    return TransferAt(offset, buffer, count, bytesWritten, STG_E_WRITEFAULT, [&] {
        StampWrite();
        stream_->SetPosition(offset_ + offset);
        return stream_->Write(buffer, count);
    });
}

HRESULT TQXLockBytesAdapter::SetSize(std::int64_t newSize) {
    return HRGuard([&] {
        StampWrite();
        stream_->SetSize(offset_ + newSize);
        return S_OK;
    });
}

void TQXLockBytesAdapter::SetOffset(int value) {
    value = std::max(value, 0);
    if (value > stream_->GetSize()) stream_->SetSize(value);
    offset_ = value;
}

std::int64_t TQXLockBytesAdapter::StatSize() { return std::max<std::int64_t>(stream_->GetSize() - offset_, 0); }

}  // namespace qx
