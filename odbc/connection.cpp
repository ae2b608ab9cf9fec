#include "odbc/connection.h"

#include <algorithm>
#include <exception>

#include "foundation/components/component_utils.h"
#include "foundation/components/interface_connector.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "foundation/operations.h"
#include "foundation/queries.h"
#include "foundation/system/system_objects.h"
#include "odbc/statement.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "recordset/recordset_types.h"
#include "recordset/sql/connection_string.h"
#include "recordset/sql_executer.h"

namespace qx {

namespace {

constexpr int kCompletedConnectionStringSize = 2048;
/// Marks a stored secret; a text without it was stored in the clear.
constexpr std::string_view kEncipheredMark = "{QXE}";

SQLPOINTER AsPointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

SQLCHAR* AsSqlTextOf(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

SQLPOINTER TextPointer(const std::string& text) {
    return reinterpret_cast<SQLPOINTER>(const_cast<char*>(text.c_str()));
}

}  // namespace

std::string QXOdbcEncipherSecret(const std::string& text) {
    if (text.empty()) return text;
    return std::string(kEncipheredMark) + BinToHex(QXEncryptString(text, QXMachineGuid()));
}

std::string QXOdbcDecipherSecret(const std::string& stored) {
    if (!stored.starts_with(kEncipheredMark)) return stored;
    const auto bytes = HexToBin(std::string_view(stored).substr(kEncipheredMark.size()));
    return bytes ? QXDecryptString(*bytes, QXMachineGuid()) : stored;
}

bool QXConnectionStringHasPassword(const std::string& connectionString) {
    for (std::size_t start = 0; start <= connectionString.size();) {
        const std::size_t end = std::min(connectionString.find(';', start), connectionString.size());
        const std::string_view part = std::string_view(connectionString).substr(start, end - start);
        const std::string key = UpperCase(Trim(part.substr(0, part.find('='))));
        if (part.find('=') != std::string_view::npos && (key == "PWD" || key == "PASSWORD")) return true;
        start = end + 1;
    }
    return false;
}

// Sub-properties.

TQXOdbcConnection& TOdbcComponentSubProperty::ODBCConnection() const { return Cast<TQXOdbcConnection>(component_); }

TQXOdbcStatementBase& TOdbcComponentSubProperty::ODBCStatement() const {
    return Cast<TQXOdbcStatementBase>(component_);
}

void TOdbcTraceProperties::Publish(Publisher<TOdbcTraceProperties> published) {
    published.Property("EnableTracing", &ThisClass::GetEnableTracing, &ThisClass::SetEnableTracing).Default(false);
    published.Property("TraceFilename", &ThisClass::GetTraceFilename, &ThisClass::SetTraceFilename)
        .Default(std::string("\\SQL.LOG"));
}

void TOdbcTraceProperties::SetEnableTracing(bool value) {
    if (value == enable_tracing_) return;
    ODBCConnection().SetConnectAttribute(SQL_ATTR_TRACE, AsPointer(value ? SQL_OPT_TRACE_ON : SQL_OPT_TRACE_OFF), 0,
                                         "SetODBCEnableTracing");
    enable_tracing_ = value;
}

void TOdbcTraceProperties::SetTraceFilename(const std::string& value) {
    if (value == trace_filename_) return;
    ODBCConnection().SetConnectAttribute(SQL_ATTR_TRACEFILE, TextPointer(value), static_cast<SQLINTEGER>(value.size()),
                                         "SetODBCTraceFilename");
    trace_filename_ = value;
}

bool TOdbcTraceProperties::IsEqualTo(const TOdbcTraceProperties* other) const {
    return !other || (other->enable_tracing_ == enable_tracing_ && other->trace_filename_ == trace_filename_);
}

void TOdbcTraceProperties::Assign(TPersistent* source) {
    const auto* other = As<TOdbcTraceProperties>(source);
    if (!other) return inherited::Assign(source);
    SetTraceFilename(other->trace_filename_);
    SetEnableTracing(other->enable_tracing_);
}

void TOdbcTraceProperties::SetODBCValues() {
    TQXOdbcConnection& connection = ODBCConnection();
    if (!trace_filename_.empty())
        connection.SetConnectAttribute(SQL_ATTR_TRACEFILE, TextPointer(trace_filename_),
                                       static_cast<SQLINTEGER>(trace_filename_.size()), "SetODBCTraceFilename");
    if (enable_tracing_)
        connection.SetConnectAttribute(SQL_ATTR_TRACE, AsPointer(SQL_OPT_TRACE_ON), 0, "SetODBCEnableTracing");
}

void TOdbcTranslateProperties::Publish(Publisher<TOdbcTranslateProperties> published) {
    published.Property("TranslationDLLFilename", &ThisClass::GetTranslationDLLFilename,
                       &ThisClass::SetTranslationDLLFilename);
    published
        .Property("TranslationAttributes", &ThisClass::GetTranslationAttributes, &ThisClass::SetTranslationAttributes)
        .Default(LongWord{0});
}

void TOdbcTranslateProperties::SetTranslationDLLFilename(const std::string& value) {
    if (value == translation_dll_) return;
    ODBCConnection().SetConnectAttribute(SQL_ATTR_TRANSLATE_LIB, TextPointer(value),
                                         static_cast<SQLINTEGER>(value.size()), "SetODBCTranslationDLLFilename");
    translation_dll_ = value;
}

void TOdbcTranslateProperties::SetTranslationAttributes(LongWord value) {
    if (value == translation_attributes_) return;
    ODBCConnection().SetConnectAttribute(SQL_ATTR_TRANSLATE_OPTION, AsPointer(value), 0,
                                         "SetODBCTranslationAttributes");
    translation_attributes_ = value;
}

bool TOdbcTranslateProperties::IsEqualTo(const TOdbcTranslateProperties* other) const {
    return !other ||
           (other->translation_dll_ == translation_dll_ && other->translation_attributes_ == translation_attributes_);
}

void TOdbcTranslateProperties::Assign(TPersistent* source) {
    const auto* other = As<TOdbcTranslateProperties>(source);
    if (!other) return inherited::Assign(source);
    SetTranslationDLLFilename(other->translation_dll_);
    SetTranslationAttributes(other->translation_attributes_);
}

void TOdbcTranslateProperties::SetODBCValues() {
    TQXOdbcConnection& connection = ODBCConnection();
    if (!translation_dll_.empty())
        connection.SetConnectAttribute(SQL_ATTR_TRANSLATE_LIB, TextPointer(translation_dll_),
                                       static_cast<SQLINTEGER>(translation_dll_.size()),
                                       "SetODBCTranslationDLLFilename");
    if (translation_attributes_ != 0)
        connection.SetConnectAttribute(SQL_ATTR_TRANSLATE_OPTION, AsPointer(translation_attributes_), 0,
                                       "SetODBCTranslationAttributes");
}

// The connection.

void TQXOdbcConnection::Publish(Publisher<TQXOdbcConnection> published) {
    published.Property("AccessMode", &ThisClass::GetAccessMode, &ThisClass::SetAccessMode).Default(amReadWrite);
    published.Property("Attributes", &ThisClass::GetAttributes, &ThisClass::SetAttributes).Default(kDefaultAttributes);
    published.Property("ODBCEnvironment", &ThisClass::GetODBCEnvironment, &ThisClass::SetODBCEnvironment);
    published.Property("ConnectionString", &ThisClass::GetStoredConnectionString,
                       &ThisClass::SetStoredConnectionString);
    published.Property("DataSourceCatalog", &ThisClass::GetDataSourceCatalog, &ThisClass::SetDataSourceCatalog);
    published.Property("Username", &ThisClass::GetUsername, &ThisClass::SetUsername);
    published.Property("Password", &ThisClass::GetStoredPassword, &ThisClass::SetStoredPassword);
    published.Property("TimeoutForStatements", &ThisClass::GetTimeoutForStatements, &ThisClass::SetTimeoutForStatements)
        .Default(LongWord{0});
    published.Property("TimeoutForLogin", &ThisClass::GetTimeoutForLogin, &ThisClass::SetTimeoutForLogin)
        .Default(LongWord{30});
    published.Property("CursorOrigin", &ThisClass::GetCursorOrigin, &ThisClass::SetCursorOrigin)
        .Default(coUseODBCCursorsIfNeeded);
    published.Property("NetworkPacketSize", &ThisClass::GetNetworkPacketSize, &ThisClass::SetNetworkPacketSize)
        .Default(LongWord{0});
    published.Property("TransactionIsolation", &ThisClass::GetTransactionIsolation, &ThisClass::SetTransactionIsolation)
        .Default(kDefaultIsolation);
    published.Property("TraceProperties", &ThisClass::GetTraceProperties, &ThisClass::SetTraceProperties);
    published.Property("TranslateProperties", &ThisClass::GetTranslateProperties, &ThisClass::SetTranslateProperties);
}

void TQXOdbcConnection::Create(TComponent* owner) {
    inherited::Create(owner);
    trace_properties_ = New<TOdbcTraceProperties>(this);
    translate_properties_ = New<TOdbcTranslateProperties>(this);
}

std::string TQXOdbcConnection::GetStoredConnectionString() const {
    return QXConnectionStringHasPassword(connection_string_) ? QXOdbcEncipherSecret(connection_string_)
                                                             : connection_string_;
}

void TQXOdbcConnection::SetStoredConnectionString(const std::string& value) {
    SetConnectionString(QXOdbcDecipherSecret(value));
}

void TQXOdbcConnection::SetAccessMode(TAccessMode value) {
    if (value == access_mode_) return;
    CheckIsInactive("AccessMode " + RStrProperty.str());
    access_mode_ = value;
}

TQXOdbcEnvironment* TQXOdbcConnection::GetODBCEnvironment() const {
    return As<TQXOdbcEnvironment>(GetInterfaceConnector().GetInterfaceSourceObject());
}

void TQXOdbcConnection::SetODBCEnvironment(TQXOdbcEnvironment* value) {
    if (value == GetODBCEnvironment()) return;
    CheckIsInactive("ODBCEnvironment " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSourceObject(value);
}

Ref<IUnknown> TQXOdbcConnection::GetODBCEnvironmentIntf() const { return GetInterfaceConnector().GetInterfaceSource(); }

void TQXOdbcConnection::SetODBCEnvironmentIntf(IUnknown* value) {
    if (value == GetODBCEnvironmentIntf().get()) return;
    CheckIsInactive("ODBCEnvironment " + RStrProperty.str());
    GetInterfaceConnector().SetInterfaceSource(value);
}

void TQXOdbcConnection::SetConnectionString(const std::string& value) {
    if (value == connection_string_) return;
    CheckIsInactive("ConnectionString " + RStrProperty.str());
    connection_string_ = value;
}

void TQXOdbcConnection::SetDataSourceCatalog(const std::string& value) {
    if (value == data_source_catalog_) return;
    CheckIsInactive("DataSourceCatalog " + RStrProperty.str());
    data_source_catalog_ = value;
}

void TQXOdbcConnection::SetTimeoutForStatements(LongWord value) {
    if (value == timeout_for_statements_) return;
    CheckIsInactive("TimeoutForStatements " + RStrProperty.str());
    timeout_for_statements_ = value;
}

void TQXOdbcConnection::SetTimeoutForLogin(LongWord value) {
    if (value == timeout_for_login_) return;
    CheckIsInactive("TimeoutForLogin " + RStrProperty.str());
    timeout_for_login_ = value;
}

void TQXOdbcConnection::SetCursorOrigin(TCursorOrigin value) {
    if (value == cursor_origin_) return;
    CheckIsInactive("CursorOrigin " + RStrProperty.str());
    cursor_origin_ = value;
}

LongWord TQXOdbcConnection::GetNetworkPacketSize() const {
    if (!GetActive()) return network_packet_size_;
    SQLUINTEGER size = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(OdbcHandleValue(), SQL_ATTR_PACKET_SIZE, &size, 0, nullptr))) return 0;
    return size;
}

void TQXOdbcConnection::SetNetworkPacketSize(LongWord value) {
    if (value == GetNetworkPacketSize()) return;
    SetODBCNetworkPacketSize(value);
    network_packet_size_ = value;
}

void TQXOdbcConnection::SetTransactionIsolation(TTransactionIsolations value) {
    if (value == transaction_isolation_) return;
    SetODBCTransactionIsolation(value);
    transaction_isolation_ = value;
}

void TQXOdbcConnection::SetAttributes(TOdbcConnectionAttributes value) {
    const auto changes = [&](TOdbcConnectionAttribute member) {
        return value.Contains(member) != attributes_.Contains(member);
    };
    if (changes(caAutoCommitTransactions)) SetODBCAutoCommitTransactions(value.Contains(caAutoCommitTransactions));
    if (changes(caAllowDriverDialogs)) SetODBCAllowDriverDialogs(value.Contains(caAllowDriverDialogs));
    if (changes(caCaseSensitiveCatalogNames))
        SetODBCCaseSensitiveCatalogNames(value.Contains(caCaseSensitiveCatalogNames));
    if (changes(caAsynchronOperations)) CheckIsInactive("caAsynchronOperations Attribute");
    attributes_ = value;
}

void TQXOdbcConnection::SetTraceProperties(TOdbcTraceProperties* value) {
    if (!trace_properties_->IsEqualTo(value)) trace_properties_->Assign(value);
}

void TQXOdbcConnection::SetTranslateProperties(TOdbcTranslateProperties* value) {
    if (!translate_properties_->IsEqualTo(value)) translate_properties_->Assign(value);
}

// Attributes of the open connection.

void TQXOdbcConnection::SetConnectAttribute(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length,
                                            const std::string& name) {
    if (GetActive()) ODBCCheck(SQLSetConnectAttr(OdbcHandleValue(), attribute, value, length), this, name);
}

void TQXOdbcConnection::SetODBCTimeoutForStatements(LongWord value) {
    SetConnectAttribute(SQL_ATTR_CONNECTION_TIMEOUT, AsPointer(value), 0, "SetODBCTimeoutForStatements");
}

void TQXOdbcConnection::SetODBCTimeoutForLogin(LongWord value) {
    SetConnectAttribute(SQL_ATTR_LOGIN_TIMEOUT, AsPointer(value), 0, "SetODBCTimeoutForLogin");
}

void TQXOdbcConnection::SetODBCDataSorceCatalog(const std::string& value) {
    SetConnectAttribute(SQL_ATTR_CURRENT_CATALOG, TextPointer(value), static_cast<SQLINTEGER>(value.size()),
                        "SetODBCDataSorceCatalog");
}

void TQXOdbcConnection::SetODBCAccessMode(TAccessMode value) {
    SetConnectAttribute(SQL_ATTR_ACCESS_MODE, AsPointer(Ord(value)), 0, "SetODBCAccessMode");
}

void TQXOdbcConnection::SetODBCCursorOrigin(TCursorOrigin value) {
    SetConnectAttribute(SQL_ATTR_ODBC_CURSORS, AsPointer(Ord(value)), 0, "SetODBCCursorOrigin");
}

void TQXOdbcConnection::SetODBCAsynchronOperations(bool value) {
    SetConnectAttribute(SQL_ATTR_ASYNC_ENABLE, AsPointer(value), 0, "SetODBCAsynchronOperations");
}

void TQXOdbcConnection::SetODBCAutoCommitTransactions(bool value) {
    SetConnectAttribute(SQL_ATTR_AUTOCOMMIT, AsPointer(value), 0, "SetODBCAutoCommitTransactions");
}

void TQXOdbcConnection::SetODBCAllowDriverDialogs(bool value) {
    SetConnectAttribute(SQL_ATTR_QUIET_MODE, AsPointer(value ? QXMsgBoxParentWnd : 0), 0, "SetODBCAllowDriverDialogs");
}

void TQXOdbcConnection::SetODBCCaseSensitiveCatalogNames(bool value) {
    SetConnectAttribute(SQL_ATTR_METADATA_ID, AsPointer(value ? 0 : 1), 0, "SetODBCCaseSensitiveCatalogNames");
}

void TQXOdbcConnection::SetODBCNetworkPacketSize(LongWord value) {
    try {
        SetConnectAttribute(SQL_ATTR_PACKET_SIZE, AsPointer(value), 0, "SetODBCNetworkPacketSize");
    } catch (const EODBCError&) {
        if (!QXComponentIsLoading(this)) throw;
    }
}

void TQXOdbcConnection::SetODBCTransactionIsolation(TTransactionIsolations value) {
    SetConnectAttribute(SQL_ATTR_TXN_ISOLATION, AsPointer(value.Bits()), 0, "SetODBCTransactionIsolation");
}

// Connecting and disconnecting.

void TQXOdbcConnection::AllocHandle() {
    if (handle_ != 0) return;
    const Ref<IUnknown> environment = GetODBCEnvironmentIntf();
    if (!environment) throw EQXException(Format(RStrMissingPropVal, "ODBCEnvironment"), this, "AllocHandle");
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    QXSetIntfActive(environment, true, "AllocHandle");
    const auto environmentHandle = OdbcHandle(CheckedQuery<IQXGetHandle>(environment, "AllocHandle")->GetHandle());
    const auto environmentType =
        static_cast<SQLSMALLINT>(CheckedQuery<IQXGetHandleType>(environment, "AllocHandle")->GetHandleType());
    SQLHDBC connection = SQL_NULL_HDBC;
    ODBCCheck(SQLAllocHandle(SQL_HANDLE_DBC, environmentHandle, &connection), this, "SQLAllocHandle", environmentType,
              environmentHandle);
    handle_ = HandleValue(connection);

    SetODBCAllowDriverDialogs(attributes_.Contains(caAllowDriverDialogs));
    SetODBCTransactionIsolation(transaction_isolation_);
    if (access_mode_ != amReadWrite) SetODBCAccessMode(access_mode_);
    if (cursor_origin_ != coUseDriverCursors) SetODBCCursorOrigin(cursor_origin_);
    if (timeout_for_statements_ != 0) SetODBCTimeoutForStatements(timeout_for_statements_);
    if (timeout_for_login_ != 0) SetODBCTimeoutForLogin(timeout_for_login_);
    if (!data_source_catalog_.empty()) SetODBCDataSorceCatalog(data_source_catalog_);
    if (network_packet_size_ != 0) SetODBCNetworkPacketSize(network_packet_size_);
    if (attributes_.Contains(caAsynchronOperations)) SetODBCAsynchronOperations(true);
    if (!attributes_.Contains(caAutoCommitTransactions)) SetODBCAutoCommitTransactions(false);
    if (attributes_.Contains(caCaseSensitiveCatalogNames)) SetODBCCaseSensitiveCatalogNames(true);
    trace_properties_->SetODBCValues();

    std::string completed(kCompletedConnectionStringSize, '\0');
    SQLSMALLINT length = 0;
    ODBCCheck(SQLDriverConnect(connection, gDlgParentWnd, AsSqlTextOf(connection_string_),
                               static_cast<SQLSMALLINT>(connection_string_.size()),
                               reinterpret_cast<SQLCHAR*>(completed.data()), kCompletedConnectionStringSize, &length,
                               attributes_.Contains(caAllowDriverDialogs) ? SQL_DRIVER_COMPLETE : SQL_DRIVER_NOPROMPT),
              this, "SQLDriverConnect");
    connected_ = true;
    // A completed string that did not fit would be cut; the given one stays then.
    if (attributes_.Contains(caCompleteConnectionString) && length >= 0 && length < kCompletedConnectionStringSize)
        connection_string_ = completed.substr(0, length);
    translate_properties_->SetODBCValues();
}

void TQXOdbcConnection::ReleaseHandle() {
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    std::exception_ptr first;
    const auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    if (connected_) {
        if (!attributes_.Contains(caAutoCommitTransactions)) attempt([this] { RollbackTransaction(); });
        attempt([this] { ODBCCheck(SQLDisconnect(OdbcHandleValue()), this, "ReleaseHandle"); });
        connected_ = false;
    }
    inherited::ReleaseHandle();
    if (first && !IsDestroying()) std::rethrow_exception(first);
}

TTransactionSupport TQXOdbcConnection::GetTransactionSupport() {
    CheckIsActive("TransactionSupport " + RStrProperty.str());
    SQLUSMALLINT capable = 0;
    ODBCCheck(SQLGetInfo(OdbcHandleValue(), SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr), this,
              "GetTransactionSupport");
    switch (capable) {
        case SQL_TC_NONE: return txnNone;
        case SQL_TC_DML: return txnDMLOnly;
        case SQL_TC_ALL: return txnAll;
        case SQL_TC_DDL_COMMIT: return txnDDLCommit;
        case SQL_TC_DDL_IGNORE: return txnDDLIgnore;
        default: throw EQXException(MsgUnknownValue("SQL_TXN_CAPABLE", capable), this, "GetTransactionSupport");
    }
}

bool TQXOdbcConnection::ConnetionAlive() {
    if (!GetActive()) return false;
    SQLUINTEGER dead = 0;
    ODBCCheck(SQLGetConnectAttr(OdbcHandleValue(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr), this,
              "ConnetionAlive");
    if (dead != SQL_CD_FALSE && dead != SQL_CD_TRUE)
        throw EQXException(MsgUnknownPropVal("ConnetionAlive", static_cast<int>(dead)), this, "ConnetionAlive");
    return dead == SQL_CD_FALSE;
}

void TQXOdbcConnection::ExecuteSQL(const std::string& sql, int* rowsAffected) {
    if (sql.empty()) return;
    const auto statement = New<TQXOdbcStatement>(nullptr);
    statement->SetODBCConnection(this);
    statement->GetSQL().GetSQLText().SetText(sql);
    statement->Execute();
    if (rowsAffected) *rowsAffected = statement->AffectedRecordCount();
}

int TQXOdbcConnection::AskBoolean(int valueId) {
    return Ord(valueId == Ord(bvCanModify) ? QXBoolAskResult(access_mode_ != amReadOnly) : barUnknown);
}

void TQXOdbcConnection::Assign(TPersistent* source) {
    const auto* other = As<TQXOdbcConnection>(source);
    if (!other) return inherited::Assign(source);
    Close();
    if (TQXOdbcEnvironment* environment = other->GetODBCEnvironment()) {
        SetODBCEnvironment(environment);
    } else {
        SetODBCEnvironmentIntf(other->GetODBCEnvironmentIntf());
    }
    SetAccessMode(other->access_mode_);
    SetConnectionString(other->connection_string_);
    SetDataSourceCatalog(other->data_source_catalog_);
    username_ = other->username_;
    password_ = other->password_;
    SetTimeoutForStatements(other->timeout_for_statements_);
    SetTimeoutForLogin(other->timeout_for_login_);
    SetCursorOrigin(other->cursor_origin_);
    SetNetworkPacketSize(other->GetNetworkPacketSize());
    SetTransactionIsolation(other->transaction_isolation_);
    SetTraceProperties(&other->GetTraceProperties());
    SetTranslateProperties(&other->GetTranslateProperties());
    SetAttributes(other->attributes_);
}

void QXExploreODBCConnection(TQXOdbcConnection* connection) {
    if (!connection) return;
    QXExecuteSQL2(connection->GetConnectionString(), connection->GetUsername(), connection->GetPassword(), "",
                  {efShowSchema});
}

}  // namespace qx
