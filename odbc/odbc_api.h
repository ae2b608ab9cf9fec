#pragma once

// What every ODBC component needs below the component level: the published enumerations, diagnostics, small helpers
// over the driver manager's calls, the type mapping and the library's exception.

#include <sql.h>
#include <sqlext.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/interfaces.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/library.h"
#include "recordset/fields/data_types.h"

namespace qx {

enum class TODBCVersion { odbc2x, odbc3x };
enum class TConnectionPooling { cpOff, cpOnePoolPerDriver, cpOnePoolPerEnvironment };
enum class TConnectionPoolSelectStrategy { ssExactMatch, ssRelaxedMatch };
enum class TAccessMode { amReadWrite, amReadOnly };
enum class TCursorOrigin { coUseODBCCursorsIfNeeded, coUseODBCCursors, coUseDriverCursors };
enum class TTransactionIsolation { tiReadUncommitted, tiReadCommitted, tiRepeatableRead, tiSerializable };
enum class TUpdateStrategy { usReadOnly, usMinimalLock, usCompareRecordVersionBeforeWrite, usCompareValuesBeforeWrite };
enum class TCursorSensitivity { csUnspecified, csInsensitive, csReflectChanges };
enum class TDSNKind { dsnUser, dsnSystem };
enum class TPositionedUpdateSimulation { pusAllowNonUniqueUpdate, pusTryUniqueUpdate, pusGuaranteeUniqueUpdate };
using enum TODBCVersion;
using enum TConnectionPooling;
using enum TConnectionPoolSelectStrategy;
using enum TAccessMode;
using enum TCursorOrigin;
using enum TTransactionIsolation;
using enum TUpdateStrategy;
using enum TCursorSensitivity;
using enum TDSNKind;
using enum TPositionedUpdateSimulation;
/// Its bit mask is the value of SQL_ATTR_TXN_ISOLATION.
using TTransactionIsolations = Set<TTransactionIsolation>;

/// One diagnostic record.
struct TSQLErrorDesc {
    std::int16_t ReturnCode = 0;
    std::string SqlState;
    std::string ClassOrigin;
    std::string SubClassOrigin;
    std::string MessageText;
    std::string ConnectionName;
    std::string ServerName;
    std::int32_t NativeError = 0;
};

/// By whether the return code is negative.
inline constexpr TSeverityLevel COdbcSeverity[2] = {svInformation, svError};

inline constexpr ResourceString RStrReturnCode = "Return Code";
inline constexpr ResourceString RStrSQLCall = "SQL Call";

/// A failed ODBC call, with every diagnostic record that it left; they are read when the error is made.
class EODBCError : public Implements<EQXException, IQXGridEnum> {
    QX_EXCEPTION(EODBCError, EQXException);

public:
    /// Handle type -1 and handle 0 take the type and handle from `obj`.
    EODBCError(SQLRETURN returnCode, const IUnknown* obj, const std::string& methodName, SQLSMALLINT handleType = -1,
               SQLHANDLE handle = nullptr, TSeverityLevel severity = svError, RaiseSite raisedAt = RaiseSite::Here());
    /// Not from an ODBC call: return code -1 and one record of state "HY000".
    EODBCError(const std::string& message, const IUnknown* raisor, const std::string& routineName,
               TSeverityLevel severity = svError, int helpContext = 0, RaiseSite raisedAt = RaiseSite::Here());

    void CreateColumns(const TCreateColumnsProc& createColumnsProc) override;
    void EnumRows(const TAddRowProc& addRowProc) override;

    SQLSMALLINT HandleType = SQL_HANDLE_ENV;
    SQLHANDLE Handle = nullptr;
    SQLRETURN ReturnCode = -1;
    std::vector<TSQLErrorDesc> ErrorList;
};

/// The return-code line and one line for each record.
std::string ODBCErrMsgAsString(SQLRETURN returnCode, const std::vector<TSQLErrorDesc>& errors);

constexpr bool ODBCSucceeded(SQLRETURN returnCode) {
    return returnCode == SQL_SUCCESS || returnCode == SQL_SUCCESS_WITH_INFO;
}
std::string ODBCReturnCodeAsString(SQLRETURN returnCode);
/// Answers a code that succeeded, and throws EODBCError for any other, SQL_NO_DATA included.
SQLRETURN ODBCCheck(SQLRETURN returnCode, const IUnknown* obj, const std::string& methodName,
                    SQLSMALLINT handleType = -1, SQLHANDLE handle = nullptr);
std::string ODBCRowStatusAsText(SQLUSMALLINT rowStatus);

int ODBCErrorCount(SQLSMALLINT handleType, SQLHANDLE handle);
/// Empty when the field cannot be read; never longer than the buffer held.
bool ODBCGetDiagString(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, SQLSMALLINT diagIdentifier,
                       std::string& text);
void OdbcErrorDesc(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, TSQLErrorDesc& desc,
                   SQLRETURN returnCode);
std::string OdbcErrorDescAsString(const TSQLErrorDesc& desc);

/// False at the end of the list, with both texts empty.
bool ODBCFetchDSN(SQLHENV environmentHandle, SQLUSMALLINT direction, std::string& name, std::string& description);

TDateTime DateTimeFromODBCTimestamp(const SQL_TIMESTAMP_STRUCT& value);
TDateTime DateTimeFromODBCDate(const SQL_DATE_STRUCT& value);
TDateTime DateTimeFromODBCTime(const SQL_TIME_STRUCT& value);
void ODBCTimeStampFromDateTime(TDateTime value, SQL_TIMESTAMP_STRUCT& stamp);
void ODBCDateFromDateTime(TDateTime value, SQL_DATE_STRUCT& date);
void ODBCTimeFromDateTime(TDateTime value, SQL_TIME_STRUCT& time);
/// Not implemented: numeric columns travel as doubles.
Currency CurrencyFromODBCNumeric(const SQL_NUMERIC_STRUCT& value);
void ODBCNumericFromCurrecy(Currency value, SQL_NUMERIC_STRUCT& numeric);

constexpr bool ODBCIsNullDataLength(SQLLEN length) { return length == SQL_NULL_DATA; }
constexpr int ODBCCharSize(SQLSMALLINT cType) { return cType == SQL_C_WCHAR ? 2 : cType == SQL_C_CHAR ? 1 : 0; }
/// An empty or null long value goes as NULL.
constexpr SQLLEN OdbcDataLenAtExec(SQLLEN length) { return length > 0 ? SQL_LEN_DATA_AT_EXEC(length) : SQL_NULL_DATA; }

class TQXOdbcRecordsetBase;

// Column attributes of the recordset's result.
std::string ODBCFieldName(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                          const std::string& methodName);
bool ODBCIsSignedField(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                       const std::string& methodName);
SQLSMALLINT ODBCFieldDataType(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                              const std::string& methodName);
TQXAllowNullValues ODBCFieldNullValuesAllowed(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                                              const std::string& methodName);
bool ODBCFieldUpdatable(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                        const std::string& methodName);
bool ODBCFieldIsAutoIncrementing(TQXOdbcRecordsetBase& statement, SQLUSMALLINT column, const IUnknown* obj,
                                 const std::string& methodName);

SQLSMALLINT ODBCTypeFromFieldDataType(TQXFieldDataType dataType, const std::string& methodName);
int ODBCCalculateValueBufferSize(TQXFieldDataType dataType, int columnSize, const std::string& methodName);
TQXFieldDataType FieldTypeFromODBCType(SQLSMALLINT sqlType, bool isSigned, const IUnknown* obj,
                                       const std::string& methodName);

/// The window that driver dialogs belong to.
extern SQLHWND gDlgParentWnd;

extern Global<std::vector<std::string>> gCursorOriginNames;
extern Global<std::vector<std::string>> gTransactionIsolationNames;
extern Global<std::vector<std::string>> gAccessModeNames;
extern Global<std::vector<std::string>> gCursorTypeNames;
extern Global<std::vector<std::string>> gCursorSensitivityNames;
extern Global<std::vector<std::string>> gUpdateStrategyNames;
extern Global<std::vector<std::string>> gUpdateSimulationNames;
extern Global<std::vector<std::string>> gCountStrategyNames;
/// Fills the tables above, and empties them.
void QXOdbcFillNameTables();
void QXOdbcClearNameTables();

/// An ODBC handle as the components keep it.
inline THandle HandleValue(SQLHANDLE handle) { return reinterpret_cast<THandle>(handle); }
inline SQLHANDLE OdbcHandle(THandle handle) { return reinterpret_cast<SQLHANDLE>(handle); }

}  // namespace qx
