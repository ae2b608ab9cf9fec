// Compressing through our stream, over zlib called directly at the same level.

#define ZLIB_CONST
#include <zlib.h>

#include <vector>

#include "benchmarks/support/mixed_text.h"
#include "benchmarks/support/ratio.h"
#include "foundation/compression/compression_streams.h"

namespace qx::bench {
namespace {

/// Counts the bytes and drops them.
class TCountingStream : public TStream {
    QX_CLASS(TCountingStream, TStream);

public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override {
        // Writing fails for no input: the full count is reported back each time, so a caller has
        // no short write to handle.
        size_ += count;
        return count;
    }
    // Both arguments are ignored. Whatever move is asked for, the answer is the total written so
    // far.
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return size_; }

private:
    std::int64_t size_ = 0;
};

std::int64_t ThroughStream(std::string_view text) {
    const auto dest = New<TCountingStream>();
    const auto packer = New<TQXCompressorStream>(dest, ctMedium);
    // The text goes in by portions; substr clips the last one to what is left, so the length need
    // not be a multiple of kPortion.
    for (std::size_t at = 0; at < text.size(); at += kPortion) packer->WriteBytes(text.substr(at, kPortion));
    // Deflate holds output back until it is told to finish, so the size is read only after this
    // call.
    packer->FinishCompression();
    return dest->GetPosition();
}

std::int64_t Directly(std::string_view text) {
    std::vector<Bytef> window(kPortion);
    // The whole text is one input, so its length has to fit in uInt. Members not named here become
    // zero, which makes zlib use its own allocators.
    z_stream zlib{.next_in = reinterpret_cast<const Bytef*>(text.data()), .avail_in = static_cast<uInt>(text.size())};
    deflateInit(&zlib, Z_DEFAULT_COMPRESSION);
    // With Z_FINISH, Z_OK means that the window filled up and more output is waiting. The window
    // is then reused, and total_out keeps the sum over all rounds.
    do {
        zlib.next_out = window.data();
        zlib.avail_out = kPortion;
    } while (deflate(&zlib, Z_FINISH) == Z_OK);
    deflateEnd(&zlib);
    return static_cast<std::int64_t>(zlib.total_out);
}

}  // namespace
}  // namespace qx::bench

int main() {
    using namespace qx::bench;
    const std::string text = MixedText();
    return PrintRatio([&] { return ThroughStream(text); }, [&] { return Directly(text); }, 3);
}
