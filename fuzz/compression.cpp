// Compressed streams of either format, and BLOB values that may begin with the header of a compressed one.

#include "foundation/compression/compression_streams.h"
#include "foundation/streams/lock_bytes.h"
#include "foundation/streams/transfers.h"
#include "fuzz/fuzz_target.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"
#include "recordset/fields/data_types.h"
#include "recordset/fields/value_buffer.h"

namespace qx {
namespace {

std::string Pack(std::string_view data, TQXCompressionType type, bool gzip) {
    const auto packed = New<TMemoryStream>();
    const auto packer =
        gzip ? New<TQXCompressorStream>(packed, type, cstDefault) : New<TQXCompressorStream>(packed, type);
    packer->WriteBytes(data);
    packer->FinishCompression();
    packer->Free();
    return packed->GetBytes();
}

std::string Unpack(std::string_view packed) {
    const auto source = New<TMemoryStream>(std::string(packed));
    return New<TQXDecompressorStream>(source)->ReadToEnd();
}

/// As a field reads a BLOB value: the bytes behind the header, decompressed into a value buffer.
void ReadBlob(std::string_view bytes) {
    const auto stored = New<TQXValueBuffer>(nullptr, fdtBinary, false, true, false);
    stored->SetValue(OleVariant(std::string(bytes)));
    if (!stored->DataIsCompressed()) return;
    const auto source = New<TMemoryStream>(std::string(bytes.substr(sizeof(TQXCompressedBlobHeaderData))));
    const auto value = NewRef<TQXValueBuffer>(nullptr, fdtBinary, false, true, true);
    const auto destination = NewRef<TQXLockBytesStream>(value.get());
    try {
        QXCopyStream(New<TQXDecompressorStream>(source).get(), destination.get(), 61440);
    } catch (const Exception&) {
        // Damaged data fails the read, whichever stream reports it.
        return;
    }
    destination->ReleaseLockbytes();
    value->GetDisplayText();
}

}  // namespace
}  // namespace qx

QX_FUZZ_TARGET(compression) {
    using namespace qx;
    try {
        Unpack(input);
    } catch (const Exception&) {
        // Damaged data fails the read, whichever stream reports it.
    }
    ReadBlob(input);
    if (input.empty()) return;
    const auto type = static_cast<TQXCompressionType>(static_cast<unsigned char>(input[0]) % 4);
    const bool gzip = input[0] & 4;
    fuzz::Expect(Unpack(Pack(input, type, gzip)) == input, "compressed data decompresses to itself");
}
