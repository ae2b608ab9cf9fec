/*
 * Handles variants as keys and field values, and adds small helpers for SQL texts, ADO fields and
 * data-link files. Two tables drive the conversion: one tells whether a field takes a variant type
 * as it is, the other which type to convert to. The array helpers treat bytes, which are kept as
 * text, apart from arrays of variants.
 */
#include "comdataset/db_helpers.h"

#include "comdataset/db_error.h"
#include "foundation/errors/checks.h"
#include "foundation/files/files.h"
#include "foundation/text/string_utils.h"
#include "platform/com/data_link_file.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/text/format.h"
#include "recordset/sql/scanner.h"

namespace qx {
namespace {

constexpr ResourceString kUnknownVariantType = "Unkown Variant Type";
constexpr ResourceString kArraySuffix = " [Array]";
constexpr ResourceString kByReferenceSuffix = " (By Reference)";
constexpr ResourceString kNotAnArray = "Variant is not an Array";
constexpr ResourceString kCannotOpenFile = "Cannot open file %s";

constexpr NamedValue kVariantTypeNames[] = {
    {varEmpty, "varEmpty"},     {varNull, "varNull"},         {varSmallint, "varSmallint"}, {varInteger, "varInteger"},
    {varSingle, "varSingle"},   {varDouble, "varDouble"},     {varCurrency, "varCurrency"}, {varDate, "varDate"},
    {varOleStr, "varOleStr"},   {varDispatch, "varDispatch"}, {varError, "varError"},       {varBoolean, "varBoolean"},
    {varVariant, "varVariant"}, {varUnknown, "varUnknown"},   {varByte, "varByte"},         {varString, "varString"},
};

using FieldTypes = Set<TFieldType>;

constexpr FieldTypes kIntegerTypes{ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint};
constexpr FieldTypes kMoneyTypes{ftCurrency, ftBCD};
constexpr FieldTypes kDateTypes{ftDate, ftTime, ftDateTime};
constexpr FieldTypes kTextTypes{ftString, ftFixedChar, ftWideString};
constexpr FieldTypes kObjectTypes{ftADT, ftDataSet};
constexpr FieldTypes kBinaryTypes = FieldTypes{ftBytes, ftVarBytes} | FieldTypes::Range(ftBlob, ftCursor);

struct TypePair {
    FieldTypes fieldTypes;
    TVarType variantType;
};

/// The first row that has a field type gives its variant type.
constexpr TypePair kVariantTypeOfField[] = {
    {{ftWideString}, varOleStr},        {kTextTypes, varString},
    {{ftSmallint}, varSmallint},        {kIntegerTypes, varInteger},
    {{ftBoolean}, varBoolean},          {{ftFloat}, varDouble},
    {kMoneyTypes, varCurrency},         {kDateTypes, varDate},
    {kBinaryTypes, varArray | varByte}, {kObjectTypes, varUnknown},
    {{ftArray}, varArray | varVariant}, {{ftReference}, varByRef | varVariant},
};

/// The field types that take a value without conversion. A variant type that is not listed is never converted.
constexpr TypePair kFieldsTakingVariant[] = {
    {kIntegerTypes, varSmallint}, {kIntegerTypes, varInteger}, {{ftFloat}, varSingle},    {{ftFloat}, varDouble},
    {kMoneyTypes, varCurrency},   {kDateTypes, varDate},       {kTextTypes, varOleStr},   {kTextTypes, varString},
    {kObjectTypes, varDispatch},  {kObjectTypes, varUnknown},  {{ftBoolean}, varBoolean}, {kBinaryTypes, varByte},
};

// The row of the value's base type decides. An integer for a float field needs conversion, the
// same integer for a word field does not. Null and Empty have no row and so pass unchanged.
bool NeedsConversion(const Variant& value, TFieldType fieldType) {
    if (value.IsArray() && fieldType == ftArray) return false;
    for (const auto& [fieldTypes, variantType] : kFieldsTakingVariant) {
        // The mask removes the array flag, so an array of bytes is judged by the varByte row and
        // fits the binary fields.
        if (variantType == (value.Type() & varTypeMask)) return !fieldTypes.Contains(fieldType);
    }
    return false;
}

}  // namespace

Variant VarValueByIdx(const Variant& value, int index) {
    if (!value.IsArray()) {
        // A wrong index on a single value is a failed assertion, on an array a range error.
        Assert(index == 0, "Index = 0");
        return value;
    }
    // Negative numbers must be caught here, before the cast to an unsigned type turns them into
    // huge ones.
    if (index < 0 || index >= VarArrayElemCount(value)) RaiseRangeError();
    const auto place = static_cast<std::size_t>(index);
    return value.IsBytes() ? Variant(static_cast<Byte>(value.Text()[place])) : value.Items()[place];
}

int VarArrayElemCount(const Variant& value) { return value.IsArray() ? GetVarArrayPtr(value).Count : 1; }

// The pointer leads into the value's own storage, to single characters for bytes and to Variant
// objects otherwise, so a reader has to know which of the two it has. Count is in elements in both
// cases.
TVarArrayData GetVarArrayPtr(const Variant& value) {
    if (!value.IsArray()) throw EQXException(kNotAnArray, nullptr, "GetVarArrayPtr");
    if (value.IsBytes()) return {value.Text().data(), static_cast<int>(value.Text().size())};
    return {value.Items().data(), static_cast<int>(value.Items().size())};
}

// The base type is looked up without its flags, which are then added as suffixes. An unlisted base
// type gets the general text, and its suffixes all the same.
std::string GetVariantTypeName(TVarType type) {
    std::string name(NameOfValue(kVariantTypeNames, type & varTypeMask));
    if (name.empty()) name = kUnknownVariantType.str();
    if (type & varArray) name += kArraySuffix.c_str();
    if (type & varByRef) name += kByReferenceSuffix.c_str();
    return name;
}

Variant VarToBool(const Variant& value) { return value.IsNullOrEmpty() ? Variant(false) : value; }

Variant VarRecToOleVariant(const Variant& element) {
    return element.Type() == varString ? Variant::OleStr(element.Text()) : element;
}

TVarType VariantTypeForFieldType(TFieldType fieldType) {
    constexpr int kWithoutHighBit = 0x7F;
    // The order of rows matters: ftSmallint is also among the integer types and ftWideString among
    // the text types, so their own rows come first. The high bit of the field type is ignored, and
    // a type in no row gives varNull.
    for (const auto& [fieldTypes, variantType] : kVariantTypeOfField) {
        if (fieldTypes.Contains(static_cast<TFieldType>(Ord(fieldType) & kWithoutHighBit))) return variantType;
    }
    return varNull;
}

Variant ConvertValueToFieldType(const Variant& value, const TField* field) {
    // Without a field there is no target type, and the value is returned as it came.
    if (!field || !NeedsConversion(value, field->GetDataType())) return value;
    return value.AsType(VariantTypeForFieldType(field->GetDataType()));
}

std::string TerminateSQL(std::string_view sql) {
    const auto withoutSemicolons = [](std::string_view code) { return QXDeleteChars(std::string(code), ";"); };
    const std::string text = ChangeSQLCode(QXStrip(sql), withoutSemicolons, CSqlWithoutComments);
    // Tested after the deletion, so a text of nothing but semicolons comes out empty and not as a
    // lone ";". "SELECT 1;;" becomes "SELECT 1;".
    return text.empty() ? text : text + ';';
}

bool ADOFieldIsUpdatable(ado::Field& field) {
    return (field.GetAttributes() & (ado::adFldUpdatable | ado::adFldUnknownUpdatable)) != 0;
}

std::string ConnectionStringFromUDLFile(const std::string& fileName) {
    constexpr char kRoutine[] = "ConnectionStringFromUDLFile";
    if (!QXFileExists(fileName)) throw EQXDBError(Format(kCannotOpenFile, fileName), nullptr, kRoutine);
    std::string text;
    HRCheckObj(LoadStringFromStorage(fileName, text), nullptr, kRoutine);
    return text;
}

}  // namespace qx
