/*
 * Runs SQL text on an ODBC statement handle that is allocated on demand. AllocHandle opens the
 * connection, allocates the handle, wraps it in a cursor and lets the setting groups send their
 * values; ReleaseHandle and Destroy undo this in reverse. The handle and the cursor belong
 * together: either both exist or neither does. Changing the connection or the use of escape
 * sequences requires an inactive statement.
 */
#include "odbc/statement.h"

#include "foundation/components/interface_connector.h"
#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "platform/odbc/statement_cursor.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

// ODBC takes integer attributes in a pointer parameter, so the number itself is cast; it is not
// the address of a variable.
SQLPOINTER AsPointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

}  // namespace

void TQXOdbcStatementBase::Publish(Publisher<TQXOdbcStatementBase> published) {
    published.Property("ODBCConnection", &ThisClass::GetODBCConnection, &ThisClass::SetODBCConnection);
    published.Property("TimeoutProperties", &ThisClass::GetTimeoutProperties, &ThisClass::SetTimeoutProperties);
    published.Property("AsynchronOperationProperties", &ThisClass::GetAsynchronOperationProperties,
                       &ThisClass::SetAsynchronOperationProperties);
    published.Property("CatalogNameCaseProperties", &ThisClass::GetCatalogNameCaseProperties,
                       &ThisClass::SetCatalogNameCaseProperties);
    published
        .Property("TimedReExecutionDelay", &ThisClass::GetTimedReExecutionDelay, &ThisClass::SetTimedReExecutionDelay)
        .Default(kDefaultReExecutionDelay);
    // The default stated here has to agree with the initial value of the field in the header,
    // which is true as well.
    published
        .Property("UseSQLEscapeSequences", &ThisClass::GetUseSQLEscapeSequences, &ThisClass::SetUseSQLEscapeSequences)
        .Default(true);
    published.Event("OnAfterSQLChange", &ThisClass::OnAfterSQLChange);
}

void TQXOdbcStatement::Publish(Publisher<TQXOdbcStatement> published) {
    published.Property("SQL", &ThisClass::GetSQL, &ThisClass::SetSQL);
}

void TQXOdbcStatementBase::Create(TComponent* owner) {
    inherited::Create(owner);
    // Each group receives the statement as its owner, through which it later finds the connection
    // to follow and the handle to set.
    timeout_properties_ = New<TStmtTimeoutProperties>(this);
    async_properties_ = New<TStmtAsyncOperationProperties>(this);
    catalog_case_properties_ = New<TStmtCatalogNameCaseProperties>(this);
}

void TQXOdbcStatementBase::Destroy() {
    // The handle is freed even if the inherited part raises. The cursor goes first because it
    // works on that handle. After an earlier ReleaseHandle the handle is 0 and is not freed a
    // second time.
    TryFinally([this] { inherited::Destroy(); },
               [this] {
                   cursor_.reset();
                   if (handle_ != 0) SQLFreeHandle(SQL_HANDLE_STMT, OdbcHandleValue());
                   handle_ = 0;
               });
}

std::string TQXOdbcStatementBase::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

SqlDialect TQXOdbcStatementBase::GetSqlDialect() {
    SqlDialect dialect;
    const TQXOdbcConnection* connection = GetODBCConnection();
    // Without an open connection there is no server to ask, so the default dialect is returned;
    // this call does not open the connection.
    if (!connection || !connection->GetActive()) return dialect;
    const std::string server = odbc::InfoText(connection->OdbcHandleValue(), SQL_DBMS_NAME);
    // Such a server reads a backslash in a literal as an escape unless told otherwise.
    dialect.backslash_escapes = StartsText("MariaDB", server) || StartsText("MySQL", server);
    return dialect;
}

TQXOdbcConnection* TQXOdbcStatementBase::GetODBCConnection() const {
    // The connection is not kept in a field of this class. The interface connector holds it, and a
    // source of another class gives null here.
    return As<TQXOdbcConnection>(GetInterfaceConnector().GetInterfaceSourceObject());
}

void TQXOdbcStatementBase::SetODBCConnection(TQXOdbcConnection* value) {
    // Setting the same connection again returns before the check, so it raises nothing on an
    // active statement.
    if (value == GetODBCConnection()) return;
    CheckIsInactive("ODBCConnection " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSourceObject(value);
}

void TQXOdbcStatementBase::SetTimeoutProperties(TStmtTimeoutProperties* value) {
    // The comparison covers the flag and the effective value, so an equal group causes no
    // assignment.
    if (!timeout_properties_->IsEqualTo(value)) timeout_properties_->Assign(value);
}

void TQXOdbcStatementBase::SetAsynchronOperationProperties(TStmtAsyncOperationProperties* value) {
    if (!async_properties_->IsEqualTo(value)) async_properties_->Assign(value);
}

void TQXOdbcStatementBase::SetCatalogNameCaseProperties(TStmtCatalogNameCaseProperties* value) {
    if (!catalog_case_properties_->IsEqualTo(value)) catalog_case_properties_->Assign(value);
}

void TQXOdbcStatementBase::SetUseSQLEscapeSequences(bool value) {
    if (value == use_sql_escape_sequences_) return;
    CheckIsInactive("UseSQLEscapeSequences " + RStrProperty.str());
    use_sql_escape_sequences_ = value;
}

void TQXOdbcStatementBase::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = As<TQXOdbcStatementBase>(source);
    if (!other) return;
    // The connection comes first because the groups below compare effective values, which may be
    // read from it. A source without a connection leaves the present one in place.
    if (other->GetODBCConnection()) SetODBCConnection(other->GetODBCConnection());
    SetUseSQLEscapeSequences(other->use_sql_escape_sequences_);
    SetTimeoutProperties(other->timeout_properties_);
    SetAsynchronOperationProperties(other->async_properties_);
    SetCatalogNameCaseProperties(other->catalog_case_properties_);
}

void TQXOdbcStatementBase::SetStatementAttribute(SQLINTEGER attribute, SQLULEN value, const std::string& name) {
    // Does nothing while the statement is inactive; the name identifies the operation if the check
    // fails.
    if (GetActive()) ODBCCheck(Cursor().SetStmtAttr(attribute, AsPointer(value), 0), this, name);
}

void TQXOdbcStatementBase::SetODBCAttributes() {
    // The groups read the handle from the statement, so it must be stored before this is called.
    if (handle_ == 0) return;
    timeout_properties_->SetODBCValue();
    async_properties_->SetODBCValue();
    catalog_case_properties_->SetODBCValue();
}

odbc::StatementCursor& TQXOdbcStatementBase::Cursor() const {
    Assert(cursor_ != nullptr, "The statement has no handle.");
    return *cursor_;
}

void TQXOdbcStatementBase::AllocHandle() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    // An existing handle is kept, so a repeated call neither allocates again nor resends the
    // attributes.
    if (handle_ == 0) {
        const Ref<IUnknown> connection = GetConnectionIntf();
        if (!connection) throw EQXException(Format(RStrMissingPropVal, "ODBCConnection"), this, "AllocHandle");
        // ODBC can allocate a statement only on a connected connection handle.
        QXSetIntfActive(connection, true, "AllocHandle");
        const auto connectionHandle = OdbcHandle(CheckedQuery<IQXGetHandle>(connection, "AllocHandle")->GetHandle());
        const auto connectionType =
            static_cast<SQLSMALLINT>(CheckedQuery<IQXGetHandleType>(connection, "AllocHandle")->GetHandleType());
        SQLHSTMT statement = SQL_NULL_HSTMT;
        // When the allocation fails there is no statement handle to ask for diagnostics, so the
        // check is given the connection's handle and type.
        ODBCCheck(SQLAllocHandle(SQL_HANDLE_STMT, connectionHandle, &statement), this, "SQLAllocHandle", connectionType,
                  connectionHandle);
        // Stored only after the check has passed: a failed allocation leaves 0 here, and the next
        // call tries again.
        handle_ = HandleValue(statement);
        cursor_ = std::make_unique<odbc::StatementCursor>(statement, connectionHandle);
        SetODBCAttributes();
    }
    inherited::AllocHandle();
}

void TQXOdbcStatementBase::APIExecuteSQL(const std::string& sql) {
    const SQLRETURN result = Cursor().ExecDirect(sql);
    // An UPDATE or DELETE that matches no row may return SQL_NO_DATA, which is a valid outcome and
    // not an error.
    if (result != SQL_NO_DATA) ODBCCheck(result, this, "APIExecuteSQL");
}

void TQXOdbcStatementBase::ReleaseHandle() {
    if (handle_ != 0) {
        cursor_.reset();
        SQLFreeHandle(SQL_HANDLE_STMT, OdbcHandleValue());
        // Zero marks the handle as gone, so Destroy does not free it again and AffectedRecordCount
        // answers -1.
        handle_ = 0;
    }
    inherited::ReleaseHandle();
}

void TQXOdbcStatementBase::CancelExecution() {
    if (StillExecuting()) ODBCCheck(SQLCancel(OdbcHandleValue()), this, "CancelExecution");
}

bool TQXOdbcStatementBase::StillExecuting() {
    SQLCHAR nothing[1] = {};
    // An asynchronous ODBC call is polled by calling the same function again on the same handle,
    // so this is a real driver call and not a look at a stored state.
    return handle_ != 0 && SQLExecDirect(OdbcHandleValue(), nothing, 0) == SQL_STILL_EXECUTING;
}

int TQXOdbcStatementBase::AffectedRecordCount() {
    SQLLEN count = 0;
    if (handle_ == 0 || !SQL_SUCCEEDED(SQLRowCount(OdbcHandleValue(), &count))) return -1;
    return static_cast<int>(count);
}

}  // namespace qx
