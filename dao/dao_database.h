#pragma once

#include <string>

#include "comdataset/com_dataset.h"
#include "dao/dao_workspace.h"

namespace qx {

class TQXDaoBaseDataset;

/// The prompt mode of an ODBC open; its ordinal is the engine's value.
enum class TODBCOptions : std::uint8_t { ooDriverComplete, ooDriverNoPrompt, ooDriverPrompt, ooDriverCompleteRequired };
using enum TODBCOptions;

using TDataBaseNotifyEvent = Event<void(TQXDaoDataBase& sender)>;
using TDAORecordsetOperationProc = Event<void(TQXDaoBaseDataset& sender)>;

/// One open database: a file of the engine's or an ODBC data source, in the workspace of `DAOWorkspace` or else in
/// the engine's first one. DAO datasets attach to it; it closes them when it closes and lets them go when it is freed.
class TQXDaoDataBase : public TQXDaoObject {
    QX_CLASS(TQXDaoDataBase, TQXDaoObject);

public:
    Ref<dao::Properties> GetCOMProperties() override;
    /// The workspace component's when there is one.
    TDaoLibrary GetDaoLibrary() const override;
    void SetDaoLibrary(TDaoLibrary value) override;
    void Assign(TPersistent* source) override;

    /// Opens the workspace component first; without one, the engine's first workspace.
    Ref<dao::Workspace> COMWorkspace();
    TWorkspaceTypes WorkspaceType() const;
    Ref<dao::Database> COMDatabase() const;
    TQXObjectList& RecordsetList() const { return *recordset_list_; }
    int GetRecordsetCount() const;
    /// Throws EQXDBError unless the workspace is of the required type; never while a form file is read.
    void CheckWorkspaceType(TWorkspaceTypes required, const std::string& what);
    /// Opens every attached dataset. Failures are shown until the user asks for silence, which the answer tells.
    bool OpenAllRecordSets(bool suppressMessages, const TOpenRSDecideFunc& decide);
    void DoOnAllRecordsets(const TDAORecordsetOperationProc& proc);

    // Settings, which cannot change while the database is open, but for the time limit.
    std::int16_t GetQueryTimeout() const { return query_timeout_; }
    void SetQueryTimeout(std::int16_t value);
    const std::string& GetDatabaseFile() const { return database_file_; }
    void SetDatabaseFile(const std::string& value);
    const std::string& GetODBCDataSourceName() const { return odbc_data_source_name_; }
    void SetODBCDataSourceName(const std::string& value);
    TQXDaoWorkspace* GetDAOWorkspace() const { return dao_workspace_; }
    void SetDAOWorkspace(TQXDaoWorkspace* value);
    bool GetReadOnly() const { return read_only_; }
    void SetReadOnly(bool value);
    bool GetJetExclusive() const { return jet_exclusive_; }
    void SetJetExclusive(bool value);
    TODBCOptions GetODBCOptions() const { return odbc_options_; }
    void SetODBCOptions(TODBCOptions value);
    /// These two are enciphered in form files.
    std::string GetJetConnectParams() const;
    /// Strips ";" and blanks at the end.
    void SetJetConnectParams(const std::string& value);
    std::string GetODBCConnectParams() const;
    void SetODBCConnectParams(const std::string& value);
    /// The text after "pwd=" in the Jet parameters, to their end.
    std::string GetJetDBPassword() const;
    void SetJetDBPassword(const std::string& value);
    /// Empty while closed.
    std::string GetJetVersion() const;

    // The database's members. While it is closed they answer nothing and call nothing, except those that change the
    // database (`Execute`, `ExecuteSQL`, `NewPassword`, `DeleteQueryDef`, `ChangeDesignMasterID`), which open it
    // first so that no change is dropped unseen.
    Ref<dao::Connection> ODBCConnection();
    int CollatingOrder();
    bool TransactionsSupported();
    bool Updatable();
    int RecordsAffected();
    Ref<dao::TableDefs> TableDefs();
    Ref<dao::QueryDefs> QueryDefs();
    Ref<dao::Relations> Relations();
    Ref<dao::Containers> Containers();
    Ref<dao::Recordsets> Recordsets();
    std::string ReplicaID();
    /// Answers "(No Master ID Defined)" instead of failing.
    std::string GetDesignMasterID();
    /// Does nothing; `ChangeDesignMasterID` changes it.
    void SetDesignMasterID(const std::string&) {}
    void ChangeDesignMasterID(const std::string& value);
    void COMClose();
    void Execute(const std::string& query, LongWord options);
    Ref<dao::Recordset> _30_OpenRecordset(const std::string& name, const Variant& type, const Variant& options);
    Ref<dao::Recordset> OpenRecordset(const std::string& name, const Variant& type, const Variant& options,
                                      const Variant& lockEdit);
    Ref<dao::Property> CreateProperty(const Variant& name, const Variant& type, const Variant& value,
                                      const Variant& ddl);
    Ref<dao::Relation> CreateRelation(const Variant& name, const Variant& table, const Variant& foreignTable,
                                      const Variant& attributes);
    Ref<dao::TableDef> CreateTableDef(const Variant& name, const Variant& attributes, const Variant& sourceTableName,
                                      const Variant& connect);
    Ref<dao::QueryDef> CreateQueryDef(const Variant& name, const Variant& sqlText);
    Ref<dao::Recordset> CreateDynaset(const std::string& name, const Variant& options, const Variant& inconsistent);
    Ref<dao::Recordset> CreateSnapshot(const std::string& source, const Variant& options);
    void DeleteQueryDef(const std::string& name);
    int ExecuteSQL(const std::string& sql);
    Ref<dao::Recordset> ListFields(const std::string& name);
    Ref<dao::Recordset> ListTables();
    Ref<dao::QueryDef> OpenQueryDef(const std::string& name);
    Ref<dao::Recordset> OpenTable(const std::string& name, const Variant& options);
    void Synchronize(const std::string& dbPathName, const Variant& exchangeType);
    void MakeReplica(const std::string& pathName, const std::string& description, const Variant& options);
    void NewPassword(const std::string& oldPassword, const std::string& newPassword);
    void PopulatePartial(const std::string& dbPathName);
    void BeginTrans();
    void CommitTrans(int options);
    void Rollback();
    bool InTransaction() const { return transaction_level_ > 0; }
    /// Throws when the database holds no such definition.
    Ref<dao::TableDef> FindTableDef(const std::string& name);
    Ref<dao::QueryDef> FindQueryDef(const std::string& name);

    TDataBaseNotifyEvent BeforeOpen;
    TDataBaseNotifyEvent AfterOpen;
    TDataBaseNotifyEvent BeforeClose;
    TDataBaseNotifyEvent AfterClose;
    TDAORecordsetOperationProc AttachedRecordsetLoaded;
    TDAORecordsetOperationProc BeforeAttachedRecordsetOpen;
    TDAORecordsetOperationProc AfterAttachedRecordsetOpen;
    TDAORecordsetOperationProc BeforeAttachedRecordsetClose;
    TDAORecordsetOperationProc AfterAttachedRecordsetClose;

    static void Publish(Publisher<TQXDaoDataBase> published);

protected:
    friend class TQXDaoWorkspace;

    void Create(TComponent* owner) override;
    void Destroy() override;
    void CreateCOMObject() override;
    void InternalClose() override;
    void DoBeforeOpen() override { BeforeOpen(*this); }
    void DoAfterOpen() override { AfterOpen(*this); }
    void DoBeforeClose() override { BeforeClose(*this); }
    void DoAfterClose() override { AfterClose(*this); }
    /// The workspace ended every transaction when it closed.
    void EndTransactions() { transaction_level_ = 0; }

private:
    void CheckSettingCanChange(const std::string& name);
    /// Runs a member of the open database under the wrappers' guard.
    template <class Result, class Body>
    Result Member(std::string_view routine, Result fallback, Body&& body);
    template <class Body>
    void Member(std::string_view routine, Body&& body);
    /// The same after the check of the workspace type.
    template <class Result, class Body>
    Result Member(std::string_view routine, const TWorkspaceRequirement& required, Result fallback, Body&& body);
    /// Opens the database, or throws an EQXDBError named `routine` when it stays closed.
    void OpenToChange(std::string_view routine);

    std::string database_file_;
    TQXDaoWorkspace* dao_workspace_ = nullptr;
    bool read_only_ = false;
    bool jet_exclusive_ = false;
    TODBCOptions odbc_options_ = ooDriverComplete;
    std::string jet_connect_params_;
    std::string odbc_connect_params_;
    Owned<TQXObjectList> recordset_list_;
    std::string odbc_data_source_name_;
    std::int16_t query_timeout_ = 30;
    int transaction_level_ = 0;
};

}  // namespace qx
