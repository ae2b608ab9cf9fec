/*
 * Gives the libraries one set of enumerations, event signatures, name tables and message texts.
 * Each scoped enumeration is followed by using enum, which lifts its enumerators into qx, so a new
 * enumerator needs a name that is unique in the whole namespace. The name tables are bounded by
 * the last enumerator of their enumeration and list their texts in declaration order, so both must
 * change together. Some aliases stand for a subrange of an enumeration, and the compiler does not
 * check that range.
 */
#pragma once

// The types, name tables and texts that the capability interfaces and all libraries share.

#include <compare>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/enum_array.h"
#include "platform/rtl/event.h"
#include "platform/rtl/set.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/types.h"

namespace qx {

// A declaration is enough here, because Variant only appears inside the signature of an event.
// Code that builds or reads the span of parameters needs the full type.
class Variant;

enum class TCompareResult { crALessThanB, crAEqualToB, crAGreaterThanB };
using enum TCompareResult;

/// Values without an order count as less.
constexpr TCompareResult ToCompareResult(std::partial_ordering order) {
    // Both tests are false for unordered values, so NaN against 1.0 gives crALessThanB, and so
    // does 1.0 against NaN. The result does not reverse with the operands, which matters to code
    // that sorts by it.
    return std::is_gt(order) ? crAGreaterThanB : std::is_eq(order) ? crAEqualToB : crALessThanB;
}

enum class TSeverityLevel { svInformation, svConfirmation, svWarning, svError };
using enum TSeverityLevel;

// The alias below is the same type, so passing vaDefault where a TVerticalAlignment is wanted
// compiles; keeping it out is up to the caller.
enum class TDfltVerticalAlignment { vaDefault, vaTop, vaCenter, vaBottom };
using enum TDfltVerticalAlignment;
/// `vaTop` to `vaBottom` only.
using TVerticalAlignment = TDfltVerticalAlignment;

enum class TDfltHorizontalAlignment { haDefault, haLeft, haCenter, haRight };
using enum TDfltHorizontalAlignment;
/// `haLeft` to `haRight` only.
using THorizontalAlignment = TDfltHorizontalAlignment;

enum class TObejctKindId { okiConnection, okiInterfaceSource, okiMasterSource };
using enum TObejctKindId;

// These are consecutive ordinals for use in a Set, not the bit masks of Windows. faArchive is 0
// here while FILE_ATTRIBUTE_ARCHIVE is 0x20, so a mask from the system has to be translated bit by
// bit and never cast.
enum class TFileAttribute {
    faArchive,
    faCompressed,
    faDirectory,
    faEncrypted,
    faHidden,
    faNormal,
    faOffline,
    faReadOnly,
    faReparsePoint,
    faSparse,
    faSystem,
    faTemporary
};
using enum TFileAttribute;
using TFileAttributes = Set<TFileAttribute>;

// The order is that of CQXFieldDataTypeNames, whose size comes from fdtGUID. A type added behind
// fdtGUID also needs a new bound there.
enum class TQXFieldDataType {
    fdtBoolean,
    fdtInt8,
    fdtUInt8,
    fdtInt16,
    fdtUInt16,
    fdtInt32,
    fdtUInt32,
    fdtInt64,
    fdtUInt64,
    fdtSingle,
    fdtDouble,
    fdtNumeric,
    fdtDate,
    fdtTime,
    fdtDateTime,
    fdtString,
    fdtWideString,
    fdtMemo,
    fdtWideMemo,
    fdtBinary,
    fdtGUID
};
using enum TQXFieldDataType;

enum class TQXAllowNullValues { nvNullValuesNotAllowed, nvNullValuesAllowed, nvNullableUnknown };
using enum TQXAllowNullValues;

enum class TQXEnumId { eidTableNames, eidFieldNames, eidKeyFieldNames };
using enum TQXEnumId;

enum class TQXSortOrder { soNone, soAscending, soDescending };
using enum TQXSortOrder;

// The first seven, with ordinals 0 to 6, form TQXSchemaRootList. A list inserted before
// slStatistics becomes a root list as well, and one that is not a root belongs behind it.
enum class TQXSchemaList {
    slSystemTables,
    slTables,
    slViews,
    slProcedures,
    slTablePrivileges,
    slColumnPrivileges,
    slStatistics,
    slColumns,
    slProcedureColumns,
    slPrimaryKeys,
    slForeignKeys,
    slTypeInfo
};
using enum TQXSchemaList;
/// `slSystemTables` to `slStatistics` only.
using TQXSchemaRootList = TQXSchemaList;
using TQXSchemaRootLists = Set<TQXSchemaRootList>;

enum class TMatchKind { mkExactMatch, mkNearestMatch };
using enum TMatchKind;

enum class TQXValueBufferAccessMode { baRead, baWrite };
using enum TQXValueBufferAccessMode;

enum class TQXValueBufferInstance { vbiValue, vbiOldValue };
using enum TQXValueBufferInstance;

// Not interchangeable with bool: true cast to this type is 1, which is barFalse. Zero is
// barUnknown, so a value-initialised result claims nothing.
enum class TQXBoolAskResult { barUnknown, barFalse, barTrue };
using enum TQXBoolAskResult;

enum class TQXAskBoolValueId {
    bvFirstByteRead,
    bvDataFetched,
    bvValue,
    bvDisplayText,
    bvDataFetchNeeded,
    bvIsNULL,
    bvModified,
    bvAlwaysNotify,
    bvIsMultiLine,
    bvCanModify,
    bvPositionalInsert,
    bvIsSigned,
    bvIsAutoIncrementing,
    bvConfirmDeletions,
    bvHasFocus,
    bvWantsActivationClick,
    bvMatchCase,
    bvDoColorChange,
    bvCanSetPosition
};
using enum TQXAskBoolValueId;

enum class TQXExceptionAskBoolValId { bvPresentToUI };
using enum TQXExceptionAskBoolValId;

// Any int can come back as an answer, so compare with CUnknownInteger before calculating. It is
// the lowest int, and subtracting 1 from it or negating it overflows.
enum class TQXAskIntValueId {
    ivDataSize,
    ivDataLength,
    ivStoredDataLength,
    ivMatchKind,
    ivMaxEditLength,
    ivDisplayWidth,
    ivId,
    ivFieldCount,
    ivCursorType
};
using enum TQXAskIntValueId;

/// $80000000: the answer to an integer question that the object does not know.
inline constexpr int CUnknownInteger = std::numeric_limits<int>::min();

// One numbering covers three kinds of receiver, told apart by the prefix: ro from 0, op from 10
// and go from 15. An operation inserted into one group shifts the ordinals of those behind it.
enum class TQXOperation {
    // Of records.
    roEdit,
    roInsert,
    roDelete,
    roCancelChanges,
    roApplyChanges,
    roRefreshCurrent,
    roReExecuteStatement,
    roScheduleReExecution,
    roLeaveModifyingState,
    roSetSimplestConfiguration,
    // Of fields.
    opClear,
    opFetchData,
    opInvalidate,
    opCompressData,
    opUncompressData,
    // Of controls.
    goShow,
    goHide,
    goSetFocus,
    goKillFocus,
    goRebuildContextMenu,
};
using enum TQXOperation;

enum class TQXRefreshGranularity { rgNone, rgRefreshPosition, rgRefreshCurrent, rgRefeshComplete };
using enum TQXRefreshGranularity;

enum class TQXCursorMove { cmFirst, cmPrior, cmNext, cmLast };
using enum TQXCursorMove;

/// A column of a grid or list.
struct TQXColumnDesc {
    std::string Caption;
    int Width = 0;
    TDfltHorizontalAlignment Alignment = haDefault;
};

// Data starts at 0, so an entry can be made from its text alone.
struct TQXDisplayTextData {
    std::string Text;
    std::int32_t Data = 0;
};

using TStringArray = std::vector<std::string>;

using TCreateColumnsProc = Event<void(const std::vector<TQXColumnDesc>& columns)>;
using TAddRowProc = Event<void(const TStringArray& rowValues, int imageIndex, void* data)>;
using TProgressCallbackProc = Event<void(LongWord progress, bool& cancel)>;
/// Calls one sink of a connection point.
using TCPCNotifyProcObj = Event<void(IUnknown* notifySink, std::span<const Variant> params)>;
using TQXReadStringFunc = Event<std::string(const std::string& valueName, const std::string& defaultValue)>;
using TQXWriteStringProc = Event<void(const std::string& valueName, const std::string& value)>;

// Indexed by TMatchKind: mkNearestMatch, ordinal 1, gives "Closest Match".
inline constexpr EnumArray<mkNearestMatch, ResourceString> CMatchKindNames = {{"Exact Match", "Closest Match"}};

// There are 21 texts for the ordinals 0 to 20. fdtMemo is 17 and finds "Memo" as the fourth text
// of the last row. Two swapped texts would still compile and mislabel both types.
inline constexpr EnumArray<fdtGUID, ResourceString> CQXFieldDataTypeNames = {
    {"Bool",     "Int8",   "UInt8",       "Int16",  "UInt16",    "Int32",  "UInt32",
     "Int64",    "UInt64", "Single",      "Double", "Numeric",   "Date",   "Time",
     "Datetime", "String", "Wide String", "Memo",   "Wide Memo", "Binary", "GUID"}};

// The position alone links a text to its attribute: faReadOnly is 7 and gives "Readonly", the
// eighth text.
inline constexpr EnumArray<faTemporary, ResourceString> CQXFileAttributeNames = {
    {"Archiv", "Compressed", "Directory", "Encrypted", "Hidden", "Normal", "Offline", "Readonly", "Reparse point",
     "Sparse", "System", "Temporary"}};

// A bool serves as the index, false for 0 and true for 1, so a condition selects a number without
// a branch. The two tables below work the same way.
inline constexpr EnumArray<true, int> CEnumElementCount = {{0, 1}};
/// By whether an HRESULT failed.
inline constexpr EnumArray<true, TSeverityLevel> CHRSeverity = {{svInformation, svError}};
/// By whether an interface was found.
inline constexpr EnumArray<true, HRESULT> CQIResult = {{E_NOINTERFACE, S_OK}};

inline constexpr ResourceString RStrInterface = "<Interface>";
inline constexpr ResourceString RStrNil = "<nil>";
inline constexpr ResourceString RStrCPC = "Connection Point Container";
inline constexpr ResourceString RStrField = "Field";
inline constexpr ResourceString RStrStreamRead = "Stream read";
inline constexpr ResourceString RStrProperty = "Property";
inline constexpr ResourceString RStrMethod = "Method";
// Takes a string, a pointer, a string and an integer, in this order. A new wording must keep the
// placeholders of a format and their sequence, since the arguments are matched by position.
inline constexpr ResourceString RStrRefCountFmt = "%s [%p] \"%s\" Reference Count at Destruction = %d";
inline constexpr ResourceString RStrAskShowAgain = "Shall this Message be shown again?";
inline constexpr ResourceString RStrNoCPForIntf = "%s has no Connection Point for the Interface: %s";
// Needs the same code twice, once for each notation. E_NOINTERFACE shows as 80004002 and, being a
// negative int, as -2147467262.
inline constexpr ResourceString RStrHResultErrorCode = "HResult Error, Code Hex: %X,  Code Dez: %d";
inline constexpr ResourceString RStrInvalidParamCountFmt = "Unsupported number of Parameter: %d";
inline constexpr ResourceString RStrMissingPropVal =
    "The %s Property must be set before the Component can be activated";
inline constexpr ResourceString RStrUnsupportedIdxType = "Unsupported Datatype used for indexing, vartype: %d";
// Takes five arguments: a string, a pointer and three more strings.
inline constexpr ResourceString RStrNoIntfFmt = "%s [%p] \"%s\" Interface not Supported: %s %s";
inline constexpr ResourceString RStrNoItemIntf = "Unable to get interface %s for item \"%s\"";
inline constexpr ResourceString RStrListEntry = "List Entry";
inline constexpr ResourceString RStrValue = "Value";

}  // namespace qx
