#pragma once

#include "platform/jet/internal/objects/database.h"

namespace qx::jet {

class Workgroup;
struct OdbcSession;

/// What an engine shares with its workspaces, which may outlive it.
struct EngineSettings {
    /// The workgroup that `systemDb` names now.
    std::shared_ptr<Workgroup> CurrentWorkgroup();

    /// Of the files that it makes unless told otherwise.
    std::string fileVersion;
    std::string defaultUser = "Admin";
    std::string defaultPassword;
    std::string systemDb;
    int defaultType = dbUseJet;
    int loginTimeout = 20;
    std::shared_ptr<Workgroup> workgroup;
};

class TWorkspace : public Implements<TObject, Workspace, DaoObject> {
    QX_CLASS(TWorkspace, TObject);

public:
    bool IsOpen() const { return settings_ != nullptr; }
    /// Fixes user and type. The default workspace does this at its first use, from the engine's settings.
    void LogIn(const std::string& user, const std::string& password, int type);
    /// The one connection of this workspace to the file; with two, a transaction would block itself.
    std::shared_ptr<Store> Connect(const std::string& path);
    const std::shared_ptr<Transactions>& GetTransactionState() const { return transactions_; }

    Ref<Properties> GetProperties() override;
    std::string GetName() override { return name_; }
    int GetType() override { return type_ != 0 && IsOpen() ? type_ : Settings().defaultType; }
    std::string GetUserName() override { return type_ != 0 && IsOpen() ? user_ : Settings().defaultUser; }
    Ref<Databases> GetDatabases() override;
    void Close() override;

    Ref<Database> OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                               const Variant& connect) override;
    Ref<Database> CreateDatabase(const std::string& name, const std::string& locale, const Variant& options) override;
    Ref<Connection> OpenConnection(const std::string& name, const Variant& options, const Variant& readOnly,
                                   const Variant& connect) override;
    void BeginTrans() override { Started().transactions_->Begin(); }
    void CommitTrans(int) override { Started().transactions_->Commit(); }
    void Rollback() override { Started().transactions_->Rollback(); }

    std::int16_t GetIsolateODBCTrans() override { return OfType(dbUseJet).isolate_odbc_trans_; }
    void SetIsolateODBCTrans(std::int16_t value) override { OfType(dbUseJet).isolate_odbc_trans_ = value; }
    Ref<Users> GetUsers() override;
    Ref<Groups> GetGroups() override;
    Ref<User> CreateUser(const Variant& name, const Variant& pid, const Variant& password) override;
    Ref<Group> CreateGroup(const Variant& name, const Variant& pid) override;

    int GetLoginTimeout() override { return OfType(dbUseODBC).login_timeout_; }
    void SetLoginTimeout(int value) override;
    int GetDefaultCursorDriver() override { return OfType(dbUseODBC).cursor_driver_; }
    void SetDefaultCursorDriver(int value) override;
    Ref<Connections> GetConnections() override;
    THandle GethEnv() override;

protected:
    void Create(std::shared_ptr<EngineSettings> settings, std::string name);
    void Destroy() override;

private:
    EngineSettings& Settings() const;
    TWorkspace& Started();
    TWorkspace& OfType(int type);
    Ref<Database> Keep(const Ref<TDatabase>& database);
    void RollBackAll();

    std::shared_ptr<EngineSettings> settings_;
    std::string name_;
    std::string user_;
    int type_ = 0;
    std::shared_ptr<Transactions> transactions_ = std::make_shared<Transactions>();
    std::vector<Weak<TDatabase>> databases_;

    std::shared_ptr<Workgroup> workgroup_;
    std::vector<std::weak_ptr<Store>> stores_;
    std::int16_t isolate_odbc_trans_ = 0;

    std::shared_ptr<OdbcSession> odbc_;
    int login_timeout_ = 0;
    int cursor_driver_ = dbUseDefaultCursor;
};

/// An engine that calls itself `version`, and makes files of `fileVersion`.
Ref<DBEngine> NewEngine(const char* version, const char* fileVersion);

}  // namespace qx::jet
