#pragma once

#include "odbc/handle_components.h"

namespace qx {

class TQXOdbcConnection;
class TQXOdbcStatementBase;

enum class TOdbcConnectionAttribute {
    caAllowDriverDialogs,
    caAsynchronOperations,
    caAutoCommitTransactions,
    caCaseSensitiveCatalogNames,
    caCompleteConnectionString
};
using enum TOdbcConnectionAttribute;
using TOdbcConnectionAttributes = Set<TOdbcConnectionAttribute>;

/// Settings of a component that belong to it.
class TOdbcComponentSubProperty : public TPersistent {
    QX_CLASS(TOdbcComponentSubProperty, TPersistent);

public:
    TComponent* GetComponent() const { return component_; }
    /// Throws for an owner of another class.
    TQXOdbcConnection& ODBCConnection() const;
    TQXOdbcStatementBase& ODBCStatement() const;
    TPersistent* GetOwner() const override { return component_; }

protected:
    virtual void Create(TComponent* component) { component_ = component; }

private:
    Weak<TComponent> component_;
};

/// Driver manager tracing, applied while the connection is open.
class TOdbcTraceProperties : public TOdbcComponentSubProperty {
    QX_CLASS(TOdbcTraceProperties, TOdbcComponentSubProperty);

public:
    bool GetEnableTracing() const { return enable_tracing_; }
    void SetEnableTracing(bool value);
    std::string GetTraceFilename() const { return trace_filename_; }
    void SetTraceFilename(const std::string& value);
    bool IsEqualTo(const TOdbcTraceProperties* other) const;
    void Assign(TPersistent* source) override;
    void SetODBCValues();

    static void Publish(Publisher<TOdbcTraceProperties> published);

private:
    bool enable_tracing_ = false;
    std::string trace_filename_ = "\\SQL.LOG";
};

/// Character translation, applied while the connection is open.
class TOdbcTranslateProperties : public TOdbcComponentSubProperty {
    QX_CLASS(TOdbcTranslateProperties, TOdbcComponentSubProperty);

public:
    std::string GetTranslationDLLFilename() const { return translation_dll_; }
    void SetTranslationDLLFilename(const std::string& value);
    LongWord GetTranslationAttributes() const { return translation_attributes_; }
    void SetTranslationAttributes(LongWord value);
    bool IsEqualTo(const TOdbcTranslateProperties* other) const;
    void Assign(TPersistent* source) override;
    void SetODBCValues();

    static void Publish(Publisher<TOdbcTranslateProperties> published);

private:
    std::string translation_dll_;
    LongWord translation_attributes_ = 0;
};

/// Texts that hold a secret as form files and storages keep them: enciphered with the machine key. A text stored
/// before in the clear still reads as it is.
std::string QXOdbcEncipherSecret(const std::string& text);
std::string QXOdbcDecipherSecret(const std::string& stored);
/// Whether a connection string names a password.
bool QXConnectionStringHasPassword(const std::string& connectionString);

/// A connection to an ODBC data source, on the handle of an environment.
class TQXOdbcConnection : public Implements<TQXOdbcTransactionComponent, IQXExecuteSQL, IQXAskBoolean> {
    QX_CLASS(TQXOdbcConnection, TQXOdbcTransactionComponent);

public:
    static constexpr TOdbcConnectionAttributes kDefaultAttributes = {caAutoCommitTransactions};
    static constexpr TTransactionIsolations kDefaultIsolation = {tiReadCommitted};

    int GetHandleType() const override { return SQL_HANDLE_DBC; }
    SQLHDBC OdbcHandleValue() const { return OdbcHandle(handle_); }

    TAccessMode GetAccessMode() const { return access_mode_; }
    void SetAccessMode(TAccessMode value);
    TOdbcConnectionAttributes GetAttributes() const { return attributes_; }
    void SetAttributes(TOdbcConnectionAttributes value);
    TQXOdbcEnvironment* GetODBCEnvironment() const;
    void SetODBCEnvironment(TQXOdbcEnvironment* value);
    Ref<IUnknown> GetODBCEnvironmentIntf() const;
    void SetODBCEnvironmentIntf(IUnknown* value);
    std::string GetConnectionString() const { return connection_string_; }
    void SetConnectionString(const std::string& value);
    std::string GetDataSourceCatalog() const { return data_source_catalog_; }
    void SetDataSourceCatalog(const std::string& value);
    /// These two never reach the driver.
    std::string GetUsername() const { return username_; }
    void SetUsername(const std::string& value) { username_ = value; }
    std::string GetPassword() const { return password_; }
    void SetPassword(const std::string& value) { password_ = value; }
    LongWord GetTimeoutForStatements() const { return timeout_for_statements_; }
    void SetTimeoutForStatements(LongWord value);
    LongWord GetTimeoutForLogin() const { return timeout_for_login_; }
    void SetTimeoutForLogin(LongWord value);
    TCursorOrigin GetCursorOrigin() const { return cursor_origin_; }
    void SetCursorOrigin(TCursorOrigin value);
    /// The driver's while open, 0 when it cannot tell.
    LongWord GetNetworkPacketSize() const;
    void SetNetworkPacketSize(LongWord value);
    TTransactionIsolations GetTransactionIsolation() const { return transaction_isolation_; }
    void SetTransactionIsolation(TTransactionIsolations value);
    TOdbcTraceProperties& GetTraceProperties() const { return *trace_properties_; }
    void SetTraceProperties(TOdbcTraceProperties* value);
    TOdbcTranslateProperties& GetTranslateProperties() const { return *translate_properties_; }
    void SetTranslateProperties(TOdbcTranslateProperties* value);

    TTransactionSupport GetTransactionSupport() override;
    bool ConnetionAlive();
    /// Nothing for an empty text; `rowsAffected` is -1 when the driver cannot tell.
    void ExecuteSQL(const std::string& sql, int* rowsAffected = nullptr) override;
    /// Knows `bvCanModify`.
    int AskBoolean(int valueId) override;
    void Assign(TPersistent* source) override;

    // Attribute steps; each acts only while the connection is active.
    void SetODBCTimeoutForStatements(LongWord value);
    void SetODBCTimeoutForLogin(LongWord value);
    void SetODBCDataSorceCatalog(const std::string& value);
    void SetODBCAccessMode(TAccessMode value);
    void SetODBCCursorOrigin(TCursorOrigin value);
    void SetODBCAsynchronOperations(bool value);
    void SetODBCAutoCommitTransactions(bool value);
    void SetODBCAllowDriverDialogs(bool value);
    void SetODBCCaseSensitiveCatalogNames(bool value);
    void SetODBCNetworkPacketSize(LongWord value);
    void SetODBCTransactionIsolation(TTransactionIsolations value);
    void SetConnectAttribute(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length, const std::string& name);

    static void Publish(Publisher<TQXOdbcConnection> published);

protected:
    void Create(TComponent* owner) override;
    void AllocHandle() override;
    /// Rolls back without auto-commit, disconnects and frees the handle, whatever fails; then passes the first
    /// failure on.
    void ReleaseHandle() override;

private:
    std::string GetStoredPassword() const { return QXOdbcEncipherSecret(password_); }
    void SetStoredPassword(const std::string& value) { password_ = QXOdbcDecipherSecret(value); }
    std::string GetStoredConnectionString() const;
    void SetStoredConnectionString(const std::string& value);

    TAccessMode access_mode_ = amReadWrite;
    TOdbcConnectionAttributes attributes_ = kDefaultAttributes;
    std::string connection_string_;
    std::string data_source_catalog_;
    std::string username_;
    std::string password_;
    LongWord timeout_for_statements_ = 0;
    LongWord timeout_for_login_ = 30;
    TCursorOrigin cursor_origin_ = coUseODBCCursorsIfNeeded;
    LongWord network_packet_size_ = 0;
    TTransactionIsolations transaction_isolation_ = kDefaultIsolation;
    Owned<TOdbcTraceProperties> trace_properties_;
    Owned<TOdbcTranslateProperties> translate_properties_;
    bool connected_ = false;
};

/// Opens the SQL tool on the connection.
void QXExploreODBCConnection(TQXOdbcConnection* connection);

}  // namespace qx
