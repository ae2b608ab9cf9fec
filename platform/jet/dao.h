#pragma once

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"
#include "platform/jet/dao_fields.h"
#include "platform/rtl/types.h"

// The DAO interfaces. The engine is created by class id (dao_ids.h); every other object is reached from it.
//
// A call that fails throws EOleException and leaves its description in the engine's Errors. An optional argument that
// is left out is `Missing()`. An object that has been closed throws from every member but Close.

namespace qx::dao {

struct Connection;
struct Database;
struct QueryDef;
struct Recordset;
struct Users;
struct Workspace;

inline Variant Missing() { return Variant::Missing(); }

struct Error : virtual IUnknown {
    static constexpr TGUID IID = "{D4D6A880-FEDF-42F5-BE51-94BEF9642433}"_guid;

    virtual std::string GetSource() = 0;
    virtual std::string GetDescription() = 0;
};

struct Index : virtual DaoObject {
    static constexpr TGUID IID = IID__Index;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual bool GetPrimary() = 0;
    virtual void SetPrimary(bool value) = 0;
    virtual bool GetUnique() = 0;
    virtual void SetUnique(bool value) = 0;
    /// The field names, each after the sign of its direction: "+A;-B".
    virtual std::string GetFields() = 0;
    virtual void SetFields(const std::string& value) = 0;
};

struct Indexes : DynaCollection<Index> {
    static constexpr TGUID IID = "{FFA0E914-AAFE-4638-ADAF-CF6C39E90F8D}"_guid;
};

struct TableDef : virtual DaoObject {
    static constexpr TGUID IID = IID__TableDef;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual int GetAttributes() = 0;
    virtual Ref<Fields> GetFields() = 0;
    virtual Ref<Indexes> GetIndexes() = 0;
    virtual Ref<Field> CreateField(const Variant& name = Missing(), const Variant& type = Missing(),
                                   const Variant& size = Missing()) = 0;
    virtual Ref<Index> CreateIndex(const Variant& name = Missing()) = 0;
};

/// Rows of the foreign table refer to rows of the table.
struct Relation : virtual DaoObject {
    static constexpr TGUID IID = IID__Relation;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual std::string GetTable() = 0;
    virtual void SetTable(const std::string& value) = 0;
    virtual std::string GetForeignTable() = 0;
    virtual void SetForeignTable(const std::string& value) = 0;
    virtual int GetAttributes() = 0;
    virtual void SetAttributes(int value) = 0;
    virtual Ref<Fields> GetFields() = 0;
    virtual Ref<Field> CreateField(const Variant& name = Missing()) = 0;
};

/// Names one kind of the objects that a database stores.
struct Container : virtual DaoObject {
    static constexpr TGUID IID = "{F629BCD7-6573-460F-B454-C7DE268FD4A6}"_guid;

    virtual std::string GetName() = 0;
};

struct Parameter : virtual DaoObject {
    static constexpr TGUID IID = "{655F01D3-46D2-4B6D-B281-359D189E8C46}"_guid;

    virtual std::string GetName() = 0;
    /// dbText for a parameter that the query does not declare; such a one takes values of any type.
    virtual std::int16_t GetType() = 0;
    virtual std::int16_t GetDirection() = 0;
    /// Empty while the parameter is unset.
    virtual Variant GetValue() = 0;
    /// A value that is refused leaves the parameter unset.
    virtual void SetValue(const Variant& value) = 0;
};

struct Parameters : Collection<Parameter> {
    static constexpr TGUID IID = "{98B264A9-5006-4ABC-8C20-D20AE0221257}"_guid;
};

/// A stored query stays the same object, with its parameter values, for as long as its database is open.
struct QueryDef : virtual DaoObject {
    static constexpr TGUID IID = IID__QueryDef;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual std::string GetSQL() = 0;
    virtual void SetSQL(const std::string& value) = 0;
    virtual Ref<Parameters> GetParameters() = 0;
    virtual Ref<Recordset> OpenRecordset(const Variant& type = Missing(), const Variant& options = Missing(),
                                         const Variant& lockEdit = Missing()) = 0;
    virtual void Execute(const Variant& options = Missing()) = 0;
    virtual int GetRecordsAffected() = 0;
};

/// Its IDispatch knows "Seek", with the arguments "Comparison" and "Key1" to "Key13".
struct Recordset : virtual DaoObject, virtual IDispatch {
    static constexpr TGUID IID = "{C70462F5-2FAA-48FC-A2E5-9316E3F1CC8F}"_guid;

    virtual std::string GetName() = 0;
    /// dbOpenTable to dbOpenDynamic.
    virtual std::int16_t GetType() = 0;
    virtual Ref<Database> GetParent() = 0;
    virtual Ref<Fields> GetFields() = 0;
    virtual Variant GetCollect(const Variant& item) = 0;
    virtual void SetCollect(const Variant& item, const Variant& value) = 0;
    /// Reads up to `numRows` rows and moves past them. The answer is an array of fields, each an array of rows.
    virtual Variant GetRows(const Variant& numRows = Missing()) = 0;
    virtual void Close() = 0;

    // Position. BOF and EOF are both true exactly when there are no rows. Every move discards a pending edit.
    virtual bool GetBOF() = 0;
    virtual bool GetEOF() = 0;
    virtual int GetRecordCount() = 0;
    virtual bool GetBookmarkable() = 0;
    /// Four bytes; also the property "Bookmark". A refused one leaves the cursor where it is.
    virtual Variant GetBookmark() = 0;
    virtual void SetBookmark(const Variant& value) = 0;
    /// The bookmark of the row that was last added or changed; also the property "LastModified".
    virtual Variant GetLastModified() = 0;
    /// Counted from 0; -1 without a current row.
    virtual int GetAbsolutePosition() = 0;
    virtual void SetAbsolutePosition(int value) = 0;
    /// 100 * position / count. Writing selects the last row that reads at most the value.
    virtual float GetPercentPosition() = 0;
    virtual void SetPercentPosition(float value) = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast(int options = 0) = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual void Move(int rows, const Variant& startBookmark = Missing()) = 0;

    // Searching, in Jet workspaces. A search without a match leaves the cursor where it is.
    virtual bool GetNoMatch() = 0;
    virtual void FindFirst(const std::string& criteria) = 0;
    virtual void FindLast(const std::string& criteria) = 0;
    virtual void FindNext(const std::string& criteria) = 0;
    virtual void FindPrevious(const std::string& criteria) = 0;
    virtual Ref<Indexes> GetIndexes() = 0;
    virtual std::string GetIndex() = 0;
    /// Moves to the first row of the new order; "" is the order in which the rows were added.
    virtual void SetIndex(const std::string& value) = 0;
    /// "=", ">=", ">", "<=" or "<", with values for the leading fields of the current index.
    virtual void Seek(const std::string& comparison, std::span<const Variant> keys) = 0;

    // Editing. An Update that fails leaves the edit pending.
    virtual bool GetUpdatable() = 0;
    virtual std::int16_t GetEditMode() = 0;
    virtual void Edit() = 0;
    virtual void AddNew() = 0;
    virtual void Update(int updateType = dbUpdateRegular, bool force = false) = 0;
    virtual void CancelUpdate(int updateType = dbUpdateRegular) = 0;
    virtual void Delete() = 0;
    virtual bool GetLockEdits() = 0;
    virtual void SetLockEdits(bool value) = 0;
    virtual bool GetTransactions() = 0;
    virtual std::string GetValidationRule() = 0;
    virtual std::string GetValidationText() = 0;

    // The source.
    virtual Variant GetDateCreated() = 0;
    virtual Variant GetLastUpdated() = 0;
    virtual bool GetRestartable() = 0;
    /// `newQueryDef` holds a QueryDef as varUnknown.
    virtual void Requery(const Variant& newQueryDef = Missing()) = 0;
    virtual Ref<QueryDef> CopyQueryDef() = 0;
    /// Another cursor over the same rows, with the same bookmarks.
    virtual Ref<Recordset> Clone() = 0;
    virtual Ref<Recordset> OpenRecordset(const Variant& type = Missing(), const Variant& options = Missing()) = 0;
    virtual int GetCacheSize() = 0;
    virtual void SetCacheSize(int value) = 0;
    virtual void FillCache(const Variant& rows = Missing(), const Variant& startBookmark = Missing()) = 0;

    // ODBC workspaces. Statements run to their end before a call returns.
    virtual Ref<Connection> GetConnection() = 0;
    virtual void SetConnection(Connection* value) = 0;
    /// 0: the rows are held on the client, and no statement stays open for them.
    virtual THandle GethStmt() = 0;
    virtual int GetODBCFetchCount() = 0;
    virtual int GetODBCFetchDelay() = 0;
    virtual bool GetStillExecuting() = 0;
    virtual void Cancel() = 0;
    virtual bool NextRecordset() = 0;
    virtual int GetUpdateOptions() = 0;
    virtual void SetUpdateOptions(int value) = 0;
    virtual int GetBatchSize() = 0;
    virtual void SetBatchSize(int value) = 0;
    virtual int GetBatchCollisionCount() = 0;
    /// An array of the bookmarks of the rows that the last batch update could not write.
    virtual Variant GetBatchCollisions() = 0;
    virtual std::int16_t GetRecordStatus() = 0;

    // The members of earlier versions.
    virtual Ref<Recordset> ListFields() = 0;
    virtual Ref<Recordset> ListIndexes() = 0;
    Ref<Recordset> CreateDynaset(const Variant& options = Missing(), const Variant& /*inconsistent*/ = Missing()) {
        return OpenRecordset(dbOpenDynaset, options);
    }
    Ref<Recordset> CreateSnapshot(const Variant& options = Missing()) { return OpenRecordset(dbOpenSnapshot, options); }
    void _30_MoveLast() { MoveLast(); }
    void _30_Update() { Update(); }
    void _30_CancelUpdate() { CancelUpdate(); }
};

struct TableDefs : DynaCollection<TableDef> {
    static constexpr TGUID IID = "{8384D191-40B3-4491-A676-DF7850B3E240}"_guid;
};

struct QueryDefs : DynaCollection<QueryDef> {
    static constexpr TGUID IID = "{9A6DB2E4-3E38-43F5-B3DC-750562A069A3}"_guid;
};

struct Relations : DynaCollection<Relation> {
    static constexpr TGUID IID = "{ECB2976A-4A3E-4C43-9E66-160C0A150B7C}"_guid;
};

struct Containers : Collection<Container> {
    static constexpr TGUID IID = "{0B65661E-660B-4234-ACBD-4161EA50DA3E}"_guid;
};

struct Recordsets : Collection<Recordset> {
    static constexpr TGUID IID = "{FE19A214-772C-4249-A14F-26E98C2DB383}"_guid;
};

/// Closes with its last reference; each of its open recordsets holds one.
struct Database : virtual DaoObject {
    static constexpr TGUID IID = DaoGuid(0x71);

    virtual std::string GetName() = 0;
    /// The completed connection string in an ODBC workspace; empty in a Jet workspace.
    virtual std::string GetConnect() = 0;
    virtual std::string GetVersion() = 0;
    virtual int GetCollatingOrder() = 0;
    virtual bool GetTransactions() = 0;
    virtual bool GetUpdatable() = 0;
    virtual std::int16_t GetQueryTimeout() = 0;
    virtual void SetQueryTimeout(std::int16_t value) = 0;
    virtual Ref<Connection> GetConnection() = 0;
    virtual void NewPassword(const std::string& oldPassword, const std::string& newPassword) = 0;
    virtual void Close() = 0;

    /// `name` is a table, a stored query or a SELECT statement.
    virtual Ref<Recordset> OpenRecordset(const std::string& name, const Variant& type = Missing(),
                                         const Variant& options = Missing(), const Variant& lockEdit = Missing()) = 0;
    virtual Ref<Recordsets> GetRecordsets() = 0;
    /// Runs a statement or a stored query, wholly or not at all.
    virtual void Execute(const std::string& query, const Variant& options = Missing()) = 0;
    virtual int GetRecordsAffected() = 0;

    // These act on the whole workspace.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans(int options = 0) = 0;
    virtual void Rollback() = 0;

    virtual Ref<TableDefs> GetTableDefs() = 0;
    virtual Ref<QueryDefs> GetQueryDefs() = 0;
    virtual Ref<Relations> GetRelations() = 0;
    virtual Ref<Containers> GetContainers() = 0;
    virtual Ref<TableDef> CreateTableDef(const Variant& name = Missing(), const Variant& attributes = Missing(),
                                         const Variant& sourceTableName = Missing(),
                                         const Variant& connect = Missing()) = 0;
    /// A query with a name is stored at once; one without is temporary.
    virtual Ref<QueryDef> CreateQueryDef(const Variant& name = Missing(), const Variant& sqlText = Missing()) = 0;
    virtual Ref<Relation> CreateRelation(const Variant& name = Missing(), const Variant& table = Missing(),
                                         const Variant& foreignTable = Missing(),
                                         const Variant& attributes = Missing()) = 0;
    virtual Ref<Property> CreateProperty(const Variant& name = Missing(), const Variant& type = Missing(),
                                         const Variant& value = Missing(), const Variant& ddl = Missing()) = 0;

    // Replication: all of these throw.
    virtual std::string GetReplicaID() = 0;
    virtual std::string GetDesignMasterID() = 0;
    virtual void SetDesignMasterID(const std::string& value) = 0;
    virtual void Synchronize(const std::string& dbPathName, const Variant& exchangeType = Missing()) = 0;
    virtual void MakeReplica(const std::string& pathName, const std::string& description,
                             const Variant& options = Missing()) = 0;
    virtual void PopulatePartial(const std::string& dbPathName) = 0;

    // The members of earlier versions.
    virtual Ref<Recordset> ListFields(const std::string& name) = 0;
    virtual Ref<Recordset> ListTables() = 0;
    Ref<Recordset> _30_OpenRecordset(const std::string& name, const Variant& type = Missing(),
                                     const Variant& options = Missing()) {
        return OpenRecordset(name, type, options);
    }
    Ref<Recordset> OpenTable(const std::string& name, const Variant& options = Missing()) {
        return OpenRecordset(name, dbOpenTable, options);
    }
    Ref<Recordset> CreateDynaset(const std::string& name, const Variant& options = Missing(),
                                 const Variant& /*inconsistent*/ = Missing()) {
        return OpenRecordset(name, dbOpenDynaset, options);
    }
    Ref<Recordset> CreateSnapshot(const std::string& source, const Variant& options = Missing()) {
        return OpenRecordset(source, dbOpenSnapshot, options);
    }
    Ref<QueryDef> OpenQueryDef(const std::string& name) { return GetQueryDefs()->GetItem(name); }
    void DeleteQueryDef(const std::string& name) { GetQueryDefs()->Delete(name); }
    int ExecuteSQL(const std::string& sql) {
        Execute(sql);
        return GetRecordsAffected();
    }
};

/// The other face of a database of an ODBC workspace.
struct Connection : virtual DaoObject {
    static constexpr TGUID IID = "{D77AE15D-E0B8-4D03-A782-74D32897EBD4}"_guid;

    virtual std::string GetName() = 0;
    virtual std::string GetConnect() = 0;
    virtual void Close() = 0;
};

struct User : virtual DaoObject {
    static constexpr TGUID IID = IID__User;

    virtual std::string GetName() = 0;
    // The setters work until the user is appended.
    virtual void SetName(const std::string& value) = 0;
    virtual void SetPID(const std::string& value) = 0;
    virtual void SetPassword(const std::string& value) = 0;
    virtual void NewPassword(const std::string& oldPassword, const std::string& newPassword) = 0;
};

struct Users : DynaCollection<User> {
    static constexpr TGUID IID = "{4E6AFB51-2069-4B49-B60B-BFF296795DC1}"_guid;
};

struct Group : virtual DaoObject {
    static constexpr TGUID IID = IID__Group;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetPID(const std::string& value) = 0;
    /// Append and Delete change only who is a member; the user is found by name.
    virtual Ref<Users> GetUsers() = 0;
};

struct Groups : DynaCollection<Group> {
    static constexpr TGUID IID = "{129FBDA5-E029-46DD-9003-4391C87357A6}"_guid;
};

struct Databases : Collection<Database> {
    static constexpr TGUID IID = "{24E77607-DC79-414C-8472-5DAE50052FC2}"_guid;
};

struct Connections : Collection<Connection> {
    static constexpr TGUID IID = "{9C7CEFAA-6435-4E2F-95F1-BF43A7BB5AF6}"_guid;
};

/// What the engine does on its default workspace, and a workspace on itself.
struct DatabaseOpener : virtual DaoObject {
    /// Jet: `name` is a file, `options` true for exclusive use, `connect` may hold ";pwd=...".
    /// ODBC: `name` is a data source, `options` the prompt mode (nobody is ever asked), `connect` "ODBC;DSN=...;...".
    virtual Ref<Database> OpenDatabase(const std::string& name, const Variant& options = Missing(),
                                       const Variant& readOnly = Missing(), const Variant& connect = Missing()) = 0;
    /// `locale` is like ";LANGID=0x409;CP=1252;COUNTRY=0;pwd=...". Refuses a file that exists.
    virtual Ref<Database> CreateDatabase(const std::string& name, const std::string& locale,
                                         const Variant& options = Missing()) = 0;
    virtual Ref<Connection> OpenConnection(const std::string& name, const Variant& options = Missing(),
                                           const Variant& readOnly = Missing(), const Variant& connect = Missing()) = 0;

    // Transactions nest, and span all databases of the workspace.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans(int options = 0) = 0;
    virtual void Rollback() = 0;
};

struct Workspace : DatabaseOpener {
    static constexpr TGUID IID = "{A8FFCCF4-1A58-45AD-B4A3-1CEA3CC9635D}"_guid;

    virtual std::string GetName() = 0;
    /// dbUseJet or dbUseODBC.
    virtual int GetType() = 0;
    virtual std::string GetUserName() = 0;
    virtual Ref<Databases> GetDatabases() = 0;
    /// Rolls back what is pending, closes the databases, and leaves the engine's Workspaces.
    virtual void Close() = 0;

    // Jet workspaces.
    virtual std::int16_t GetIsolateODBCTrans() = 0;
    virtual void SetIsolateODBCTrans(std::int16_t value) = 0;
    virtual Ref<Users> GetUsers() = 0;
    virtual Ref<Groups> GetGroups() = 0;
    virtual Ref<User> CreateUser(const Variant& name = Missing(), const Variant& pid = Missing(),
                                 const Variant& password = Missing()) = 0;
    virtual Ref<Group> CreateGroup(const Variant& name = Missing(), const Variant& pid = Missing()) = 0;

    // ODBC workspaces.
    virtual int GetLoginTimeout() = 0;
    virtual void SetLoginTimeout(int value) = 0;
    virtual int GetDefaultCursorDriver() = 0;
    virtual void SetDefaultCursorDriver(int value) = 0;
    virtual Ref<Connections> GetConnections() = 0;
    /// 0 in a Jet workspace.
    virtual THandle GethEnv() = 0;
};

struct Workspaces : DynaCollection<Workspace> {
    static constexpr TGUID IID = "{4FD753EB-A991-4BED-AA81-6670FFB25938}"_guid;
};

struct Errors : Collection<Error> {
    static constexpr TGUID IID = "{A9B603FD-27DD-464B-93F6-2DD8841BEF88}"_guid;
};

/// `_DBEngine`. Its settings take effect when they are first needed.
struct DBEngine : DatabaseOpener {
    static constexpr TGUID IID = IID__DBEngine;

    virtual std::string GetVersion() = 0;
    virtual std::string GetIniPath() = 0;
    virtual void SetIniPath(const std::string& value) = 0;
    virtual void SetDefaultUser(const std::string& value) = 0;
    virtual void SetDefaultPassword(const std::string& value) = 0;
    /// The workgroup file. One that does not exist yet is made by the first change to users or groups.
    virtual std::string GetSystemDB() = 0;
    virtual void SetSystemDB(const std::string& value) = 0;
    virtual std::int16_t GetLoginTimeout() = 0;
    virtual void SetLoginTimeout(std::int16_t value) = 0;
    virtual int GetDefaultType() = 0;
    virtual void SetDefaultType(int value) = 0;

    /// Item 0 is the default workspace, which always exists.
    virtual Ref<Workspaces> GetWorkspaces() = 0;
    /// Describes the last failure.
    virtual Ref<Errors> GetErrors() = 0;
    virtual Ref<Workspace> CreateWorkspace(const std::string& name, const std::string& userName,
                                           const std::string& password, const Variant& useType = Missing()) = 0;

    /// Refuses a target that exists. The source's password is taken from `srcLocale`, or else from `dstLocale`.
    virtual void CompactDatabase(const std::string& srcName, const std::string& dstName,
                                 const Variant& dstLocale = Missing(), const Variant& options = Missing(),
                                 const Variant& srcLocale = Missing()) = 0;
    virtual void RepairDatabase(const std::string& name) = 0;
    /// Writes an ODBC data source of the user; `attributes` are "key=value" items between carriage returns.
    virtual void RegisterDatabase(const std::string& dsn, const std::string& driver, bool silent,
                                  const std::string& attributes) = 0;

    // Tuning. No locks are held between calls, and nothing waits to be written, so there is never idle work to do.
    virtual void Idle(const Variant& action = Missing()) = 0;
    virtual void SetOption(int option, const Variant& value) = 0;
    virtual int ISAMStats(int statNum, const Variant& reset = Missing()) = 0;

    // The members of earlier versions.
    virtual void SetDataAccessOption(std::int16_t option, const Variant& value) = 0;
    Ref<Workspace> _30_CreateWorkspace(const std::string& name, const std::string& userName,
                                       const std::string& password) {
        return CreateWorkspace(name, userName, password, dbUseJet);
    }
    void SetDefaultWorkspace(const std::string& name, const std::string& password) {
        SetDefaultUser(name);
        SetDefaultPassword(password);
    }
    void FreeLocks() { Idle(); }
};

}  // namespace qx::dao
