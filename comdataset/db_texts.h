/*
 * Holds messages and captions as inline constants, so that the units which include them share one
 * definition, and builds the column descriptions of a property list from four of the captions.
 * Texts with %s are patterns and need their arguments in the order of the placeholders.
 */
#pragma once

// The texts that the dataset libraries share.

#include "foundation/vocabulary.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

inline constexpr ResourceString RStrUnsupportedRecordSetType = "Recordset Type not supported by this Recordset.";
inline constexpr ResourceString RStrUnsupportedLockStrategy = "Lock Strategy not supported by this Recordset";
inline constexpr ResourceString RStrUnresolvedLinks =
    "Can't open Component %s because it is linked to Components on other Forms that haven't been Created jet";
inline constexpr ResourceString RStrCannotCreateCOMObject = "Cannot Create COM Object";
// The field name comes first and the dataset name second. Both are texts, so a swap would go
// unnoticed by the formatting.
inline constexpr ResourceString RStrCannotMofifyField =
    "Cannot modify Field '%s' in Dataset '%s' because Dataset is not in modify Mode.";
// Begins and ends with a carriage return, so it can follow a message without a separate line
// break.
inline constexpr ResourceString RStrSuppressFurtherMsg = "\rSuppress Further Messages ?\r";
inline constexpr ResourceString RStrAscending = "Ascending";
inline constexpr ResourceString RStrDescending = "Descending";
inline constexpr ResourceString RStrPrimaryKey = "Primary Key";
inline constexpr ResourceString RStrForeignKey = "Foreign Key";
inline constexpr ResourceString RStrUniqueValues = "Unique Values";
inline constexpr ResourceString RStrPropertyName = "Property Name";
inline constexpr ResourceString RStrPropertyType = "Property Type";
inline constexpr ResourceString RStrVariantType = "Variant Type";
inline constexpr ResourceString RStrPropertyValue = "Value";
// Ends with a blank, so that a name can be appended directly.
inline constexpr ResourceString RStrPropListDlgCaption = "Properties of: ";
inline constexpr ResourceString RStrValueNotAccessible = "Value not Accessible";
inline constexpr ResourceString RStrNoProperties = "Object '%s' has no Property List";

// The columns of a property list. They are functions so that their captions are translated when they are used.
inline TQXColumnDesc CPropListColName() { return {RStrPropertyName, 200, haDefault}; }
inline TQXColumnDesc CPropListColType() { return {RStrPropertyType, 120, haDefault}; }
inline TQXColumnDesc CPropListColVType() { return {RStrVariantType, 120, haDefault}; }
inline TQXColumnDesc CPropListColValue() { return {RStrPropertyValue, 300, haDefault}; }

}  // namespace qx
