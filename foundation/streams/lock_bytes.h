#pragma once

#include "foundation/interfaces/geometry.h"
#include "foundation/interfaces/operations.h"
#include "foundation/streams/memory_buffer.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/stream.h"

namespace qx {

/// What the library's `ILockBytes` share: time stamps, and no locks.
class TQXLockBytesBase : public Implements<TQXInterfacedObject, ILockBytes, IQXGetSetOffset, IQXGetOffset> {
    QX_CLASS(TQXLockBytesBase, TQXInterfacedObject);

public:
    HRESULT Flush() override { return S_OK; }
    HRESULT LockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* stat, int flags) override;

protected:
    void Create(bool refLifeTime);
    virtual std::int64_t StatSize() = 0;
    void StampAccess() { last_access_time_ = GetSystemTimeAsFileTime(); }
    void StampWrite() { last_write_time_ = last_access_time_ = GetSystemTimeAsFileTime(); }

private:
    FILETIME creation_time_;
    FILETIME last_access_time_;
    FILETIME last_write_time_;
};

/// Bytes in a memory buffer, for whose interface it answers. They begin at a movable offset, in front of which a header
/// can be kept; all together they are fewer than 2 GiB.
class TQXMemoryLockBytes
    : public Implements<TQXLockBytesBase, IQXAssignFromIntf, IQXShiftOffset, IQXAskBoolean, IQXAskInteger> {
    QX_CLASS(TQXMemoryLockBytes, TQXLockBytesBase);

public:
    /// A short read delivers what there is, and answers STG_E_READFAULT.
    HRESULT ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) override;
    HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) override;
    HRESULT SetSize(std::int64_t newSize) override;

    /// The first byte behind the offset.
    void* Memory() const;
    /// The number of bytes behind the offset.
    virtual int GetDataSize() const;
    /// Removes the data, and with `resetOffset` the header too.
    virtual void Clear(bool resetOffset);
    /// Copies header, data and offset of other bytes that have an offset.
    void AssignFromIntf(IUnknown* source) override;

    int GetOffset() const override { return offset_; }
    /// Moves no bytes.
    void SetOffset(int value) override;
    /// The data stays the same, and the room in front of it changes.
    void SetOffsetAndShiftData(int newOffset) override;

    int AskBoolean(int /*valueId*/) override { return Ord(barUnknown); }
    int AskInteger(int /*valueId*/) override { return INT32_MIN; }

protected:
    /// `initialSize` only reserves memory.
    virtual void Create(int allocAlignment, bool zeroInit, bool freeMemoryOnDestroy, int initialSize, bool refLifeTime);
    bool FindDelegatedInterface(const IntfOut& intf) override { return intf.Offer(memory_buffer_.get()); }
    std::int64_t StatSize() override { return GetDataSize(); }

    /// `newSize` counts the header too.
    virtual void InternalSetSize(int newSize);
    virtual Ref<IQXMemoryBuffer> CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                                    bool freeMemoryOnDestroy);
    /// The memory may have moved. The first call can come before `memory_buffer_` is set.
    virtual void OnAfterRealloc(TObject& /*sender*/) {}

    Ref<IQXMemoryBuffer> memory_buffer_;
    /// Header and data.
    int size_ = 0;
    int offset_ = 0;
};

/// A `TStream` over an `ILockBytes`, from an offset on. Freeing it while it is referenced fails an assertion.
class TQXLockBytesStream : public Implements<TStream, IQXGetSetOffset, IQXGetOffset> {
    QX_CLASS(TQXLockBytesStream, TStream);

public:
    /// These two go by the count alone: a failure shows as a short transfer.
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    void SetSize(std::int64_t size) override;

    int GetOffset() const override { return offset_; }
    void SetOffset(int value) override;
    void ReleaseLockbytes() { lock_bytes_.reset(); }

protected:
    /// Over an object without `ILockBytes` the stream transfers nothing.
    void Create(IUnknown* lockBytes, int offset = 0);
    void Destroy() override;

private:
    void LimitPosition();

    Ref<ILockBytes> lock_bytes_;
    std::int64_t position_ = 0;
    int offset_ = 0;
};

/// An `ILockBytes` over a `TStream`, from an offset on. It lives as long as its references.
class TQXLockBytesAdapter : public TQXLockBytesBase {
    QX_CLASS(TQXLockBytesAdapter, TQXLockBytesBase);

public:
    HRESULT ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) override;
    HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) override;
    HRESULT SetSize(std::int64_t newSize) override;

    int GetOffset() const override { return offset_; }
    /// Grows the stream to reach it.
    void SetOffset(int value) override;

protected:
    /// The adapter frees the stream at its end. With `releaseStreamIntf`, and a stream that counts references, it
    /// holds one of them instead.
    void Create(TStream* stream, bool releaseStreamIntf, int offset);
    void Destroy() override;
    std::int64_t StatSize() override;

private:
    Weak<TStream> stream_;
    Ref<TStream> reference_;
    int offset_ = 0;
};

}  // namespace qx
