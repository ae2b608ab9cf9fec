#include "recordset/fields/data_types.h"

#include <algorithm>
#include <utility>

#include "foundation/conversions.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/messages.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/numbers.h"

namespace qx {

namespace {

constexpr ResourceString RStrNoDataTypeForVarType = "Variant Type Cannot be mapped on Field Data Type";

struct TypeFacts {
    TVarType var_type;
    int buffer_size;
    int display_characters;
    int edit_characters;
};

// The character counts of the two string types follow from the field's size.
constexpr EnumArray<fdtGUID, TypeFacts> kTypes = {{
    {varBoolean, 1, 6, 6},    // fdtBoolean
    {varSmallint, 1, 3, 3},   // fdtInt8
    {varSmallint, 1, 3, 3},   // fdtUInt8
    {varSmallint, 2, 5, 5},   // fdtInt16
    {varInteger, 2, 5, 5},    // fdtUInt16
    {varInteger, 4, 10, 10},  // fdtInt32
    {varInteger, 4, 10, 10},  // fdtUInt32
    {varInteger, 8, 12, 20},  // fdtInt64
    {varInteger, 8, 12, 20},  // fdtUInt64
    {varSingle, 4, 10, 10},   // fdtSingle
    {varDouble, 8, 15, 15},   // fdtDouble
    {varDouble, 8, 15, 15},   // fdtNumeric
    {varDate, 8, 10, 20},     // fdtDate
    {varDate, 8, 8, 8},       // fdtTime
    {varDate, 8, 19, 30},     // fdtDateTime
    {varString, 0, 30, 0},    // fdtString
    {varString, 0, 30, 0},    // fdtWideString
    {varString, 0, 30, 0},    // fdtMemo
    {varString, 0, 30, 0},    // fdtWideMemo
    {varEmpty, 0, 30, 0},     // fdtBinary
    {varString, 16, 38, 40},  // fdtGUID
}};

constexpr TVarType kVarClassId = 72;
constexpr TVarType kVarByReference = 0x4000;
constexpr std::pair<TVarType, TQXFieldDataType> kDataTypeOfVarType[] = {
    {varSmallint, fdtInt16},  {varInteger, fdtInt32}, {varSingle, fdtSingle},     {varDouble, fdtDouble},
    {varCurrency, fdtDouble}, {varDate, fdtDateTime}, {varOleStr, fdtWideString}, {varBoolean, fdtBoolean},
    {varByte, fdtInt8},       {kVarClassId, fdtGUID}, {varString, fdtString},
};

TypeFacts FactsOf(TQXFieldDataType type) {
    return type >= fdtBoolean && type <= fdtGUID ? kTypes[type] : TypeFacts{varEmpty, 0, 8, 0};
}

int Bounded(std::int64_t length) { return static_cast<int>(std::clamp<std::int64_t>(length, 20, 180)); }

}  // namespace

TVarType QXVarTypeOfDataType(TQXFieldDataType type, const std::string& routineName) {
    const TVarType varType = FactsOf(type).var_type;
    if (varType == varEmpty) throw EQXException(MsgUnsupportedFieldDataType(Ord(type)), nullptr, routineName);
    return varType;
}

TQXFieldDataType QXDataTypeOfVarType(TVarType type, const std::string& routineName) {
    for (const auto& [varType, dataType] : kDataTypeOfVarType) {
        if ((type & (varArray | kVarByReference)) == 0 && varType == (type & varTypeMask)) return dataType;
    }
    throw EQXException(RStrNoDataTypeForVarType, nullptr, routineName);
}

int QXValueBufferSizeOfFieldDataType(TQXFieldDataType type) { return FactsOf(type).buffer_size; }

int QXFieldDisplayWidth(TQXFieldDataType type, int size) {
    constexpr std::int64_t kPixelsPerCharacter = 6;
    const bool bySize = IsStringFieldDataType(type) && size != 0;
    return Bounded(kPixelsPerCharacter * (bySize ? size / CharSizeInBytes(type) : FactsOf(type).display_characters));
}

int QXFieldEditLength(TQXFieldDataType type, int size) {
    return Bounded(IsStringFieldDataType(type) ? size / CharSizeInBytes(type) : FactsOf(type).edit_characters);
}

Variant QXIntegerVariant(std::int64_t value) {
    return std::in_range<int>(value) ? Variant(static_cast<int>(value)) : Variant(value);
}

OleVariant ConvertStringToFieldType(const std::string& text, TQXFieldDataType type) {
    switch (IsBlobFieldDataType(type) ? varEmpty : FactsOf(type).var_type) {
        case varBoolean: return QXStrToBool(text);
        case varSmallint:
        case varInteger: return QXIntegerVariant(StrToInt64(QXMakeInteger(text, 0)));
        case varSingle:
        case varDouble: return StrToFloat(text);
        case varDate: return StrToDateTime(text);
        case varString: return text;
        default: throw EQXException(MsgUnsupportedFieldDataType(Ord(type)), nullptr, "ConvertStringToFieldType");
    }
}

}  // namespace qx
