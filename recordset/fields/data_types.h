#pragma once

// What follows from a field's data type, and the header that marks a compressed BLOB.

#include <string>
#include <string_view>

#include "foundation/vocabulary.h"
#include "platform/rtl/variant.h"

namespace qx {

using TQXFieldDataTypes = Set<TQXFieldDataType>;

inline constexpr TQXFieldDataTypes CIntegerFieldDataTypes = TQXFieldDataTypes::Range(fdtInt8, fdtUInt64);
inline constexpr TQXFieldDataTypes CMemoFieldDataTypes = {fdtMemo, fdtWideMemo};
inline constexpr TQXFieldDataTypes CBlobFieldDataTypes = {fdtMemo, fdtWideMemo, fdtBinary};
inline constexpr TQXFieldDataTypes CStringFieldDataTypes = {fdtString, fdtWideString};
inline constexpr TQXFieldDataTypes CVariableLengthDataTypes = CStringFieldDataTypes | CBlobFieldDataTypes;

constexpr bool IsIntegerFieldDataType(TQXFieldDataType type) { return CIntegerFieldDataTypes.Contains(type); }
constexpr bool IsBlobFieldDataType(TQXFieldDataType type) { return CBlobFieldDataTypes.Contains(type); }
constexpr bool IsMemoFieldDataType(TQXFieldDataType type) { return CMemoFieldDataTypes.Contains(type); }
constexpr bool IsStringFieldDataType(TQXFieldDataType type) { return CStringFieldDataTypes.Contains(type); }
constexpr bool IsFixedLengthDataType(TQXFieldDataType type) { return !CVariableLengthDataTypes.Contains(type); }
constexpr bool IsSortableDataType(TQXFieldDataType type) { return !IsBlobFieldDataType(type); }
constexpr bool DataTypeCanEditAsString(TQXFieldDataType type) { return type != fdtBinary; }

/// 1 or 2 for the text types, else 0.
constexpr int CharSizeInBytes(TQXFieldDataType type) {
    return type == fdtString || type == fdtMemo ? 1 : type == fdtWideString || type == fdtWideMemo ? 2 : 0;
}

/// These two throw EQXException for a type that has no counterpart.
TVarType QXVarTypeOfDataType(TQXFieldDataType type, const std::string& routineName);
TQXFieldDataType QXDataTypeOfVarType(TVarType type, const std::string& routineName);

/// The bytes of a value; 0 for the types of variable length.
int QXValueBufferSizeOfFieldDataType(TQXFieldDataType type);
/// In pixels, 20 to 180. `size` is the field's, in bytes.
int QXFieldDisplayWidth(TQXFieldDataType type, int size);
/// In characters, 20 to 180.
int QXFieldEditLength(TQXFieldDataType type, int size);

/// varInteger when the value fits, else varInt64.
Variant QXIntegerVariant(std::int64_t value);

/// For an integer type only the digits of the text count. Throws EQXException for a BLOB type.
OleVariant ConvertStringToFieldType(const std::string& text, TQXFieldDataType type);

inline constexpr TGUID CQXBlobCompressionSignature = "{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}"_guid;

/// Starts a compressed BLOB value; a zlib stream follows.
struct TQXCompressedBlobHeaderData {
    TGUID Signature;
    /// No reader relies on it.
    LongWord DataLength = 0;
    LongWord Reserved = 0;
};
static_assert(sizeof(TQXCompressedBlobHeaderData) == 24);

constexpr TQXCompressedBlobHeaderData QXCompressedBlobHeaderData(LongWord dataLength) {
    return {CQXBlobCompressionSignature, dataLength, 0};
}
constexpr bool QXIsCompressedBlobHeaderData(const TQXCompressedBlobHeaderData& header) {
    return header.Signature == CQXBlobCompressionSignature;
}

}  // namespace qx
