#pragma once

#include "platform/jet/internal/objects/properties.h"
#include "platform/jet/internal/objects/query_def.h"

namespace qx::jet {

class Schema;
class TRecordset;
class TWorkspace;

/// What a recordset is opened from.
struct RecordSource {
    std::string name;
    /// Empty for the table `name`.
    std::string sql;
    ParameterValues arguments;
    int type = 0;  // 0 for the best that the source allows.
    int options = 0;
    int lockType = 0;
};

/// What the databases of both kinds of workspace share. The members that need a Jet file fail here.
class TDatabase : public Implements<TObject, Database, DaoObject> {
    QX_CLASS(TDatabase, TObject);

public:
    bool IsOpen() const { return workspace_ != nullptr; }
    void CheckOpen() const;

    Ref<Recordset> Open(RecordSource source);
    /// A recordset of this database over rows that are already open.
    Ref<Recordset> Adopt(RecordSource source, std::shared_ptr<Cursor> cursor);
    /// Settles the source's type.
    virtual std::shared_ptr<Cursor> OpenCursor(RecordSource& source) = 0;
    virtual int Run(const std::string& sql, const ParameterValues& arguments, int options) = 0;
    /// Fails for a statement that is known to be faulty.
    virtual ParameterValues ParametersOf(const std::string& sql) = 0;
    virtual std::vector<StoredQuery> StoredQueries() = 0;
    /// Removes the query of that name, unless the name is empty, and stores the new one, unless it is null.
    virtual void ReplaceQuery(const std::string& name, const StoredQuery* query) = 0;

    virtual Store& GetStore() { Fail(kWrongKindOfObject); }
    std::shared_ptr<const Catalog> GetCatalog() { return GetStore().GetCatalog(); }
    void ChangeSchema(const std::function<void(Schema&)>& steps);
    Ref<Recordset> ListColumns(const std::vector<Column>& columns);
    Ref<Recordset> Listing(std::vector<Column> columns, std::vector<Values> rows);

    Ref<Properties> GetProperties() override { return CommonProperties(); }
    std::string GetName() override { return Checked(name_); }
    bool GetUpdatable() override { return Checked(!read_only_); }
    std::int16_t GetQueryTimeout() override { return Checked(query_timeout_); }
    void SetQueryTimeout(std::int16_t value) override;
    int GetCollatingOrder() override { return ReadSetting(GetStore().Db(), "language").AsInteger(); }
    Ref<Connection> GetConnection() override { Fail(kWrongKindOfObject); }
    void NewPassword(const std::string& oldPassword, const std::string& newPassword) override;
    void Close() override;

    Ref<Recordset> OpenRecordset(const std::string& name, const Variant& type, const Variant& options,
                                 const Variant& lockEdit) override;
    Ref<Recordsets> GetRecordsets() override;
    void Execute(const std::string& query, const Variant& options) override;
    int GetRecordsAffected() override { return Checked(records_affected_); }
    void BeginTrans() override;
    void CommitTrans(int options) override;
    void Rollback() override;

    Ref<TableDefs> GetTableDefs() override;
    Ref<QueryDefs> GetQueryDefs() override;
    Ref<Relations> GetRelations() override;
    Ref<Containers> GetContainers() override;
    Ref<TableDef> CreateTableDef(const Variant& name, const Variant& attributes, const Variant& sourceTableName,
                                 const Variant& connect) override;
    Ref<QueryDef> CreateQueryDef(const Variant& name, const Variant& sqlText) override;
    Ref<Relation> CreateRelation(const Variant& name, const Variant& table, const Variant& foreignTable,
                                 const Variant& attributes) override;
    Ref<Property> CreateProperty(const Variant& name, const Variant& type, const Variant& value,
                                 const Variant& ddl) override;
    Ref<Recordset> ListFields(const std::string& name) override;
    Ref<Recordset> ListTables() override;

    std::string GetReplicaID() override { FailReplication(); }
    std::string GetDesignMasterID() override { FailReplication(); }
    void SetDesignMasterID(const std::string&) override { FailReplication(); }
    void Synchronize(const std::string&, const Variant&) override { FailReplication(); }
    void MakeReplica(const std::string&, const std::string&, const Variant&) override { FailReplication(); }
    void PopulatePartial(const std::string&) override { FailReplication(); }

protected:
    TDatabase();
    void Create(TWorkspace& workspace, std::string name, bool readOnly);
    /// Lets go of the file or the server.
    virtual void Disconnect() = 0;

    void CheckWritable();
    PropertyList<Database> CommonProperties();
    /// The statement of the stored query, if there is one of that name.
    std::optional<std::string> StoredSql(const std::string& name);
    /// Whether a text that names no stored query names a table.
    virtual bool NamesTable(const std::string& text) = 0;

    template <class T>
    T Checked(T value) const {
        CheckOpen();
        return value;
    }

    bool read_only_ = false;

private:
    [[noreturn]] static void FailReplication() { Fail(kNotSupported, "Replication"); }
    std::vector<Ref<QueryDef>> QueryObjects();

    Ref<TWorkspace> workspace_;
    std::string name_;
    std::int16_t query_timeout_ = 60;
    int records_affected_ = 0;
    std::vector<Weak<TRecordset>> recordsets_;
    std::vector<Ref<TQueryDef>> queries_;
};

/// Opens a file through the workspace's connection to it.
Ref<TDatabase> OpenJetDatabase(TWorkspace& workspace, const std::string& name, bool exclusive, bool readOnly,
                               const std::string& password);

}  // namespace qx::jet
