#include "foundation/streams/istreams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "foundation/streams/internal/stream_support.h"
#include "foundation/streams/transfers.h"
#include "platform/system/last_error.h"

namespace qx {

using namespace streams;

void TQXIStreamBase::Create(int mode, const WideString& name, bool refLifeTime) {
    inherited::Create(refLifeTime);
    name_ = name.empty() ? ToWide(ClassName()) : name;
    mode_ = mode;
}

HRESULT TQXIStreamBase::CopyTo(IStream* dest, std::int64_t count, std::int64_t* bytesRead, std::int64_t* bytesWritten) {
    if (!dest) return E_INVALIDARG;
    std::uint64_t totalRead = 0;
    std::uint64_t totalWritten = 0;
    const HRESULT result = HRGuard([&] {
        const auto wanted = static_cast<std::uint64_t>(count);
        std::vector<Byte> buffer(std::min<std::uint64_t>(wanted, kTransferSize));
        for (bool more = true; more && totalRead < wanted;) {
            LongWord read = 0;
            LongWord written = 0;
            HRCheckObj(Read(buffer.data(), std::min(wanted - totalRead, buffer.size()), &read), this, "CopyTo");
            totalRead += read;
            if (read > 0) HRCheckIntf(dest->Write(buffer.data(), read, &written), dest, "CopyTo");
            totalWritten += written;
            more = read == kTransferSize && written == read;
        }
        return totalRead == totalWritten ? S_OK : STG_E_WRITEFAULT;
    });
    SetOptionalOut(bytesRead, totalRead);
    SetOptionalOut(bytesWritten, totalWritten);
    return result;
}

HRESULT TQXIStreamBase::Stat(STATSTG* stat, int flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    return HRGuard([&] {
        *stat = {
            .Name = flags & STATFLAG_NONAME ? WideString() : name_, .Type = STGTY_STREAM, .Size = size_, .Mode = mode_};
        return S_OK;
    });
}

HRESULT TQXIStreamBase::Clone(Ref<IStream>& clone) {
    clone.reset();
    return HRGuard([&] {
        const auto type = CloneCreateClass();
        if (!type) return E_NOTIMPL;
        Owned<TQXIStreamBase> made = type.New(mode_, name_, GetRefLifeTime());
        const HRESULT result = made->QueryInterface(clone);
        // Handed out, the clone is its references' to keep; a clone that could not be handed out goes again.
        if (Succeeded(result)) made.release();
        return result;
    });
}

/// Answers whether everything was moved. What was moved before an exception is counted too.
template <class Primitive>
bool TQXISequentialStream::Transfer(LongWord count, LongWord* moved, Primitive primitive) {
    LongWord done = 0;
    LongWord step = 0;
    SetOptionalOut(moved, 0);
    do {
        step = 0;
        primitive(done, step);
        done += step;
        SetOptionalOut(moved, done);
        position_ += step;
        size_ = std::max(size_, position_);
    } while (done < count && step > 0);
    return done == count;
}

HRESULT TQXISequentialStream::Read(void* buffer, LongWord count, LongWord* bytesRead) {
    if (!buffer) return STG_E_INVALIDPOINTER;
    const auto read = [&](LongWord done, LongWord& step) {
        InternalRead(static_cast<Byte*>(buffer) + done, count - done, step);
    };
    return HRGuard([&] { return QXIStreamReadResult(bytesRead, Transfer(count, bytesRead, read)); }, E_FAIL);
}

HRESULT TQXISequentialStream::Write(const void* buffer, LongWord count, LongWord* bytesWritten) {
    if (!buffer) return STG_E_INVALIDPOINTER;
    const auto write = [&](LongWord done, LongWord& step) {
        InternalWrite(static_cast<const Byte*>(buffer) + done, count - done, step);
    };
    return HRGuard([&] { return QXIStreamWriteResult(bytesWritten, Transfer(count, bytesWritten, write)); },
                   STG_E_CANTSAVE);
}

HRESULT TQXISequentialStream::Seek(std::int64_t move, int origin, std::int64_t* newPosition) {
    if (origin != STREAM_SEEK_SET && origin != STREAM_SEEK_CUR) return CO_E_NOT_SUPPORTED;
    const std::int64_t base = origin == STREAM_SEEK_CUR ? position_ : 0;
    const std::int64_t target = base + std::clamp(move, -base, INT64_MAX - base);
    if (target < position_ || (target > position_ && mode_ == STGM_WRITE)) return CO_E_NOT_SUPPORTED;
    return HRGuard([&] {
        std::vector<Byte> scratch;
        for (HRESULT read = S_OK; read == S_OK && position_ < target;) {
            scratch.resize(std::min<std::int64_t>(target - position_, kTransferSize));
            read = Read(scratch.data(), scratch.size(), nullptr);
        }
        SetOptionalOut(newPosition, position_);
        return position_ == target ? S_OK : E_FAIL;
    });
}

void TQXIFileStream::Create(int fileHandle, int mode, const WideString& name, bool refLifeTime) {
    inherited::Create(mode, name, refLifeTime);
    file_handle_ = fileHandle;
}

void TQXIFileStream::InternalRead(void* buffer, LongWord count, LongWord& bytesRead) {
    bytesRead = Checked(TEMP_FAILURE_RETRY(read(file_handle_, buffer, count)), "ReadFile");
}

void TQXIFileStream::InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) {
    bytesWritten = Checked(TEMP_FAILURE_RETRY(write(file_handle_, buffer, count)), "WriteFile");
}

LongWord TQXIFileStream::Checked(std::int64_t result, const char* routineName) {
    if (result < 0) SetLastErrorFromErrno();
    QXApiCheckObj(result >= 0, this, routineName);
    return static_cast<LongWord>(result);
}

void TQXIStreamAdapter::Destroy() {
    stream_.reset();
    inherited::Destroy();
}

std::int64_t TQXIStreamAdapter::Read(void* buffer, std::int64_t count) {
    LongWord length = PortionOf(count);
    if (length > 0) HRCheckObj(stream_->Read(buffer, length, &length), this, "Read");
    return length;
}

std::int64_t TQXIStreamAdapter::Write(const void* buffer, std::int64_t count) {
    LongWord length = PortionOf(count);
    if (length > 0) HRCheckObj(stream_->Write(buffer, length, &length), this, "Write");
    return length;
}

std::int64_t TQXIStreamAdapter::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t position = 0;
    HRCheckObj(stream_->Seek(offset, Ord(origin), &position), this, "Seek");
    return position;
}

void TQXStreamAdapter::Create(TStream* stream, bool ownsStream, bool refLifeTime) {
    Assert(stream != nullptr, "Stream <> nil");
    inherited::Create(STGM_READWRITE, {}, refLifeTime);
    stream_ = stream;
    owns_stream_ = ownsStream;
}

void TQXStreamAdapter::Destroy() {
    TryFinally(
        [this] {
            if (owns_stream_ && stream_) stream_->Free();
        },
        [this] { inherited::Destroy(); });
}

HRESULT TQXStreamAdapter::Read(void* buffer, LongWord count, LongWord* bytesRead) {
    SetOptionalOut(bytesRead, 0);
    if (!buffer) return STG_E_INVALIDPOINTER;
    return HRGuard(
        [&] {
            const std::int64_t length = stream_->Read(buffer, count);
            SetOptionalOut(bytesRead, length);
            return QXIStreamReadResult(bytesRead, length == count);
        },
        E_FAIL);
}

HRESULT TQXStreamAdapter::Write(const void* buffer, LongWord count, LongWord* bytesWritten) {
    SetOptionalOut(bytesWritten, 0);
    if (!buffer) return STG_E_INVALIDPOINTER;
    return HRGuard(
        [&] {
            const std::int64_t length = stream_->Write(buffer, count);
            SetOptionalOut(bytesWritten, length);
            return QXIStreamWriteResult(bytesWritten, length == count);
        },
        STG_E_CANTSAVE);
}

HRESULT TQXStreamAdapter::Seek(std::int64_t move, int origin, std::int64_t* newPosition) {
    if (origin < STREAM_SEEK_SET || origin > STREAM_SEEK_END) return E_INVALIDARG;
    return HRGuard([&] {
        SetOptionalOut(newPosition, stream_->Seek(move, static_cast<TSeekOrigin>(origin)));
        return S_OK;
    });
}

HRESULT TQXStreamAdapter::SetSize(std::int64_t newSize) {
    return HRGuard([&] {
        stream_->SetSize(newSize);
        return stream_->GetSize() == newSize ? S_OK : E_FAIL;
    });
}

HRESULT TQXStreamAdapter::Stat(STATSTG* stat, int flags) {
    return HRGuard([&] {
        size_ = stream_->GetSize();
        return inherited::Stat(stat, flags);
    });
}

void TQXIChainedStream::Create(IStream* chainedStream, bool refLifeTime) {
    Assert(chainedStream != nullptr, "ChainedStream <> nil");
    inherited::Create(STGM_READWRITE, {}, refLifeTime);
    chained_stream_ = chainedStream;
}

}  // namespace qx
