/*
 * Supplies the checksum, memory functions and error handling that code using zlib needs. Result
 * codes go through CCheck or DCheck, which turn negative ones into exceptions worded by MessageOf.
 */
#include "foundation/compression/compression_basics.h"

#include <zlib.h>

#include <cstdlib>

#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kCompressionError = "Compression Error (%d), %s, Message: %s";
constexpr ResourceString kUnknownErrorCode = "Unknown Error Code";

std::string MessageOf(int code) {
    for (const TZErrorDescRec& error : gZErrorDescs) {
        if (error.Code == code) return Format(kCompressionError, code, error.Name, error.Description);
    }
    // A code outside the table, such as -7, gives this text without its number.
    return kUnknownErrorCode;
}

}  // namespace

constinit const std::array<LongWord, 256> CRC32Table = [] {
    constexpr LongWord kPolynomial = 0xEDB88320;
    std::array<LongWord, 256> table{};
    for (LongWord byte = 0; byte < table.size(); ++byte) {
        table[byte] = byte;
        // Entry 128 is shifted seven times down to 1, and the eighth step makes it 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) table[byte] = table[byte] >> 1 ^ (table[byte] & 1 ? kPolynomial : 0);
    }
    return table;
}();

LongWord crc32(LongWord crc, const void* buffer, LongWord length) {
    // zlib answers 0 for a null buffer, which would lose the running value on an empty block.
    return length == 0 ? crc : static_cast<LongWord>(::crc32(crc, static_cast<const Bytef*>(buffer), length));
}

// Widened before multiplying: 65536 * 65536 would wrap to 0 in 32 bits.
void* ZAllocMem(void* /*opaque*/, unsigned items, unsigned size) { return std::malloc(std::size_t{items} * size); }

void ZFreeMem(void* /*opaque*/, void* block) { std::free(block); }

EQXCompressionError::EQXCompressionError(int errorCode, TObject* raisor, const std::string& routineName,
                                         int helpContext, RaiseSite raisedAt)
    : EQXException(MessageOf(errorCode), raisor, routineName, svError, helpContext, raisedAt) {}

int CCheck(int code, TObject* raisor, std::string_view routineName) {
    // Z_STREAM_END (1) and Z_NEED_DICT (2) are returned, so the caller has to handle them.
    if (code < 0) throw EQXCompressError(code, raisor, std::string(routineName));
    return code;
}

int DCheck(int code, TObject* raisor, std::string_view routineName) {
    if (code < 0) throw EQXDecompressError(code, raisor, std::string(routineName));
    return code;
}

}  // namespace qx
