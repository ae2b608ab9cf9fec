#include "odbc/handle_components.h"

#include "foundation/errors/messages.h"
#include "foundation/system/environment.h"
#include "foundation/text/words.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidFormatParams = "Invalid number of format parameters";
constexpr ResourceString RStrCommitOnLostConnection =
    "The connection to the data source was lost, and with it the transaction: nothing was committed.";

/// A driver that cannot tell answers false.
bool IsConnectionDead(SQLHDBC connection) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

}  // namespace

std::string TOdbcHandleAllocComponent::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

void TOdbcHandleAllocComponent::Destroy() {
    TryFinally([this] { inherited::Destroy(); }, [this] { TOdbcHandleAllocComponent::ReleaseHandle(); });
}

void TOdbcHandleAllocComponent::ReleaseHandle() {
    if (handle_ == 0) return;
    SQLFreeHandle(static_cast<SQLSMALLINT>(GetHandleType()), OdbcHandleValue());
    handle_ = 0;
}

void TQXOdbcTransactionComponent::BeginTransaction() {
    CheckIsActive("BeginTransaction " + RStrMethod.str());
    ++transaction_level_;
}

void TQXOdbcTransactionComponent::CommitTransaction() { EndTransaction(SQL_COMMIT, "CommitTransaction"); }

void TQXOdbcTransactionComponent::RollbackTransaction() { EndTransaction(SQL_ROLLBACK, "RollbackTransaction"); }

void TQXOdbcTransactionComponent::EndTransaction(SQLSMALLINT completion, const std::string& name) {
    CheckIsActive(name + " " + RStrMethod.str());
    // Some drivers answer a commit with success once they have seen the connection drop, and commit nothing.
    if (completion == SQL_COMMIT && GetHandleType() == SQL_HANDLE_DBC && IsConnectionDead(OdbcHandleValue()))
        throw EODBCError(RStrCommitOnLostConnection, this, name);
    ODBCCheck(SQLEndTran(static_cast<SQLSMALLINT>(GetHandleType()), OdbcHandleValue(), completion), this, name);
    --transaction_level_;
}

void TQXOdbcEnvironment::Publish(Publisher<TQXOdbcEnvironment> published) {
    published.Property("ODBCVersion", &ThisClass::GetODBCVersion, &ThisClass::SetODBCVersion).Default(odbc3x);
    published.Property("ConnectionPooling", &ThisClass::GetConnectionPooling, &ThisClass::SetConnectionPooling)
        .Default(cpOff);
    published
        .Property("ConnectionPoolSelectStrategy", &ThisClass::GetConnectionPoolSelectStrategy,
                  &ThisClass::SetConnectionPoolSelectStrategy)
        .Default(ssExactMatch);
}

void TQXOdbcEnvironment::SetODBCVersion(TODBCVersion value) {
    if (value == odbc_version_) return;
    CheckIsInactive("ODBCVersion " + RStrProperty.str());
    odbc_version_ = value;
}

void TQXOdbcEnvironment::SetConnectionPooling(TConnectionPooling value) {
    if (value == connection_pooling_) return;
    CheckIsInactive("ConnectionPooling " + RStrProperty.str());
    connection_pooling_ = value;
}

void TQXOdbcEnvironment::SetConnectionPoolSelectStrategy(TConnectionPoolSelectStrategy value) {
    if (value == select_strategy_) return;
    SetODBCConnectionPoolSelectStrategy(value);
    select_strategy_ = value;
}

void TQXOdbcEnvironment::SetODBCODBCVersion() {
    if (!GetActive()) return;
    const SQLLEN version = odbc_version_ == odbc2x ? SQL_OV_ODBC2 : SQL_OV_ODBC3;
    ODBCCheck(SQLSetEnvAttr(OdbcHandleValue(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(version), 0), this,
              "SetODBCODBCVersion");
}

void TQXOdbcEnvironment::SetODBCConnectionPoolSelectStrategy(TConnectionPoolSelectStrategy value) {
    if (!GetActive()) return;
    ODBCCheck(SQLSetEnvAttr(OdbcHandleValue(), SQL_ATTR_CP_MATCH, reinterpret_cast<SQLPOINTER>(SQLLEN{Ord(value)}), 0),
              this, "SetODBCConnectionPoolSelectStrategy");
}

void TQXOdbcEnvironment::AllocHandle() {
    if (handle_ != 0) return;
    if (connection_pooling_ != cpOff) {
        ODBCCheck(SQLSetEnvAttr(SQL_NULL_HENV, SQL_ATTR_CONNECTION_POOLING,
                                reinterpret_cast<SQLPOINTER>(SQLLEN{Ord(connection_pooling_)}), 0),
                  this, "SetODBCConnectionPooling");
    }
    SQLHENV environment = SQL_NULL_HENV;
    ODBCCheck(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment), this, "SQLAllocHandle", SQL_HANDLE_ENV,
              SQL_NULL_HANDLE);
    handle_ = HandleValue(environment);
    SetODBCODBCVersion();
    SetODBCConnectionPoolSelectStrategy(select_strategy_);
}

void TQXOdbcEnvironment::Assign(TPersistent* source) {
    const auto* other = As<TQXOdbcEnvironment>(source);
    if (!other) return inherited::Assign(source);
    Close();
    SetODBCVersion(other->odbc_version_);
    SetConnectionPooling(other->connection_pooling_);
    SetConnectionPoolSelectStrategy(other->select_strategy_);
}

void ODBCEnumDSN(TQXOdbcEnvironment* environment, TDSNKind kind, const TQXDSNCallback& callback,
                 const std::string& format) {
    if (!environment || !callback || format.empty()) return;
    const bool wasActive = environment->GetActive();
    environment->Open();
    TryFinally(
        [&] {
            if (kind != dsnUser && kind != dsnSystem)
                throw EQXException(MsgUnknownValue("TDSNKind", Ord(kind)), nullptr, "ODBCEnumDSN");
            SQLUSMALLINT direction = kind == dsnUser ? SQL_FETCH_FIRST_USER : SQL_FETCH_FIRST_SYSTEM;
            std::string name, description;
            const auto environmentHandle = static_cast<SQLHENV>(environment->OdbcHandleValue());
            for (; ODBCFetchDSN(environmentHandle, direction, name, description); direction = SQL_FETCH_NEXT) {
                switch (QXTokenCount(format, "%s", "", false, false)) {
                    case 1: callback(Format(format, name)); break;
                    case 2: callback(Format(format, name, description)); break;
                    default: throw EQXException(RStrInvalidFormatParams, nullptr, "ODBCEnumDSN");
                }
            }
        },
        [&] {
            if (!wasActive) environment->Close();
        });
}

void ODBCEnumUserDSN(TQXOdbcEnvironment* environment, const TQXDSNCallback& callback, const std::string& format) {
    ODBCEnumDSN(environment, dsnUser, callback, format);
}

void ODBCEnumSystemDSN(TQXOdbcEnvironment* environment, const TQXDSNCallback& callback, const std::string& format) {
    ODBCEnumDSN(environment, dsnSystem, callback, format);
}

}  // namespace qx
