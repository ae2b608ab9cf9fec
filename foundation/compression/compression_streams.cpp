#include "foundation/compression/compression_streams.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

#include "foundation/errors/checks.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/enum_array.h"

namespace qx {
namespace {

constexpr ResourceString kIncorrectChecksum = "Incorrect checksum";
constexpr ResourceString kIncorrectLength = "Incorrect uncompressed data length";

constexpr int kRawDeflate = -15;
constexpr int kMemoryLevel = 8;

using GzipTrailer = EnumArray<tiLength, LongWord>;

// The optional parts of a gzip header.
constexpr Byte kHasHeaderCrc = 0x02;
constexpr Byte kHasExtraField = 0x04;
constexpr Byte kHasFileName = 0x08;
constexpr Byte kHasComment = 0x10;

Ref<IStream> Borrowed(TStream* stream) { return NewRef<TQXStreamAdapter>(stream, false, true); }

/// Output with a piece missing can never become whole, so after a failure zlib is made to refuse all further work.
template <class Steps>
void DeflateOrGiveUp(z_stream& zlib, Steps steps) {
    try {
        steps();
    } catch (...) {
        deflateEnd(&zlib);
        throw;
    }
}

}  // namespace

void TQXIZStreamBase::Create(IStream* stream, int mode, bool refLifeTime) {
    Assert(stream != nullptr, "Stream <> nil");
    inherited::Create(mode, {}, refLifeTime);
    stream_ = stream;
    buffer_.resize(CompressBufferSize);
    z_stream_ = MakeOpaque<z_stream>(z_stream{.avail_out = CompressBufferSize, .zalloc = ZAllocMem, .zfree = ZFreeMem});
    z_stream_->next_out = buffer_.data();
}

void TQXICompressorStream::Create(IStream* dest, TQXCompressionType compressionType, bool refLifeTime) {
    inherited::Create(dest, STGM_WRITE, refLifeTime);
    CCheck(deflateInit(z_stream_.get(), CComprLevels[compressionType]), this, "TQXICompressorStream.Create");
}

void TQXICompressorStream::Create(IStream* dest, TQXCompressionType compressionType, TQXCompressionStrategy strategy,
                                  bool refLifeTime) {
    constexpr const char* kRoutine = "TQXICompressorStream.Create";
    inherited::Create(dest, STGM_WRITE, refLifeTime);
    is_gzip_ = true;
    CCheck(deflateInit2(z_stream_.get(), CComprLevels[compressionType], Z_DEFLATED, kRawDeflate, kMemoryLevel,
                        Ord(strategy)),
           this, kRoutine);
    DeflateOrGiveUp(*z_stream_,
                    [&] { QXSafeStreamWrite(dest, CGZipFileHeader.data(), CGZipFileHeader.size(), kRoutine); });
}

void TQXICompressorStream::Destroy() {
    if (z_stream_) TryIgnore([this] { FinishCompression(); });
    inherited::Destroy();
}

void TQXICompressorStream::InternalRead(void*, LongWord, LongWord&) {
    throw EHrException(STG_E_INVALIDFUNCTION, this, "InternalRead");
}

void TQXICompressorStream::InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) {
    z_stream& zlib = *z_stream_;
    zlib.next_in = static_cast<const Bytef*>(buffer);
    zlib.avail_in = count;
    if (is_gzip_) crc_ = crc32(crc_, buffer, count);
    DeflateOrGiveUp(zlib, [&] {
        while (zlib.avail_in > 0) {
            CCheck(deflate(&zlib, Z_NO_FLUSH), this, "InternalWrite");
            if (zlib.avail_out == 0) FlushBuffer("InternalWrite");
        }
    });
    bytesWritten = count;
}

void TQXICompressorStream::FinishCompression() {
    constexpr const char* kRoutine = "TQXICompressorStream.FinishCompression";
    if (finished_) return;
    z_stream& zlib = *z_stream_;
    DeflateOrGiveUp(zlib, [&] {
        for (bool ended = false; !ended;) {
            ended = CCheck(deflate(&zlib, Z_FINISH), this, kRoutine) == Z_STREAM_END;
            FlushBuffer(kRoutine);
        }
        const GzipTrailer trailer{crc_, static_cast<LongWord>(zlib.total_in)};
        if (is_gzip_) QXSafeStreamWrite(&*stream_, &trailer, sizeof trailer, kRoutine);
    });
    deflateEnd(&zlib);
    finished_ = true;
}

void TQXICompressorStream::FlushBuffer(const char* routineName) {
    QXSafeStreamWrite(&*stream_, buffer_.data(), CompressBufferSize - z_stream_->avail_out, routineName);
    z_stream_->next_out = buffer_.data();
    z_stream_->avail_out = CompressBufferSize;
}

void TQXIDecompressorStream::Create(IStream* source, bool refLifeTime) {
    inherited::Create(source, STGM_READ, refLifeTime);
    LongWord read = 0;
    HRCheckObj(source->Read(buffer_.data(), CGZipSignature.size(), &read), this, "Create");
    is_gzip_ = std::equal(buffer_.begin(), buffer_.begin() + read, CGZipSignature.begin(), CGZipSignature.end());
    if (is_gzip_) {
        ReadGZipFileHeader();
    } else {
        pending_.assign(buffer_.begin(), buffer_.begin() + read);
    }
    DCheck(is_gzip_ ? inflateInit2(z_stream_.get(), kRawDeflate) : inflateInit(z_stream_.get()), this, "Create");
}

void TQXIDecompressorStream::Destroy() {
    inflateEnd(z_stream_.get());
    inherited::Destroy();
}

void TQXIDecompressorStream::ReadGZipFileHeader() {
    const auto next = [this](LongWord count) {
        QXSafeStreamRead(stream_, buffer_.data(), count, "TQXIDecompressorStream.ReadGZipFileHeader");
        return buffer_.data();
    };
    const Byte flags = next(CGZipFileHeader.size() - CGZipSignature.size())[1];
    if (flags & kHasExtraField) {
        const Byte* length = next(2);
        next(length[0] | length[1] << 8);
    }
    for (const Byte text : {kHasFileName, kHasComment}) {
        for (bool more = flags & text; more;) more = *next(1) != 0;
    }
    if (flags & kHasHeaderCrc) next(2);
}

void TQXIDecompressorStream::InternalRead(void* buffer, LongWord count, LongWord& bytesRead) {
    if (count == 0) return;
    z_stream_->next_out = static_cast<Bytef*>(buffer);
    z_stream_->avail_out = count;
    Noting([&] {
        Inflate(count);
        const LongWord produced = count - z_stream_->avail_out;
        if (is_gzip_) {
            crc_ = crc32(crc_, buffer, produced);
            if (end_of_data_ || produced < count) CheckTrailer();
        }
        bytesRead = produced;
    });
}

void TQXIDecompressorStream::InternalWrite(const void*, LongWord, LongWord&) {
    throw EHrException(STG_E_INVALIDFUNCTION, this, "InternalWrite");
}

/// Goes on until the data ends or zlib wants more room, so that the end is seen even when the window is just full. When
/// the input runs out first, the call that cannot produce anything throws.
void TQXIDecompressorStream::Inflate(LongWord windowSize) {
    z_stream& zlib = *z_stream_;
    while (!end_of_data_) {
        if (zlib.avail_in == 0 && !end_of_input_) Refill();
        const int result = inflate(&zlib, Z_NO_FLUSH);
        if (result == Z_NEED_DICT) throw EQXDecompressError(result, this, "Read");
        if (result == Z_BUF_ERROR) {
            if (zlib.avail_in == 0 && !end_of_input_) continue;
            if (zlib.avail_out < windowSize) return;
        }
        end_of_data_ = DCheck(result, this, "Read") == Z_STREAM_END;
        if (zlib.avail_out == 0 && zlib.avail_in > 0) return;
    }
}

void TQXIDecompressorStream::Refill() {
    const auto space = std::copy(pending_.begin(), pending_.end(), buffer_.begin());
    LongWord read = 0;
    HRCheckObj(stream_->Read(&*space, buffer_.end() - space, &read), this, "Read");
    end_of_input_ = read == 0;
    const std::size_t filled = pending_.size() + read;
    const std::size_t usable = filled - (is_gzip_ ? std::min(filled, sizeof(GzipTrailer)) : 0);
    pending_.assign(buffer_.begin() + usable, buffer_.begin() + filled);
    z_stream_->next_in = buffer_.data();
    z_stream_->avail_in = usable;
}

void TQXIDecompressorStream::CheckTrailer() {
    while (!end_of_input_) Refill();
    GzipTrailer trailer{};
    std::copy(pending_.begin(), pending_.end(), reinterpret_cast<Byte*>(&trailer));
    if (trailer[tiCrc32] != crc_) throw EQXException(kIncorrectChecksum, this, "Read");
    if (trailer[tiLength] != static_cast<LongWord>(z_stream_->total_out))
        throw EQXException(kIncorrectLength, this, "Read");
}

std::int64_t TQXZStreamBase::Read(void* buffer, std::int64_t count) {
    return Explained([&] { return inherited::Read(buffer, count); });
}

std::int64_t TQXZStreamBase::Seek(std::int64_t offset, TSeekOrigin origin) {
    return Explained([&] { return inherited::Seek(offset, origin); });
}

template <class Call>
std::int64_t TQXZStreamBase::Explained(Call call) {
    TQXIZStreamBase& packer = Cast<TQXIZStreamBase>(stream_);
    packer.TakeFailure();
    try {
        return call();
    } catch (const EHrException& error) {
        const std::string reason = packer.TakeFailure();
        if (reason.empty()) throw;
        throw EHrException(error.ErrorCode, this, error.GetRoutineName(), reason + ": ");
    }
}

void TQXCompressorStream::Create(TStream* dest, TQXCompressionType compressionType) {
    inherited::Create(NewRef<TQXICompressorStream>(Borrowed(dest), compressionType, true));
}

void TQXCompressorStream::Create(TStream* dest, TQXCompressionType compressionType, TQXCompressionStrategy strategy) {
    inherited::Create(NewRef<TQXICompressorStream>(Borrowed(dest), compressionType, strategy, true));
}

void TQXCompressorStream::FinishCompression() { Cast<TQXICompressorStream>(stream_).FinishCompression(); }

void TQXDecompressorStream::Create(TStream* source) {
    inherited::Create(NewRef<TQXIDecompressorStream>(Borrowed(source), true));
}

}  // namespace qx
