#pragma once

// Forward-only streams that compress into, or decompress from, another stream, in the zlib or the gzip format.

#include <string>
#include <utility>
#include <vector>

#include "foundation/compression/compression_basics.h"
#include "foundation/streams/istreams.h"
#include "platform/rtl/scope.h"

struct z_stream_s;

namespace qx {

using TZStreamRec = z_stream_s;

/// What the compressor and the decompressor share.
class TQXIZStreamBase : public TQXISequentialStream {
    QX_CLASS(TQXIZStreamBase, TQXISequentialStream);

public:
    /// Why the last read failed, which its HRESULT cannot say; empty when none has since the last call.
    std::string TakeFailure() { return std::exchange(failure_, {}); }

protected:
    void Create(IStream* stream, int mode, bool refLifeTime);
    /// Runs a step of reading, and keeps the text of its failure.
    template <class Step>
    void Noting(Step step) {
        try {
            step();
        } catch (const Exception& error) {
            failure_ = error.Message;
            throw;
        }
    }

    /// The compressed side, and a part of its data.
    Ref<IStream> stream_;
    std::vector<Byte> buffer_;
    Opaque<TZStreamRec> z_stream_;
    bool is_gzip_ = false;
    /// Of the plain bytes, for the gzip trailer.
    LongWord crc_ = 0;

private:
    std::string failure_;
};

/// Compresses what is written to it.
class TQXICompressorStream : public TQXIZStreamBase {
    QX_CLASS(TQXICompressorStream, TQXIZStreamBase);

public:
    /// Writes the rest of the output, which is incomplete until then. Throws when that, or any write before it, has
    /// failed; after a success it does nothing more. The stream's end calls it too, but cannot report a failure.
    void FinishCompression();

protected:
    /// The zlib format.
    void Create(IStream* dest, TQXCompressionType compressionType, bool refLifeTime);
    /// The gzip format.
    void Create(IStream* dest, TQXCompressionType compressionType, TQXCompressionStrategy strategy, bool refLifeTime);
    void Destroy() override;
    void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) override;
    void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) override;

private:
    void FlushBuffer(const char* routineName);

    bool finished_ = false;
};

/// Decompresses either format as it is read. Damaged or truncated data fails the read that gets to the damage, which
/// for a checksum is the one that delivers the last byte.
class TQXIDecompressorStream : public TQXIZStreamBase {
    QX_CLASS(TQXIDecompressorStream, TQXIZStreamBase);

protected:
    void Create(IStream* source, bool refLifeTime);
    void Destroy() override;
    void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) override;
    void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) override;

private:
    void ReadGZipFileHeader();
    void Refill();
    void Inflate(LongWord windowSize);
    void CheckTrailer();

    /// Read, but not yet given to zlib: the first two bytes of zlib data, or what may be the gzip trailer.
    std::vector<Byte> pending_;
    bool end_of_input_ = false;
    bool end_of_data_ = false;
};

/// The base of the `TStream` forms. They borrow the caller's stream, and have no size. What they throw for a failed
/// read is an `EHrException` whose message begins with the reason, such as zlib's.
class TQXZStreamBase : public TQXIStreamAdapter {
    QX_CLASS(TQXZStreamBase, TQXIStreamAdapter);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

private:
    template <class Call>
    std::int64_t Explained(Call call);
};

class TQXCompressorStream : public TQXZStreamBase {
    QX_CLASS(TQXCompressorStream, TQXZStreamBase);

public:
    /// Call it before freeing the stream; see `TQXICompressorStream::FinishCompression`.
    void FinishCompression();

protected:
    /// The zlib format.
    void Create(TStream* dest, TQXCompressionType compressionType);
    /// The gzip format.
    void Create(TStream* dest, TQXCompressionType compressionType, TQXCompressionStrategy strategy);
};

class TQXDecompressorStream : public TQXZStreamBase {
    QX_CLASS(TQXDecompressorStream, TQXZStreamBase);

protected:
    void Create(TStream* source);
};

}  // namespace qx
