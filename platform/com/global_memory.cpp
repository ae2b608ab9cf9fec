/*
 * Implements memory blocks that are named by handle, and a byte-array object over such a block. A
 * process-wide handle table maps each handle to a shared block of bytes with a lock count. The
 * calls that lock, unlock or measure look the block up each time, whereas the byte array looks it
 * up once and then holds it. Sizes are set through Block::Resize, which refuses a change while a
 * caller holds a locked pointer.
 */
#include "platform/com/global_memory.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/rtl/library.h"
#include "platform/system/handle_table.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

struct Block {
    bool Resize(std::uint64_t size) {
        // An unchanged size succeeds even under a lock, so WriteAt can overwrite bytes inside a
        // locked block.
        if (size == bytes.size()) return true;
        // A resize may move the vector's storage and leave the pointer from GlobalLock dangling.
        // The size is unsigned, so a negative one from SetSize arrives as a huge number and fails
        // here too.
        if (size > INT_MAX || locks > 0) return false;
        try {
            bytes.resize(size);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    std::vector<char> bytes;
    int locks = 0;
};

constinit Global<HandleTable<Block>> blocks;

std::shared_ptr<Block> FindBlock(HGLOBAL handle) {
    auto block = blocks->Find(handle);
    if (!block) SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

class TGlobalLockBytes : public Implements<TObject, ILockBytes> {
    QX_CLASS(TGlobalLockBytes, TObject);

public:
    HGLOBAL GetHandle() const { return handle_; }

    HRESULT ReadAt(std::int64_t offset, void* buffer, int count, int* bytesRead) override {
        SetOptionalOut(bytesRead, 0);
        if (!buffer) return STG_E_INVALIDPOINTER;
        if (offset < 0 || count < 0) return E_INVALIDARG;
        // With 10 bytes, reading 5 at offset 8 gives 2; at offset 12 the difference is -2 and
        // gives 0, still with S_OK.
        const auto length = std::clamp<std::int64_t>(Size() - offset, 0, count);
        if (length > 0) std::copy_n(block_->bytes.begin() + offset, length, static_cast<char*>(buffer));
        SetOptionalOut(bytesRead, length);
        return S_OK;
    }

    HRESULT WriteAt(std::int64_t offset, const void* buffer, int count, int* bytesWritten) override {
        SetOptionalOut(bytesWritten, 0);
        if (!buffer) return STG_E_INVALIDPOINTER;
        if (offset < 0 || count < 0) return E_INVALIDARG;
        // The offset is tested first so that the sum cannot overflow. With 10 bytes, writing 4 at
        // offset 12 grows the block to 16, and bytes 10 and 11 become zero.
        if (offset > INT_MAX || !block_->Resize(std::max(Size(), offset + count))) return STG_E_MEDIUMFULL;
        std::copy_n(static_cast<const char*>(buffer), count, block_->bytes.begin() + offset);
        SetOptionalOut(bytesWritten, count);
        return S_OK;
    }

    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(std::int64_t newSize) override { return block_->Resize(newSize) ? S_OK : STG_E_MEDIUMFULL; }
    HRESULT LockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }

    HRESULT Stat(STATSTG* stat, int) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        *stat = {.Type = STGTY_LOCKBYTES, .Size = Size(), .Mode = STGM_READWRITE};
        return S_OK;
    }

protected:
    void Create(HGLOBAL handle, bool ownsBlock) {
        handle_ = handle;
        owns_block_ = ownsBlock;
        // The shared pointer keeps the bytes alive even if the handle is freed before this object.
        block_ = blocks->Find(handle);
    }

    void Destroy() override {
        if (owns_block_) GlobalFree(handle_);
        inherited::Destroy();
    }

private:
    std::int64_t Size() const { return std::ssize(block_->bytes); }

    HGLOBAL handle_ = 0;
    bool owns_block_ = false;
    std::shared_ptr<Block> block_;
};

}  // namespace

HGLOBAL GlobalAlloc(LongWord /*flags*/, std::size_t size) {
    if (Block block; block.Resize(size)) return blocks->Add(std::move(block));
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

void* GlobalLock(HGLOBAL handle) {
    const auto block = FindBlock(handle);
    if (!block || block->bytes.empty()) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle) {
    const auto block = FindBlock(handle);
    // After two locks the first unlock answers true and the second false; a further one leaves the
    // count at 0.
    return block && block->locks > 0 && --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL handle) {
    const auto block = FindBlock(handle);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (handle == 0 || blocks->Remove(handle)) return 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

HRESULT CreateILockBytesOnHGlobal(HGLOBAL handle, bool deleteOnRelease, Ref<ILockBytes>& bytes) {
    bytes.reset();
    if (handle != 0 && !blocks->Find(handle)) return E_INVALIDARG;
    bytes = NewRef<TGlobalLockBytes>(handle != 0 ? handle : blocks->Add({}), deleteOnRelease);
    return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL& handle) {
    const auto* global = As<TGlobalLockBytes>(bytes);
    handle = global ? global->GetHandle() : 0;
    return global ? S_OK : E_INVALIDARG;
}

}  // namespace qx
