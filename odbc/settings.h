/*
 * Holds the settings of a connection, a statement and a recordset as objects of their own, which
 * are filled from a component or a value storage and written back to either. Assign and AssignTo
 * are thin entries to the object-based pair AssignFromObj and AssignToObj, while LoadData and
 * StoreData make the same exchange with a storage. The recordset class extends the statement
 * class, so one object of it holds both sets of values.
 */
#pragma once

#include "odbc/recordset_base.h"

namespace qx {

/// The persistent configuration of a connection, apart from the component. Only values that differ from the
/// defaults are stored; the others are deleted from the storage.
class TQXOdbcConnectProperties
    : public Implements<TQXInterfacedPersistent, IQXGetName, IQXAssignFromObj, IQXAssignToObj, IQXLoadStoreData> {
    QX_CLASS(TQXOdbcConnectProperties, TQXInterfacedPersistent);

public:
    /// The data source that the connection string names.
    std::string GetName() const override;
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override;
    // Both calls forward to the object-based methods, so a change of the copy rules belongs there
    // and reaches either entry.
    void Assign(TPersistent* source) override { AssignFromObj(source); }
    void AssignTo(TPersistent& dest) override { AssignToObj(&dest); }
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    // The initial values are those of a new object before anything is assigned or loaded.
    // Attributes and TransactionIsolation take theirs from constants of the connection class, so
    // the two places cannot drift apart.
    TAccessMode AccessMode = amReadWrite;
    TOdbcConnectionAttributes Attributes = TQXOdbcConnection::kDefaultAttributes;
    std::string Username;
    std::string Password;
    std::string ConnectionString;
    LongWord TimeoutForStatements = 0;
    LongWord TimeoutForLogin = 30;
    TCursorOrigin CursorOrigin = coUseODBCCursorsIfNeeded;
    TTransactionIsolations TransactionIsolation = TQXOdbcConnection::kDefaultIsolation;

    static void Publish(Publisher<TQXOdbcConnectProperties> published);

protected:
    void Create(bool refLifeTime = false);
    void Create(TPersistent* source, bool refLifeTime);
    void Create(IQXValueStorage* storage, bool refLifeTime);
    void SetDefaultValues();
};

/// The persistent configuration of a statement; the SQL text only when it is made to include it.
class TQXOdbcStatementProperties
    : public Implements<TQXInterfacedPersistent, IQXAssignFromObj, IQXAssignToObj, IQXLoadStoreData> {
    QX_CLASS(TQXOdbcStatementProperties, TQXInterfacedPersistent);

public:
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override;
    void Assign(TPersistent* source) override { AssignFromObj(source); }
    void AssignTo(TPersistent& dest) override { AssignToObj(&dest); }
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;
    // Tells whether the SQL text belongs to this configuration. The flag starts as false and has
    // no public setter.
    bool IncludesSQL() const { return include_sql_; }

    // The getter hands out the group that this object owns. The setter copies into that group
    // instead of keeping the pointer, so the caller goes on owning its argument.
    TStmtTimeoutProperties& GetTimeoutProperties() const { return *timeout_; }
    void SetTimeoutProperties(TStmtTimeoutProperties* value) { timeout_->Assign(value); }
    TStmtAsyncOperationProperties& GetAsyncOperationProperties() const { return *async_; }
    void SetAsyncOperationProperties(TStmtAsyncOperationProperties* value) { async_->Assign(value); }
    TStmtCatalogNameCaseProperties& GetCatalogNameCaseProperties() const { return *catalog_case_; }
    void SetCatalogNameCaseProperties(TStmtCatalogNameCaseProperties* value) { catalog_case_->Assign(value); }

    std::string SQL;
    bool ReExecuteAfterSQLChange = false;
    bool UseSQLEscapeSequences = true;
    int TimedReExecutionDelay = TQXSqlStatementBase::kDefaultReExecutionDelay;

    static void Publish(Publisher<TQXOdbcStatementProperties> published);

protected:
    virtual void Create(bool includeSQL, bool refLifeTime);
    void Create(TPersistent* source, bool includeSQL, bool refLifeTime);
    void Create(IQXValueStorage* storage, bool includeSQL, bool refLifeTime);
    void Destroy() override;
    virtual void SetDefaultValues();

private:
    bool include_sql_ = false;
    // A group that finds no ODBC statement as its component answers with its own value, even while
    // its flag says to follow the connection.
    Owned<TStmtTimeoutProperties> timeout_;
    Owned<TStmtAsyncOperationProperties> async_;
    Owned<TStmtCatalogNameCaseProperties> catalog_case_;
};

/// The same for a recordset.
class TQXOdbcRecordsetProperties : public TQXOdbcStatementProperties {
    QX_CLASS(TQXOdbcRecordsetProperties, TQXOdbcStatementProperties);

public:
    // Assign and AssignTo are not repeated in this class: the inherited ones call these virtual
    // methods and so reach the overrides.
    void AssignFromObj(TObject* source) override;
    void AssignToObj(TObject* dest) override;
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    TQXRecordsetAttributes Attributes = TQXOdbcRecordsetBase::kDefaultAttributes;
    TUpdateStrategy UpdateStrategy = usMinimalLock;
    TPositionedUpdateSimulation PositionedUpdateSimulation = pusAllowNonUniqueUpdate;
    TCursorSensitivity CursorSensitivity = csUnspecified;
    TQXCursorType CursorType = ctKeyset;
    LongWord KeysetSize = 0;
    LongWord MaxRecordsReturned = 0;
    LongWord MaxFieldDataSize = 0;
    TQXCompressionType BlobCompressionType = ctMaximum;
    TRecordCountStrategies RecordCountStrategies = TQXOdbcRecordsetBase::kDefaultCountStrategies;

    static void Publish(Publisher<TQXOdbcRecordsetProperties> published);

protected:
    // Virtual in the statement class, so a call through the base type reaches the recordset's
    // version.
    void SetDefaultValues() override;
};

}  // namespace qx
