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

SQLPOINTER AsPointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

}  // namespace

void QXOdbcDeleteValue(IQXValueStorage* storage, const std::string& name) {
    if (const auto directory = Query<IQXKeyValueDirectory>(storage)) directory->DeleteValue(name);
}

void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, int value, int defaultValue) {
    value != defaultValue ? storage->WriteInteger(name, value) : QXOdbcDeleteValue(storage, name);
}

void QXOdbcStoreValue(IQXValueStorage* storage, const std::string& name, bool value, bool defaultValue) {
    value != defaultValue ? storage->WriteBoolean(name, value) : QXOdbcDeleteValue(storage, name);
}

// Settings groups.

void TStmtCNAwareSubProperty::Publish(Publisher<TStmtCNAwareSubProperty> published) {
    published
        .Property("UseValueFromConnection", &ThisClass::GetUseValueFromConnection,
                  &ThisClass::SetUseValueFromConnection)
        .Default(true);
}

TQXOdbcStatementBase* TStmtCNAwareSubProperty::Statement() const { return As<TQXOdbcStatementBase>(GetComponent()); }

TQXOdbcConnection* TStmtCNAwareSubProperty::FollowedConnection() const {
    TQXOdbcStatementBase* statement = Statement();
    return use_value_from_connection_ && statement ? statement->GetODBCConnection() : nullptr;
}

void TStmtCNAwareSubProperty::ApplyToHandle(SQLINTEGER attribute, SQLULEN value, const std::string& name) const {
    TQXOdbcStatementBase* statement = Statement();
    if (!statement || !statement->GetActive()) return;
    ODBCCheck(SQLSetStmtAttr(statement->OdbcHandleValue(), attribute, AsPointer(value), 0), statement, name);
}

void TStmtCNAwareSubProperty::SetUseValueFromConnection(bool value) {
    if (value == use_value_from_connection_) return;
    use_value_from_connection_ = value;
    ValueFromConnectionChanged();
}

bool TStmtCNAwareSubProperty::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    return !other || other->use_value_from_connection_ == use_value_from_connection_;
}

void TStmtCNAwareSubProperty::Assign(TPersistent* source) {
    auto* other = As<TStmtCNAwareSubProperty>(source);
    if (!other) return inherited::Assign(source);
    // The flag first, and the value only into the group itself: copying never changes a connection.
    use_value_from_connection_ = other->use_value_from_connection_;
    if (&other->ClassType() == &ClassType()) AssignValue(*other);
}

LongWord TStmtTimeoutProperties::GetTimeoutForStatements() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    return connection ? connection->GetTimeoutForStatements() : value_;
}

void TStmtTimeoutProperties::SetTimeoutForStatements(LongWord value) {
    if (value == GetTimeoutForStatements()) return;
    if (TQXOdbcStatementBase* statement = Statement())
        statement->CheckIsInactive("TimeoutForStatements " + RStrProperty.str());
    if (TQXOdbcConnection* connection = FollowedConnection()) connection->SetTimeoutForStatements(value);
    ApplyToHandle(SQL_ATTR_QUERY_TIMEOUT, value, "SetODBCTimeoutForStatements");
    value_ = value;
}

bool TStmtTimeoutProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtTimeoutProperties>(other);
    return inherited::IsEqualTo(other) && (!same || same->GetTimeoutForStatements() == GetTimeoutForStatements());
}

void TStmtTimeoutProperties::SetODBCValue() {
    if (GetTimeoutForStatements() != 0 && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_QUERY_TIMEOUT, GetTimeoutForStatements(), "SetODBCTimeoutForStatements");
}

void TStmtTimeoutProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    value_ = static_cast<const TStmtTimeoutProperties&>(source).GetTimeoutForStatements();
}

void TStmtTimeoutProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    SetUseValueFromConnection(storage->ReadBoolean("Use Timeout from Connection", true));
    SetTimeoutForStatements(storage->ReadInteger("Timeout for Statements", 0));
}

void TStmtTimeoutProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    QXOdbcStoreValue(storage, "Use Timeout from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Timeout for Statements", static_cast<int>(GetTimeoutForStatements()), 0);
}

void TStmtTimeoutProperties::Publish(Publisher<TStmtTimeoutProperties> published) {
    published.Property("TimeoutForStatements", &ThisClass::GetTimeoutForStatements, &ThisClass::SetTimeoutForStatements)
        .Default(LongWord{0});
}

bool TStmtAsyncOperationProperties::GetAsynchronOperations() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    return connection ? connection->GetAttributes().Contains(caAsynchronOperations) : value_;
}

void TStmtAsyncOperationProperties::SetAsynchronOperations(bool value) {
    if (value == GetAsynchronOperations()) return;
    if (TQXOdbcConnection* connection = FollowedConnection()) {
        TOdbcConnectionAttributes attributes = connection->GetAttributes();
        attributes.Put(caAsynchronOperations, value);
        connection->SetAttributes(attributes);
    }
    ApplyToHandle(SQL_ATTR_ASYNC_ENABLE, value, "SetODBCAsynchronOperations");
    value_ = value;
}

bool TStmtAsyncOperationProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtAsyncOperationProperties>(other);
    return inherited::IsEqualTo(other) && (!same || same->GetAsynchronOperations() == GetAsynchronOperations());
}

void TStmtAsyncOperationProperties::SetODBCValue() {
    if (GetAsynchronOperations() && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_ASYNC_ENABLE, 1, "SetODBCAsynchronOperations");
}

void TStmtAsyncOperationProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    value_ = static_cast<const TStmtAsyncOperationProperties&>(source).GetAsynchronOperations();
}

void TStmtAsyncOperationProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    SetUseValueFromConnection(storage->ReadBoolean("Use Asynchron from Connection", true));
    SetAsynchronOperations(storage->ReadBoolean("Asynchron Operations", false));
}

void TStmtAsyncOperationProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    QXOdbcStoreValue(storage, "Use Asynchron from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Asynchron Operations", GetAsynchronOperations(), false);
}

void TStmtAsyncOperationProperties::Publish(Publisher<TStmtAsyncOperationProperties> published) {
    published.Property("AsynchronOperations", &ThisClass::GetAsynchronOperations, &ThisClass::SetAsynchronOperations)
        .Default(false);
}

bool TStmtCatalogNameCaseProperties::GetCaseSensitiveCatalogNames() const {
    const TQXOdbcConnection* connection = FollowedConnection();
    return connection ? connection->GetAttributes().Contains(caCaseSensitiveCatalogNames) : value_;
}

void TStmtCatalogNameCaseProperties::SetCaseSensitiveCatalogNames(bool value) {
    if (value == GetCaseSensitiveCatalogNames()) return;
    if (TQXOdbcConnection* connection = FollowedConnection()) {
        TOdbcConnectionAttributes attributes = connection->GetAttributes();
        attributes.Put(caCaseSensitiveCatalogNames, value);
        connection->SetAttributes(attributes);
    }
    ApplyToHandle(SQL_ATTR_METADATA_ID, value ? 0 : 1, "SetODBCCaseSensitiveCatalogNames");
    value_ = value;
}

bool TStmtCatalogNameCaseProperties::IsEqualTo(const TStmtCNAwareSubProperty* other) const {
    const auto* same = As<TStmtCatalogNameCaseProperties>(other);
    return inherited::IsEqualTo(other) &&
           (!same || same->GetCaseSensitiveCatalogNames() == GetCaseSensitiveCatalogNames());
}

void TStmtCatalogNameCaseProperties::SetODBCValue() {
    if (GetCaseSensitiveCatalogNames() && !GetUseValueFromConnection())
        ApplyToHandle(SQL_ATTR_METADATA_ID, 0, "SetODBCCaseSensitiveCatalogNames");
}

void TStmtCatalogNameCaseProperties::AssignValue(const TStmtCNAwareSubProperty& source) {
    value_ = static_cast<const TStmtCatalogNameCaseProperties&>(source).GetCaseSensitiveCatalogNames();
}

void TStmtCatalogNameCaseProperties::LoadData(IQXValueStorage* storage) {
    if (!storage) return;
    SetUseValueFromConnection(storage->ReadBoolean("Use catalogcase from Connection", true));
    SetCaseSensitiveCatalogNames(storage->ReadBoolean("Case sensitive Catalog Names", false));
}

void TStmtCatalogNameCaseProperties::StoreData(IQXValueStorage* storage) {
    if (!storage) return;
    QXOdbcStoreValue(storage, "Use catalogcase from Connection", GetUseValueFromConnection(), true);
    QXOdbcStoreValue(storage, "Case sensitive Catalog Names", GetCaseSensitiveCatalogNames(), false);
}

void TStmtCatalogNameCaseProperties::Publish(Publisher<TStmtCatalogNameCaseProperties> published) {
    published
        .Property("CaseSensitiveCatalogNames", &ThisClass::GetCaseSensitiveCatalogNames,
                  &ThisClass::SetCaseSensitiveCatalogNames)
        .Default(false);
}

// The statement.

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
    timeout_properties_ = New<TStmtTimeoutProperties>(this);
    async_properties_ = New<TStmtAsyncOperationProperties>(this);
    catalog_case_properties_ = New<TStmtCatalogNameCaseProperties>(this);
}

void TQXOdbcStatementBase::Destroy() {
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
    if (!connection || !connection->GetActive()) return dialect;
    const std::string server = odbc::InfoText(connection->OdbcHandleValue(), SQL_DBMS_NAME);
    // Such a server reads a backslash in a literal as an escape unless told otherwise.
    dialect.backslash_escapes = StartsText("MariaDB", server) || StartsText("MySQL", server);
    return dialect;
}

TQXOdbcConnection* TQXOdbcStatementBase::GetODBCConnection() const {
    return As<TQXOdbcConnection>(GetInterfaceConnector().GetInterfaceSourceObject());
}

void TQXOdbcStatementBase::SetODBCConnection(TQXOdbcConnection* value) {
    if (value == GetODBCConnection()) return;
    CheckIsInactive("ODBCConnection " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSourceObject(value);
}

void TQXOdbcStatementBase::SetTimeoutProperties(TStmtTimeoutProperties* value) {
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
    if (other->GetODBCConnection()) SetODBCConnection(other->GetODBCConnection());
    SetUseSQLEscapeSequences(other->use_sql_escape_sequences_);
    SetTimeoutProperties(other->timeout_properties_);
    SetAsynchronOperationProperties(other->async_properties_);
    SetCatalogNameCaseProperties(other->catalog_case_properties_);
}

void TQXOdbcStatementBase::SetStatementAttribute(SQLINTEGER attribute, SQLULEN value, const std::string& name) {
    if (GetActive()) ODBCCheck(Cursor().SetStmtAttr(attribute, AsPointer(value), 0), this, name);
}

void TQXOdbcStatementBase::SetODBCAttributes() {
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
    if (handle_ == 0) {
        const Ref<IUnknown> connection = GetConnectionIntf();
        if (!connection) throw EQXException(Format(RStrMissingPropVal, "ODBCConnection"), this, "AllocHandle");
        QXSetIntfActive(connection, true, "AllocHandle");
        const auto connectionHandle = OdbcHandle(CheckedQuery<IQXGetHandle>(connection, "AllocHandle")->GetHandle());
        const auto connectionType =
            static_cast<SQLSMALLINT>(CheckedQuery<IQXGetHandleType>(connection, "AllocHandle")->GetHandleType());
        SQLHSTMT statement = SQL_NULL_HSTMT;
        ODBCCheck(SQLAllocHandle(SQL_HANDLE_STMT, connectionHandle, &statement), this, "SQLAllocHandle", connectionType,
                  connectionHandle);
        handle_ = HandleValue(statement);
        cursor_ = std::make_unique<odbc::StatementCursor>(statement, connectionHandle);
        SetODBCAttributes();
    }
    inherited::AllocHandle();
}

void TQXOdbcStatementBase::APIExecuteSQL(const std::string& sql) {
    const SQLRETURN result = Cursor().ExecDirect(sql);
    if (result != SQL_NO_DATA) ODBCCheck(result, this, "APIExecuteSQL");
}

void TQXOdbcStatementBase::ReleaseHandle() {
    if (handle_ != 0) {
        cursor_.reset();
        SQLFreeHandle(SQL_HANDLE_STMT, OdbcHandleValue());
        handle_ = 0;
    }
    inherited::ReleaseHandle();
}

void TQXOdbcStatementBase::CancelExecution() {
    if (StillExecuting()) ODBCCheck(SQLCancel(OdbcHandleValue()), this, "CancelExecution");
}

bool TQXOdbcStatementBase::StillExecuting() {
    SQLCHAR nothing[1] = {};
    return handle_ != 0 && SQLExecDirect(OdbcHandleValue(), nothing, 0) == SQL_STILL_EXECUTING;
}

int TQXOdbcStatementBase::AffectedRecordCount() {
    SQLLEN count = 0;
    if (handle_ == 0 || !SQL_SUCCEEDED(SQLRowCount(OdbcHandleValue(), &count))) return -1;
    return static_cast<int>(count);
}

}  // namespace qx
