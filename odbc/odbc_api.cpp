#include "odbc/odbc_api.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "foundation/errors/checks.h"
#include "foundation/errors/messages.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "odbc/recordset_base.h"
#include "platform/odbc/date_time_records.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/text/format.h"

namespace qx {

SQLHWND gDlgParentWnd = nullptr;

Global<std::vector<std::string>> gCursorOriginNames;
Global<std::vector<std::string>> gTransactionIsolationNames;
Global<std::vector<std::string>> gAccessModeNames;
Global<std::vector<std::string>> gCursorTypeNames;
Global<std::vector<std::string>> gCursorSensitivityNames;
Global<std::vector<std::string>> gUpdateStrategyNames;
Global<std::vector<std::string>> gUpdateSimulationNames;
Global<std::vector<std::string>> gCountStrategyNames;

namespace {

constexpr int kDiagBufferSize = 1024;
constexpr int kDsnBufferSize = 512;
constexpr int kFieldNameBufferSize = 255;

constexpr ResourceString RStrUnknownODBCType = "Unknown ODBC Field Data Type: %d";

/// The text of a buffer that the call filled, cut to what it said, and never beyond the buffer.
std::string CutText(const char* buffer, std::size_t bufferSize, SQLLEN length) {
    const std::size_t end = std::char_traits<char>::length(buffer);
    return {buffer, std::min({end, bufferSize - 1, static_cast<std::size_t>(std::max<SQLLEN>(length, 0))})};
}

SQLLEN NumericAttribute(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, SQLUSMALLINT field, const IUnknown* obj,
                        const std::string& methodName) {
    SQLLEN value = 0;
    ODBCCheck(statement.Cursor().ColAttribute(column, field, &value), obj, methodName);
    return value;
}

[[noreturn]] void RaiseUnknownPropVal(const std::string& property, SQLLEN value, const IUnknown* obj,
                                      const std::string& methodName) {
    throw EQXException(MsgUnknownPropVal(property, static_cast<int>(value)), obj, methodName);
}

constexpr std::pair<TQXFieldDataType, SQLSMALLINT> kCTypes[] = {
    {fdtBoolean, SQL_C_BIT},    {fdtInt8, SQL_C_STINYINT},  {fdtUInt8, SQL_C_UTINYINT},
    {fdtInt16, SQL_C_SSHORT},   {fdtUInt16, SQL_C_USHORT},  {fdtInt32, SQL_C_SLONG},
    {fdtUInt32, SQL_C_ULONG},   {fdtInt64, SQL_C_SBIGINT},  {fdtUInt64, SQL_C_UBIGINT},
    {fdtSingle, SQL_C_FLOAT},   {fdtDouble, SQL_C_DOUBLE},  {fdtNumeric, SQL_C_DOUBLE},
    {fdtDate, SQL_C_TYPE_DATE}, {fdtTime, SQL_C_TYPE_TIME}, {fdtDateTime, SQL_C_TYPE_TIMESTAMP},
    {fdtString, SQL_C_CHAR},    {fdtMemo, SQL_C_CHAR},      {fdtWideString, SQL_C_WCHAR},
    {fdtWideMemo, SQL_C_WCHAR}, {fdtBinary, SQL_C_BINARY},  {fdtGUID, SQL_C_GUID}};

struct SqlTypeMapping {
    TQXFieldDataType signedType;
    TQXFieldDataType unsignedType;
};

constexpr std::pair<SQLSMALLINT, SqlTypeMapping> kFieldTypes[] = {{SQL_CHAR, {fdtString, fdtString}},
                                                                  {SQL_VARCHAR, {fdtString, fdtString}},
                                                                  {SQL_NUMERIC, {fdtNumeric, fdtNumeric}},
                                                                  {SQL_DECIMAL, {fdtNumeric, fdtNumeric}},
                                                                  {SQL_INTEGER, {fdtInt32, fdtUInt32}},
                                                                  {SQL_SMALLINT, {fdtInt16, fdtUInt16}},
                                                                  // A double-precision type.
                                                                  {SQL_FLOAT, {fdtDouble, fdtDouble}},
                                                                  {SQL_REAL, {fdtDouble, fdtDouble}},
                                                                  {SQL_DOUBLE, {fdtDouble, fdtDouble}},
                                                                  {SQL_DATE, {fdtDate, fdtDate}},
                                                                  {SQL_TYPE_DATE, {fdtDate, fdtDate}},
                                                                  {SQL_TIME, {fdtTime, fdtTime}},
                                                                  {SQL_TYPE_TIME, {fdtTime, fdtTime}},
                                                                  {SQL_TIMESTAMP, {fdtDateTime, fdtDateTime}},
                                                                  {SQL_TYPE_TIMESTAMP, {fdtDateTime, fdtDateTime}},
                                                                  {SQL_GUID, {fdtGUID, fdtGUID}},
                                                                  {SQL_WLONGVARCHAR, {fdtWideMemo, fdtWideMemo}},
                                                                  {SQL_WVARCHAR, {fdtWideString, fdtWideString}},
                                                                  {SQL_WCHAR, {fdtWideString, fdtWideString}},
                                                                  {SQL_BIT, {fdtBoolean, fdtBoolean}},
                                                                  {SQL_TINYINT, {fdtInt8, fdtUInt8}},
                                                                  {SQL_BIGINT, {fdtInt64, fdtUInt64}},
                                                                  {SQL_LONGVARBINARY, {fdtBinary, fdtBinary}},
                                                                  {SQL_VARBINARY, {fdtBinary, fdtBinary}},
                                                                  {SQL_BINARY, {fdtBinary, fdtBinary}},
                                                                  {SQL_LONGVARCHAR, {fdtMemo, fdtMemo}}};

std::string ClassOriginOf(const std::string& className, const std::string& routineName) {
    return Format("%s.%s", className, QXStrip(routineName, " \t\r\n."));
}

}  // namespace

// The error.

EODBCError::EODBCError(SQLRETURN returnCode, const IUnknown* obj, const std::string& methodName, SQLSMALLINT handleType,
                       SQLHANDLE handle, TSeverityLevel severity, RaiseSite raisedAt)
    : Implements(std::string(), obj, methodName, severity, 0, raisedAt), ReturnCode(returnCode) {
    NoteClass();
    if (handleType != -1) {
        HandleType = handleType;
    } else if (const auto typed = Query<IQXGetHandleType>(obj)) {
        HandleType = static_cast<SQLSMALLINT>(typed->GetHandleType());
    }
    if (handle) {
        Handle = handle;
    } else if (const auto owner = Query<IQXGetHandle>(obj)) {
        Handle = OdbcHandle(owner->GetHandle());
    }
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[10] = {};
        if (!SQL_SUCCEEDED(
                odbc::GetDiagField(HandleType, Handle, record, SQL_DIAG_SQLSTATE, state, sizeof state, nullptr)))
            break;
        OdbcErrorDesc(HandleType, Handle, record, ErrorList.emplace_back(), returnCode);
    }
    SetupInformation(ODBCErrMsgAsString(returnCode, ErrorList), QXObjName(obj), QXObjClassName(obj), methodName,
                     severity, 0);
}

EODBCError::EODBCError(const std::string& message, const IUnknown* raisor, const std::string& routineName,
                       TSeverityLevel severity, int helpContext, RaiseSite raisedAt)
    : Implements(std::string(), raisor, routineName, severity, helpContext, raisedAt) {
    NoteClass();
    const std::string className = raisor ? QXObjClassName(raisor) : RStrInterface.str();
    ErrorList.push_back({.ReturnCode = -1,
                         .SqlState = "HY000",
                         .ClassOrigin = ClassOriginOf(className, routineName),
                         .MessageText = message});
    SetupInformation(ODBCErrMsgAsString(ReturnCode, ErrorList), QXObjName(raisor), QXObjClassName(raisor), routineName,
                     severity, helpContext);
}

void EODBCError::CreateColumns(const TCreateColumnsProc& createColumnsProc) {
    static const std::vector<TQXColumnDesc> kErrorColumns = {{"Code", 50},     {"Origin", 70},      {"Native", 50},
                                                             {"Message", 500}, {"Connection", 100}, {"Server", 100}};
    if (createColumnsProc) createColumnsProc(kErrorColumns);
}

void EODBCError::EnumRows(const TAddRowProc& addRowProc) {
    if (!addRowProc) return;
    addRowProc({std::to_string(ReturnCode), RStrSQLCall, "0", ODBCReturnCodeAsString(ReturnCode), "", ""}, -1, nullptr);
    for (const TSQLErrorDesc& desc : ErrorList) {
        addRowProc({desc.SqlState, desc.ClassOrigin, std::to_string(desc.NativeError), desc.MessageText,
                    desc.ConnectionName, desc.ServerName},
                   -1, nullptr);
    }
}

std::string ODBCErrMsgAsString(SQLRETURN returnCode, const std::vector<TSQLErrorDesc>& errors) {
    std::string text = Format("%s: %s (%d)", RStrReturnCode, ODBCReturnCodeAsString(returnCode), returnCode);
    for (const TSQLErrorDesc& desc : errors) text += "\r\n" + OdbcErrorDescAsString(desc);
    return QXStrip(text, " \t\r\n");
}

// Return codes.

std::string ODBCReturnCodeAsString(SQLRETURN returnCode) {
    switch (returnCode) {
        case SQL_SUCCESS: return ResourceString("Success");
        case SQL_SUCCESS_WITH_INFO: return ResourceString("Success with Info");
        case SQL_STILL_EXECUTING: return ResourceString("Still Executing");
        case SQL_NEED_DATA: return ResourceString("Data Needed");
        case SQL_NO_DATA: return ResourceString("No Data");
        case SQL_INVALID_HANDLE: return ResourceString("Invalid Handle");
        case SQL_ERROR: return RStrError;
        default: return ResourceString("Unknown Return Code");
    }
}

SQLRETURN ODBCCheck(SQLRETURN returnCode, const IUnknown* obj, const std::string& methodName, SQLSMALLINT handleType,
                    SQLHANDLE handle) {
    if (ODBCSucceeded(returnCode)) return returnCode;
    throw EODBCError(returnCode, obj, methodName, handleType, handle, COdbcSeverity[returnCode < 0]);
}

std::string ODBCRowStatusAsText(SQLUSMALLINT rowStatus) {
    switch (rowStatus) {
        case SQL_ROW_SUCCESS: return ResourceString("Success");
        case SQL_ROW_DELETED: return ResourceString("Deleted Row");
        case SQL_ROW_UPDATED: return ResourceString("Updated Row");
        case SQL_ROW_NOROW: return ResourceString("Invalid Row");
        case SQL_ROW_ADDED: return ResourceString("New Row");
        case SQL_ROW_ERROR: return RStrError;
        case SQL_ROW_SUCCESS_WITH_INFO: return ResourceString("Success with Info");
        default: return ResourceString("Unknown Row Status");
    }
}

// Diagnostics.

int ODBCErrorCount(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLINTEGER count = 0;
    if (!SQL_SUCCEEDED(odbc::GetDiagField(handleType, handle, 0, SQL_DIAG_NUMBER, &count, 0, nullptr))) return 0;
    return count;
}

bool ODBCGetDiagString(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, SQLSMALLINT diagIdentifier,
                       std::string& text) {
    char buffer[kDiagBufferSize] = {};
    SQLSMALLINT length = 0;
    text.clear();
    if (!SQL_SUCCEEDED(
            odbc::GetDiagField(handleType, handle, recNumber, diagIdentifier, buffer, sizeof buffer, &length)))
        return false;
    text = CutText(buffer, sizeof buffer, length);
    return true;
}

void OdbcErrorDesc(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, TSQLErrorDesc& desc,
                   SQLRETURN returnCode) {
    desc.ReturnCode = returnCode;
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_SQLSTATE, desc.SqlState);
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_CLASS_ORIGIN, desc.ClassOrigin);
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_SUBCLASS_ORIGIN, desc.SubClassOrigin);
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_MESSAGE_TEXT, desc.MessageText);
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_CONNECTION_NAME, desc.ConnectionName);
    ODBCGetDiagString(handleType, handle, recNumber, SQL_DIAG_SERVER_NAME, desc.ServerName);
    SQLINTEGER native = 0;
    if (!SQL_SUCCEEDED(odbc::GetDiagField(handleType, handle, recNumber, SQL_DIAG_NATIVE, &native, 0, nullptr)))
        native = 0;
    desc.NativeError = native;
}

std::string OdbcErrorDescAsString(const TSQLErrorDesc& desc) {
    std::string text;
    for (const std::string& part : {desc.SqlState, desc.ClassOrigin, std::to_string(desc.NativeError), desc.MessageText,
                                    desc.ConnectionName, desc.ServerName}) {
        text = QXAppendWithSeparator(text, ", ", part);
    }
    return QXStrip(text, ", ");
}

bool ODBCFetchDSN(SQLHENV environmentHandle, SQLUSMALLINT direction, std::string& name, std::string& description) {
    SQLCHAR nameBuffer[kDsnBufferSize] = {};
    SQLCHAR descriptionBuffer[kDsnBufferSize] = {};
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    const SQLRETURN result = SQLDataSources(environmentHandle, direction, nameBuffer, kDsnBufferSize, &nameLength,
                                            descriptionBuffer, kDsnBufferSize, &descriptionLength);
    if (!ODBCSucceeded(result)) {
        name.clear();
        description.clear();
        return false;
    }
    name = CutText(reinterpret_cast<const char*>(nameBuffer), kDsnBufferSize, nameLength);
    description = CutText(reinterpret_cast<const char*>(descriptionBuffer), kDsnBufferSize, descriptionLength);
    return true;
}

// Dates and times.

TDateTime DateTimeFromODBCTimestamp(const SQL_TIMESTAMP_STRUCT& value) { return odbc::TimestampToDateTime(value); }

TDateTime DateTimeFromODBCDate(const SQL_DATE_STRUCT& value) { return odbc::DateToDateTime(value); }

TDateTime DateTimeFromODBCTime(const SQL_TIME_STRUCT& value) { return odbc::TimeToDateTime(value); }

void ODBCTimeStampFromDateTime(TDateTime value, SQL_TIMESTAMP_STRUCT& stamp) {
    stamp = odbc::DateTimeToTimestamp(value);
}

void ODBCDateFromDateTime(TDateTime value, SQL_DATE_STRUCT& date) { date = odbc::DateTimeToDate(value); }

void ODBCTimeFromDateTime(TDateTime value, SQL_TIME_STRUCT& time) { time = odbc::DateTimeToTime(value); }

Currency CurrencyFromODBCNumeric(const SQL_NUMERIC_STRUCT&) {
    AssertionFailed("Not Implemented: CurrencyFromODBCNumeric");
}

void ODBCNumericFromCurrecy(Currency, SQL_NUMERIC_STRUCT&) {}

// Column attributes.

std::string ODBCFieldName(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                          const std::string& methodName) {
    std::string name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    ODBCCheck(statement.Cursor().DescribeCol(column, name, &type, &size), obj, methodName);
    return name.substr(0, kFieldNameBufferSize - 1);
}

bool ODBCIsSignedField(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                       const std::string& methodName) {
    const SQLLEN value = NumericAttribute(statement, column, SQL_DESC_UNSIGNED, obj, methodName);
    if (value != SQL_FALSE && value != SQL_TRUE) RaiseUnknownPropVal("Signed", value, obj, methodName);
    return value == SQL_FALSE;
}

SQLSMALLINT ODBCFieldDataType(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                              const std::string& methodName) {
    if (column == 0) return SQL_BINARY;
    std::string name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    ODBCCheck(statement.Cursor().DescribeCol(column, name, &type, &size), obj, methodName);
    return type;
}

TQXAllowNullValues ODBCFieldNullValuesAllowed(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                                              const std::string& methodName) {
    const SQLLEN value = NumericAttribute(statement, column, SQL_DESC_NULLABLE, obj, methodName);
    switch (value) {
        case SQL_NO_NULLS: return nvNullValuesNotAllowed;
        case SQL_NULLABLE: return nvNullValuesAllowed;
        case SQL_NULLABLE_UNKNOWN: return nvNullableUnknown;
        default: RaiseUnknownPropVal("NullValuesAllowed", value, obj, methodName);
    }
}

bool ODBCFieldUpdatable(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                        const std::string& methodName) {
    const SQLLEN value = NumericAttribute(statement, column, SQL_DESC_UPDATABLE, obj, methodName);
    if (value < SQL_ATTR_READONLY || value > SQL_ATTR_READWRITE_UNKNOWN)
        RaiseUnknownPropVal("Updatable", value, obj, methodName);
    return value != SQL_ATTR_READONLY;
}

bool ODBCFieldIsAutoIncrementing(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                                 const std::string& methodName) {
    const SQLLEN value = NumericAttribute(statement, column, SQL_DESC_AUTO_UNIQUE_VALUE, obj, methodName);
    if (value != 0 && value != 1) RaiseUnknownPropVal("AutoIncrementing", value, obj, methodName);
    return value == 1;
}

// Types.

SQLSMALLINT ODBCTypeFromFieldDataType(TQXFieldDataType dataType, const std::string& methodName) {
    const auto* found = std::ranges::find(kCTypes, dataType, &std::pair<TQXFieldDataType, SQLSMALLINT>::first);
    if (found == std::end(kCTypes)) throw EQXException(MsgUnknownFieldDataType(Ord(dataType)), nullptr, methodName);
    return found->second;
}

int ODBCCalculateValueBufferSize(TQXFieldDataType dataType, int columnSize, const std::string& methodName) {
    switch (dataType) {
        case fdtBoolean:
        case fdtInt8:
        case fdtUInt8: return 1;
        case fdtInt16:
        case fdtUInt16: return 2;
        case fdtInt32:
        case fdtUInt32:
        case fdtSingle: return 4;
        case fdtInt64:
        case fdtUInt64:
        case fdtDouble:
        case fdtNumeric: return 8;
        case fdtDate:
        case fdtTime: return 6;
        case fdtDateTime:
        case fdtGUID: return 16;
        case fdtString: return columnSize + 1;
        case fdtWideString: return columnSize + 2;
        case fdtMemo:
        case fdtWideMemo:
        case fdtBinary: return 0;
        default: throw EQXException(MsgUnknownFieldDataType(Ord(dataType)), nullptr, methodName);
    }
}

TQXFieldDataType FieldTypeFromODBCType(SQLSMALLINT sqlType, bool isSigned, const IUnknown* obj,
                                       const std::string& methodName) {
    const auto* found = std::ranges::find(kFieldTypes, sqlType, &std::pair<SQLSMALLINT, SqlTypeMapping>::first);
    if (found == std::end(kFieldTypes)) throw EQXException(Format(RStrUnknownODBCType, sqlType), obj, methodName);
    return isSigned ? found->second.signedType : found->second.unsignedType;
}

// Display names.

void QXOdbcFillNameTables() {
    const auto fill = [](Global<std::vector<std::string>>& table, std::initializer_list<ResourceString> names) {
        table->assign(names.begin(), names.end());
    };
    fill(gCursorOriginNames, {"coUseODBCCursorsIfNeeded", "coUseODBCCursors", "coUseDriverCursors"});
    fill(gTransactionIsolationNames, {"Read Uncommitted", "Read Committed", "Repeatable Read", "Serializable"});
    fill(gAccessModeNames, {"Read/Write", "Readonly"});
    fill(gCursorTypeNames, {"Unidirectional", "Static", "Keyset", "Dynamic"});
    fill(gCursorSensitivityNames, {"Unspecified", "Insensitive", "ReflectChanges"});
    fill(gUpdateStrategyNames,
         {"Readonly", "MinimalLock", "CompareRecordVersionBeforeWrite", "CompareValuesBeforeWrite"});
    fill(gUpdateSimulationNames, {"AllowNonUniqueUpdate", "TryUniqueUpdate", "GuaranteeUniqueUpdate"});
    fill(gCountStrategyNames, {"UseCountFromODBCDriver", "UseSelectCountStatement", "CountByLogarithmicPositioning"});
}

void QXOdbcClearNameTables() {
    for (auto* table :
         {&gCursorOriginNames, &gTransactionIsolationNames, &gAccessModeNames, &gCursorTypeNames,
          &gCursorSensitivityNames, &gUpdateStrategyNames, &gUpdateSimulationNames, &gCountStrategyNames}) {
        (*table)->clear();
    }
}

}  // namespace qx
