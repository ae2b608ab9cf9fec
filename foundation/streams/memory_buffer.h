#pragma once

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/identity.h"
#include "platform/com/global_memory.h"
#include "platform/rtl/event.h"

namespace qx {

/// A growable block of memory.
struct IQXMemoryBuffer : virtual IUnknown {
    static constexpr TGUID IID = "{9C07F06F-FFC9-4047-8A23-FBEBB88AF307}"_guid;

    /// Null while the size is 0. Every change of size may move it.
    virtual void* GetMemory() const = 0;
    virtual LongWord GetSizeInBytes() const = 0;
    virtual LongWord GetAllocAlignment() const = 0;
    virtual bool GetZeroInit() const = 0;
    virtual bool GetFreeMemoryOnDestroy() const = 0;
    /// At least 1. The present size is aligned again.
    virtual void SetAllocAlignment(LongWord value) = 0;
    /// Whether the bytes that growing adds are zeros.
    virtual void SetZeroInit(bool value) = 0;
    /// Without it the block outlives the buffer, and belongs to whoever took its address or handle.
    virtual void SetFreeMemoryOnDestroy(bool value) = 0;
    /// Rounds the size up to the alignment, and keeps the contents that fit. A failure changes nothing.
    virtual void Realloc(LongWord newSize) = 0;
    virtual void Clear() = 0;
};

/// A buffer in a block of `std::malloc`. Its owner, while there is one, answers the interfaces that it lacks.
class TQXMemoryBuffer : public Implements<TQXInterfacedObject, IQXMemoryBuffer> {
    QX_CLASS(TQXMemoryBuffer, TQXInterfacedObject);

public:
    HRESULT QueryInterface(const IntfOut& intf) override;

    void* GetMemory() const override { return memory_; }
    LongWord GetSizeInBytes() const override { return size_in_bytes_; }
    LongWord GetAllocAlignment() const override { return alloc_alignment_; }
    bool GetZeroInit() const override { return zero_init_; }
    bool GetFreeMemoryOnDestroy() const override { return free_memory_on_destroy_; }
    void SetAllocAlignment(LongWord value) override;
    void SetZeroInit(bool value) override { zero_init_ = value; }
    void SetFreeMemoryOnDestroy(bool value) override { free_memory_on_destroy_ = value; }
    void Realloc(LongWord newSize) override;
    void Clear() override { Realloc(0); }

    TNotifyEvent OnAfterRealloc;

protected:
    virtual void Create(TObject* owner, LongWord initialSize, LongWord allocAlignment, bool zeroInit,
                        bool freeMemoryOnDestroy, TNotifyEvent onAfterRealloc, bool refLifeTime);
    void Destroy() override;
    virtual void InternalRealloc(LongWord newSize);

    void* memory_ = nullptr;
    LongWord size_in_bytes_ = 0;

private:
    Weak<TObject> owner_;
    LongWord alloc_alignment_ = 1;
    bool zero_init_ = false;
    bool free_memory_on_destroy_ = false;
};

/// A buffer in global memory, which it keeps locked. Every change of size gives it another handle.
class TQXGlobalMemoryBuffer : public Implements<TQXMemoryBuffer, IQXGetSetHandle, IQXGetHandle> {
    QX_CLASS(TQXGlobalMemoryBuffer, TQXMemoryBuffer);

public:
    THandle GetHandle() const override { return handle_; }
    /// Goes over to the caller's block. The old one is freed when `FreeMemoryOnDestroy` is set.
    void SetHandle(THandle value) override;

protected:
    using TQXMemoryBuffer::Create;
    virtual void Create(TObject* owner, LongWord initialSize, LongWord allocAlignment, LongWord allocFlags,
                        bool zeroInit, bool freeMemoryOnDestroy, TNotifyEvent onAfterRealloc, bool refLifeTime);
    void Destroy() override;
    void InternalRealloc(LongWord newSize) override;

private:
    HGLOBAL handle_ = 0;
    LongWord alloc_flags_ = GMEM_MOVEABLE;
};

}  // namespace qx
