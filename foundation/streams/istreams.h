#pragma once

// The bases of the library's `IStream` classes, and the bridges between `IStream` and `TStream`.

#include "foundation/interfaced_object.h"
#include "platform/com/stream_interfaces.h"
#include "platform/rtl/stream.h"

namespace qx {

/// An `IStream` but for `Read`, `Write` and `Seek`.
class TQXIStreamBase : public Implements<TQXInterfacedObject, IStream, ISequentialStream> {
    QX_CLASS(TQXIStreamBase, TQXInterfacedObject);

public:
    HRESULT SetSize(std::int64_t) override { return STG_E_INVALIDFUNCTION; }
    HRESULT CopyTo(IStream* dest, std::int64_t count, std::int64_t* bytesRead, std::int64_t* bytesWritten) override;
    HRESULT Commit(int) override { return S_OK; }
    HRESULT Revert() override { return STG_E_REVERTED; }
    HRESULT LockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* stat, int flags) override;
    /// A new stream of `CloneCreateClass`, not a second position in this one; E_NOTIMPL without such a class.
    HRESULT Clone(Ref<IStream>& clone) override;

protected:
    /// An empty name stands for that of the class.
    virtual void Create(int mode, const WideString& name, bool refLifeTime);
    virtual ClassOf<TQXIStreamBase> CloneCreateClass() const { return nullptr; }

    // What `Stat` reports.
    int mode_ = STGM_READ;
    WideString name_;
    std::int64_t size_ = 0;
};

/// A forward-only stream made of two primitives, which may throw. Each is called until the request is met, or until it
/// moves nothing.
class TQXISequentialStream : public TQXIStreamBase {
    QX_CLASS(TQXISequentialStream, TQXIStreamBase);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override;
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override;
    /// Moves forward by reading. Every other move answers CO_E_NOT_SUPPORTED.
    HRESULT Seek(std::int64_t move, int origin, std::int64_t* newPosition) override;

protected:
    virtual void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) = 0;
    virtual void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) = 0;

    std::int64_t position_ = 0;

private:
    template <class Primitive>
    bool Transfer(LongWord count, LongWord* moved, Primitive primitive);
};

/// A forward-only stream over a file descriptor, which the caller closes.
class TQXIFileStream : public TQXISequentialStream {
    QX_CLASS(TQXIFileStream, TQXISequentialStream);

protected:
    void Create(int fileHandle, int mode, const WideString& name, bool refLifeTime);
    void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) override;
    void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) override;

private:
    LongWord Checked(std::int64_t result, const char* routineName);

    int file_handle_ = -1;
};

/// A `TStream` over an `IStream`. A failed call throws EHrException.
class TQXIStreamAdapter : public TStream {
    QX_CLASS(TQXIStreamAdapter, TStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    /// Does nothing.
    void SetSize(std::int64_t) override {}

protected:
    void Create(IStream* stream) { stream_ = stream; }
    void Destroy() override;

    Ref<IStream> stream_;
};

/// An `IStream` over a `TStream`.
class TQXStreamAdapter : public TQXIStreamBase {
    QX_CLASS(TQXStreamAdapter, TQXIStreamBase);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override;
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override;
    HRESULT Seek(std::int64_t move, int origin, std::int64_t* newPosition) override;
    HRESULT SetSize(std::int64_t newSize) override;
    HRESULT Stat(STATSTG* stat, int flags) override;

protected:
    void Create(TStream* stream, bool ownsStream, bool refLifeTime);
    void Destroy() override;

private:
    Weak<TStream> stream_;
    bool owns_stream_ = false;
};

/// Passes its calls on to another stream. `CopyTo` reads through this one, and `Clone` is not passed on.
class TQXIChainedStream : public TQXIStreamBase {
    QX_CLASS(TQXIChainedStream, TQXIStreamBase);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override {
        return Pass(&IStream::Read, buffer, count, bytesRead);
    }
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override {
        return Pass(&IStream::Write, buffer, count, bytesWritten);
    }
    HRESULT Seek(std::int64_t move, int origin, std::int64_t* newPosition) override {
        return Pass(&IStream::Seek, move, origin, newPosition);
    }
    HRESULT SetSize(std::int64_t newSize) override { return Pass(&IStream::SetSize, newSize); }
    HRESULT Commit(int flags) override { return Pass(&IStream::Commit, flags); }
    HRESULT Revert() override { return Pass(&IStream::Revert); }
    HRESULT LockRegion(std::int64_t offset, std::int64_t count, int lockType) override {
        return Pass(&IStream::LockRegion, offset, count, lockType);
    }
    HRESULT UnlockRegion(std::int64_t offset, std::int64_t count, int lockType) override {
        return Pass(&IStream::UnlockRegion, offset, count, lockType);
    }
    HRESULT Stat(STATSTG* stat, int flags) override { return Pass(&IStream::Stat, stat, flags); }

protected:
    void Create(IStream* chainedStream, bool refLifeTime);

private:
    /// The other stream's owner may have freed it.
    template <class Method, class... Args>
    HRESULT Pass(Method method, Args... args) {
        return chained_stream_ ? (chained_stream_.get()->*method)(args...) : STG_E_REVERTED;
    }

    Ref<IStream> chained_stream_;
};

}  // namespace qx
