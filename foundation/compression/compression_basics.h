#pragma once

// The settings, tables and errors of the compression streams.

#include <array>

#include "foundation/errors/exceptions.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/types.h"

namespace qx {

enum class TQXCompressionType { ctNone, ctFastest, ctMedium, ctMaximum };
using enum TQXCompressionType;

/// The ordinals are zlib's.
enum class TQXCompressionStrategy { cstDefault, cstFiltered, cstHuffman, cstRLE, cstFixed };
using enum TQXCompressionStrategy;

/// The two words that end a gzip stream.
enum class TGzipTrailerInfo { tiCrc32, tiLength };
using enum TGzipTrailerInfo;

inline constexpr std::array<Byte, 2> CGZipSignature{0x1F, 0x8B};
inline constexpr std::array<Byte, 10> CGZipFileHeader{0x1F, 0x8B, 0x08};
inline constexpr LongWord CompressBufferSize = 65536;

/// zlib's levels.
inline constexpr EnumArray<ctMaximum, std::int8_t> CComprLevels{0, 1, -1, 9};

inline constexpr ResourceString RStrNone = "None";
inline constexpr ResourceString RStrFastest = "Fastest";
inline constexpr ResourceString RStrMedium = "Medium";
inline constexpr ResourceString RStrMaximum = "Maximum";
inline constexpr EnumArray<ctMaximum, ResourceString> gComressionTypeNames{RStrNone, RStrFastest, RStrMedium,
                                                                           RStrMaximum};

struct TZErrorDescRec {
    int Code;
    const char* Name;
    ResourceString Description;
};

inline constexpr TZErrorDescRec gZErrorDescs[] = {
    {0, "Z_OK", "operation successful"},
    {1, "Z_STREAM_END", "stream end"},
    {2, "Z_NEED_DICT", "need dictionary"},
    {-1, "Z_ERRNO", "file error"},
    {-2, "Z_STREAM_ERROR", "stream error"},
    {-3, "Z_DATA_ERROR", "data error"},
    {-4, "Z_MEM_ERROR", "insufficient memory"},
    {-5, "Z_BUF_ERROR", "buffer error"},
    {-6, "Z_VERSION_ERROR", "incompatible version"},
};

/// The table of the CRC-32 of ISO 3309.
extern const std::array<LongWord, 256> CRC32Table;
/// Continues a CRC-32, which starts at 0.
LongWord crc32(LongWord crc, const void* buffer, LongWord length);

/// zlib's memory functions.
void* ZAllocMem(void* opaque, unsigned items, unsigned size);
void ZFreeMem(void* opaque, void* block);

/// A result of zlib, by its entry of `gZErrorDescs`.
class EQXCompressionError : public EQXException {
    QX_EXCEPTION(EQXCompressionError, EQXException);

public:
    EQXCompressionError(int errorCode, TObject* raisor, const std::string& routineName, int helpContext = 0,
                        RaiseSite raisedAt = RaiseSite::Here());
};

QX_DEFINE_EXCEPTION(EQXCompressError, EQXCompressionError);
QX_DEFINE_EXCEPTION(EQXDecompressError, EQXCompressionError);

/// These answer `code`, or for a negative one throw EQXCompressError and EQXDecompressError.
int CCheck(int code, TObject* raisor, std::string_view routineName);
int DCheck(int code, TObject* raisor, std::string_view routineName);

}  // namespace qx
