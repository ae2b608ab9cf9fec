#pragma once

// The states, attributes and names that all recordsets share.

#include "foundation/vocabulary.h"
#include "platform/rtl/enum_array.h"

namespace qx {

enum class TQXRecordsetState { rsInactive, rsBrowsing, rsInserting, rsEditing };
using enum TQXRecordsetState;

/// How a recordset's cursor moves: forward only, or over a fixed, a keyed or a changing set of rows.
enum class TQXCursorType { ctUnidirectional, ctStatic, ctKeyset, ctDynamic };
using enum TQXCursorType;

/// Takes the ordinal that `IQXGetState` answers.
constexpr bool IsUpdatableState(int state) { return state == Ord(rsInserting) || state == Ord(rsEditing); }
constexpr bool IsUpdatableState(TQXRecordsetState state) { return IsUpdatableState(Ord(state)); }

/// `roEdit` to `roSetSimplestConfiguration` only.
using TQXRecordsetOperation = TQXOperation;

enum class TQXRecordsetAttribute {
    raAutoSaveChanges,
    raAutoEdit,
    raConfrimDeletions,
    raExposeBookmarkColumn,
    raBookmarksEnabled
};
using enum TQXRecordsetAttribute;
using TQXRecordsetAttributes = Set<TQXRecordsetAttribute>;

// Bit n stands for the member of ordinal n; other bits are ignored.
constexpr LongWord RSAttributesToLongWord(TQXRecordsetAttributes attributes) {
    return static_cast<LongWord>(attributes.Bits());
}
constexpr TQXRecordsetAttributes RSAttributesFromLongWord(LongWord value) {
    return TQXRecordsetAttributes::FromBits(value) &
           TQXRecordsetAttributes::Range(raAutoSaveChanges, raBookmarksEnabled);
}
constexpr LongWord SchemaRootListsToLongWord(TQXSchemaRootLists lists) { return static_cast<LongWord>(lists.Bits()); }
constexpr TQXSchemaRootLists SchemaRootListsFromLongWord(LongWord value) {
    return TQXSchemaRootLists::FromBits(value) & TQXSchemaRootLists::Range(slSystemTables, slStatistics);
}

// The arguments of a statement's `DisableNotifications` and `EnableNotifications`: what its sinks are told instead of
// all that happens in between.
inline constexpr int CNotifyNothing = 0;
inline constexpr int CNotifyPositionChange = 1;
inline constexpr int CNotifyRefresh = 2;
inline constexpr int CNotifyReExecution = 3;
/// By whether anything was changed meanwhile.
inline constexpr EnumArray<true, int> CEnableNotify = {{CNotifyNothing, CNotifyReExecution}};

/// The cursor shown during long database operations.
extern int gDBWaitCursor;

inline constexpr EnumArray<raBookmarksEnabled, ResourceString> gRecordsetAttributeNames = {
    {"AutoSaveChanges", "AutoEdit", "ConfrimDeletions", "ExposeBookmarkColumn", "BookmarksEnabled"}};

inline constexpr EnumArray<roSetSimplestConfiguration, ResourceString> gRSOperationNames = {
    {"Edit", "Insert", "Delete", "", "Apply changes", "Refresh current", "re-Execute", "Schedule re-Execute",
     "Leave modfying state", "Set simplest configuration"}};

inline constexpr EnumArray<slTypeInfo, ResourceString> gSchemaListNames = {
    {"System Tables", "Tables", "Views", "Procedures", "Table Privileges", "Column Privileges", "Statistics", "Columns",
     "Procedure Columns", "Primary Keys", "Foreign Keys", "Type Info"}};

inline constexpr ResourceString RStrNoModfifiyngSQL = "Only SQL SELECT Statements can be executed with this Component.";
inline constexpr ResourceString RStrNotInUpdatableState = "Not in Udatable State";

// For applications.
inline constexpr ResourceString RStrNotNull = "Not Null";
inline constexpr ResourceString RStrNullsAllowed = "Nulls Allowed";
inline constexpr ResourceString RStrNullsUnknown = "Nulls?";
inline constexpr ResourceString RStrBlobFieldsOnly = "BLOB Data Interfaces can only be used with BLOB Fields";
inline constexpr ResourceString RStrNoValueForBlobFields =
    "The Value cannot be used with BLOB fields. Use the BLOB Data Interfaces instead";

}  // namespace qx
