#pragma once

// Variants as keys and as field values, the end of an SQL text, and two helpers for ADO.

#include <string>
#include <string_view>

#include "platform/com/ado.h"
#include "platform/data/field.h"

namespace qx {

/// A flag of type codes. No `Variant` carries it.
inline constexpr TVarType varByRef = 0x4000;

/// An element of an array, counted from 0. A single value counts as an array of one.
Variant VarValueByIdx(const Variant& value, int index);
int VarArrayElemCount(const Variant& value);

/// "varInteger", "varByte [Array]" and so on.
std::string GetVariantTypeName(TVarType type);
inline std::string GetVariantTypeName(const Variant& value) { return GetVariantTypeName(value.Type()); }

/// False for Empty and Null; any other value as it is.
Variant VarToBool(const Variant& value);

/// The elements of an array, bytes or variants, valid as long as it is.
struct TVarArrayData {
    const void* Data;
    int Count;
};
/// Throws EQXException for a value that is no array.
TVarArrayData GetVarArrayPtr(const Variant& value);

/// A value as COM takes it: a text becomes varOleStr.
Variant VarRecToOleVariant(const Variant& element);
inline Variant VarRecToOleVariant(std::same_as<char> auto element) { return Variant::OleStr(std::string(1, element)); }
inline void OleVarFromVariant(Variant& dest, const Variant& source) { dest = VarRecToOleVariant(source); }

TVarType VariantTypeForFieldType(TFieldType fieldType);
/// The value in the field's own type, unless the field takes it as it is or is null. Throws EVariantError.
Variant ConvertValueToFieldType(const Variant& value, const TField* field);

/// The text without white space at its ends and with one ";" at its end. Other semicolons are deleted, except in quoted
/// texts and bracketed names. A blank text stays empty.
std::string TerminateSQL(std::string_view sql);

/// True too when the provider does not know.
bool ADOFieldIsUpdatable(ado::Field& field);

/// The initialisation string of a data-link file. Throws EQXDBError when the file is missing, and EHrException when it
/// is no data-link file.
std::string ConnectionStringFromUDLFile(const std::string& fileName);

}  // namespace qx
