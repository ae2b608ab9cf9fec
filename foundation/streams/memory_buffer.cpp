#include "foundation/streams/memory_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/errors/checks.h"

namespace qx {

void TQXMemoryBuffer::Create(TObject* owner, LongWord initialSize, LongWord allocAlignment, bool zeroInit,
                             bool freeMemoryOnDestroy, TNotifyEvent onAfterRealloc, bool refLifeTime) {
    owner_ = owner;
    inherited::Create(refLifeTime);
    SetAllocAlignment(allocAlignment);
    zero_init_ = zeroInit;
    free_memory_on_destroy_ = freeMemoryOnDestroy;
    OnAfterRealloc = std::move(onAfterRealloc);
    Realloc(initialSize);
}

void TQXMemoryBuffer::Destroy() {
    TryFinally(
        [this] {
            if (free_memory_on_destroy_) Clear();
        },
        [this] { inherited::Destroy(); });
}

HRESULT TQXMemoryBuffer::QueryInterface(const IntfOut& intf) {
    const HRESULT result = inherited::QueryInterface(intf);
    return Failed(result) && owner_ ? owner_->QueryInterface(intf) : result;
}

void TQXMemoryBuffer::SetAllocAlignment(LongWord value) {
    alloc_alignment_ = std::max<LongWord>(1, value);
    Realloc(size_in_bytes_);
}

void TQXMemoryBuffer::Realloc(LongWord newSize) {
    const std::uint64_t aligned = (std::uint64_t{newSize} + alloc_alignment_ - 1) / alloc_alignment_ * alloc_alignment_;
    if (aligned == size_in_bytes_) return;
    if (aligned > UINT_MAX) HRCheckObj(E_OUTOFMEMORY, this, "Realloc");
    InternalRealloc(static_cast<LongWord>(aligned));
    if (zero_init_ && aligned > size_in_bytes_) {
        std::memset(static_cast<Byte*>(memory_) + size_in_bytes_, 0, aligned - size_in_bytes_);
    }
    size_in_bytes_ = static_cast<LongWord>(aligned);
    OnAfterRealloc(*this);
}

void TQXMemoryBuffer::InternalRealloc(LongWord newSize) {
    if (newSize == 0) {
        std::free(std::exchange(memory_, nullptr));
    } else if (void* block = std::realloc(memory_, newSize)) {
        memory_ = block;
    } else {
        HRCheckObj(E_OUTOFMEMORY, this, "InternalRealloc");
    }
}

void TQXGlobalMemoryBuffer::Create(TObject* owner, LongWord initialSize, LongWord allocAlignment, LongWord allocFlags,
                                   bool zeroInit, bool freeMemoryOnDestroy, TNotifyEvent onAfterRealloc,
                                   bool refLifeTime) {
    alloc_flags_ = allocFlags;
    inherited::Create(owner, initialSize, allocAlignment, zeroInit, freeMemoryOnDestroy, std::move(onAfterRealloc),
                      refLifeTime);
}

void TQXGlobalMemoryBuffer::Destroy() {
    TryFinally([this] { inherited::Destroy(); },
               [this] {
                   if (handle_ != 0) GlobalUnlock(handle_);
               });
}

void TQXGlobalMemoryBuffer::SetHandle(THandle value) {
    if (value == handle_) return;
    if (GetFreeMemoryOnDestroy()) Clear();
    if (handle_ != 0) GlobalUnlock(handle_);
    handle_ = value;
    memory_ = value != 0 ? GlobalLock(value) : nullptr;
    size_in_bytes_ = static_cast<LongWord>(GlobalSize(value));
}

void TQXGlobalMemoryBuffer::InternalRealloc(LongWord newSize) {
    const HGLOBAL block = newSize > 0 ? GlobalAlloc(alloc_flags_, newSize) : 0;
    if (newSize > 0 && block == 0) QXRaiseLastError();
    void* memory = block != 0 ? GlobalLock(block) : nullptr;
    if (handle_ != 0) {
        const std::size_t kept = std::min<std::size_t>(newSize, GlobalSize(handle_));
        std::copy_n(static_cast<const Byte*>(memory_), kept, static_cast<Byte*>(memory));
        GlobalUnlock(handle_);
        if (GlobalFree(handle_) != 0) {
            GlobalFree(block);
            QXRaiseLastError();
        }
    }
    handle_ = block;
    memory_ = memory;
}

}  // namespace qx
