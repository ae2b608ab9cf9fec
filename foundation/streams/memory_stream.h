#pragma once

#include "foundation/streams/memory_buffer.h"
#include "platform/rtl/stream.h"

namespace qx {

/// A stream of less than 2 GiB in a memory buffer, for whose interface it answers. Freeing it while it is referenced
/// fails an assertion.
class TQXMemoryStream : public TStream {
    QX_CLASS(TQXMemoryStream, TStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    /// A gap before the position holds zeros only in a stream made with `zeroInit`.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return size_; }
    void SetSize(std::int64_t size) override;
    virtual void Clear() { InternalSetSize(0); }

    void* Memory() const { return memory_buffer_ ? memory_buffer_->GetMemory() : nullptr; }
    /// The contents, until the size changes.
    std::string_view Bytes() const;

protected:
    /// The stream starts with `initialSize` bytes.
    virtual void Create(int allocAlignment, bool zeroInit, bool freeMemoryOnDestroy, int initialSize, bool refLifeTime);
    void Destroy() override;
    bool FindDelegatedInterface(const IntfOut& intf) override { return intf.Offer(memory_buffer_.get()); }

    virtual void InternalSetSize(int newSize);
    virtual void LimitPosition();
    virtual Ref<IQXMemoryBuffer> CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                                    bool freeMemoryOnDestroy);
    virtual void OnAfterRealloc(TObject& /*sender*/) {}

    Ref<IQXMemoryBuffer> memory_buffer_;
    int size_ = 0;
    int position_ = 0;
};

/// A memory stream in global memory.
class TQXGlobalMemoryStream : public Implements<TQXMemoryStream, IQXGetHandle> {
    QX_CLASS(TQXGlobalMemoryStream, TQXMemoryStream);

public:
    THandle GetHandle() const override;
    /// Goes over to the caller's block, of which `size` bytes are data; -1 means all.
    void AssignGlobalMemory(HGLOBAL block, int size, int position);

protected:
    using TQXMemoryStream::Create;
    /// Starts on `block` unless that is 0.
    virtual void Create(int allocAlignment, LongWord allocFlags, HGLOBAL block, bool zeroInit, bool freeMemoryOnDestroy,
                        int initialSize, bool refLifeTime);
    Ref<IQXMemoryBuffer> CreateMemoryBuffer(int initialSize, int allocAlignment, bool zeroInit,
                                            bool freeMemoryOnDestroy) override;

private:
    LongWord alloc_flags_ = GMEM_MOVEABLE;
};

}  // namespace qx
