// Decompressing through our stream, over zlib called directly.

#define ZLIB_CONST
#include <zlib.h>

#include <vector>

#include "benchmarks/support/mixed_text.h"
#include "benchmarks/support/ratio.h"
#include "foundation/compression/compression_streams.h"
#include "platform/rtl/memory_stream.h"

namespace qx::bench {
namespace {

std::int64_t ThroughStream(TMemoryStream& packed) {
    std::vector<Bytef> window(kPortion);
    // Each run reads the same packed stream to its end, so it has to be rewound before the next
    // one.
    packed.SetPosition(0);
    // A new decompressor for each run starts with fresh inflate state.
    const auto unpacker = New<TQXDecompressorStream>(&packed);
    std::int64_t checksum = 0;
    while (const std::int64_t count = unpacker->Read(window.data(), kPortion)) checksum += count + window[0];
    return checksum;
}

std::int64_t Directly(std::string_view packed) {
    std::vector<Bytef> window(kPortion);
    z_stream zlib{.next_in = reinterpret_cast<const Bytef*>(packed.data()),
                  .avail_in = static_cast<uInt>(packed.size())};
    inflateInit(&zlib);
    std::int64_t checksum = 0;
    // Z_OK means that the stream goes on; Z_STREAM_END or an error ends the loop. The output of
    // that last call is still counted, as the test comes after the body.
    for (int result = Z_OK; result == Z_OK;) {
        zlib.next_out = window.data();
        zlib.avail_out = kPortion;
        result = inflate(&zlib, Z_NO_FLUSH);
        // What is no longer free in the window was written by this call. A call that produced
        // nothing is left out, since window[0] would still hold an old byte. The sum depends on
        // where portions are cut, so both sides use kPortion.
        if (const std::int64_t count = kPortion - zlib.avail_out) checksum += count + window[0];
    }
    inflateEnd(&zlib);
    return checksum;
}

}  // namespace
}  // namespace qx::bench

int main() {
    using namespace qx;
    using namespace qx::bench;
    const auto packed = New<TMemoryStream>();
    // The compressor is a temporary that is destroyed at the end of this statement, before either
    // side reads the packed bytes.
    New<TQXCompressorStream>(packed, ctMedium)->WriteBytes(MixedText());
    return PrintRatio([&] { return ThroughStream(*packed); }, [&] { return Directly(packed->GetBytes()); });
}
