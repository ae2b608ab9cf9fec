#pragma once

#include <string>

#include "dao/dao_object.h"

namespace qx {

class TQXDaoDataBase;

/// The engine's cursor driver for an ODBC workspace.
enum class TODBCCursorTypes : std::uint8_t {
    ctUseDefaultCursor,
    ctUseODBCCursor,
    ctUseServerCursor,
    ctUseClientBatchCursor,
    ctUseNoCursor
};
using enum TODBCCursorTypes;

inline constexpr EnumArray<ctUseNoCursor, int> CODBCCursorTypes{{-1, 1, 2, 3, 4}};

using TWorkspaceNotifyEvent = Event<void(TQXDaoWorkspace& sender)>;
using TOpenDBDecideFunc = Event<bool(TQXDaoDataBase& database)>;
using TOpenWSDecideFunc = Event<bool(TQXDaoWorkspace& workspace)>;

/// One user's workspace in the engine, of the engine's own files or of ODBC data sources. Database components attach
/// to it; it closes them when it closes and lets them go when it is freed. Its DAO name is the component's `Name`.
class TQXDaoWorkspace : public TQXDaoObject {
    QX_CLASS(TQXDaoWorkspace, TQXDaoObject);

public:
    Ref<dao::Properties> GetCOMProperties() override;
    void SetDaoLibrary(TDaoLibrary value) override;
    void SetName(const std::string& value) override;
    /// Closes this one, copies the settings, and opens it when the source is open.
    void Assign(TPersistent* source) override;

    Ref<dao::Workspace> COMWorkspace() const;
    void COMClose();
    /// Throws EQXDBError unless the workspace is of the required type; never while a form file is read.
    void CheckWorkspaceType(TWorkspaceTypes required, const std::string& what);
    TQXObjectList& DatabaseList() const { return *database_list_; }
    int GetDatabaseCount() const;
    int OpenWorkspaceCount() const;
    /// Opens every attached database, and with `openRecordsets` their datasets. Failures are shown until the user
    /// asks for silence, which the answer tells.
    bool OpenAllDatabases(bool suppressMessages, bool openRecordsets, const TOpenDBDecideFunc& decide);
    /// Counts only what began through this component; closing the workspace ends every level.
    bool InTransaction() const { return transaction_level_ > 0; }

    // Settings. The password is plain in memory and enciphered in form files.
    const std::string& GetUserName() const { return user_name_; }
    void SetUserName(const std::string& value);
    std::string GetPassword() const;
    void SetPassword(const std::string& value);
    const std::string& PlainPassword() const { return password_; }
    /// Jet workspaces only.
    bool GetIsolateODBCTrans() const { return isolate_odbc_trans_; }
    void SetIsolateODBCTrans(bool value);
    TWorkspaceTypes GetWorkspaceType() const { return workspace_type_; }
    /// Takes the change back when a dataset of the workspace cannot live with it.
    void SetWorkspaceType(TWorkspaceTypes value);
    /// ODBC workspaces only, as is the cursor type.
    int GetODBCLoginTimeout() const { return odbc_login_timeout_; }
    void SetODBCLoginTimeout(int value);
    TODBCCursorTypes GetODBCCursorType() const { return odbc_cursor_type_; }
    void SetODBCCursorType(TODBCCursorTypes value);
    /// Empty without an engine.
    std::string GetDAOVersion() const;

    // The workspace's members. While it is closed they answer nothing and call nothing, except `CreateDatabase`, which
    // opens it first.
    Ref<dao::Databases> Databases();
    Ref<dao::Users> Users();
    Ref<dao::Groups> Groups();
    THandle hEnv();
    Ref<dao::Connections> ODBCConnections();
    void BeginTrans();
    void CommitTrans(int option);
    void Rollback();
    Ref<dao::Database> OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                                    const Variant& connect);
    Ref<dao::Database> CreateDatabase(const std::string& name, TQXDaoDBSortLocale sortLocale,
                                      TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                      TQXDaoDBEncryption encryption, TQXDaoDBVersion version);
    /// These two answer a detached object, which the caller appends.
    Ref<dao::User> CreateUser(const Variant& name, const Variant& pid, const Variant& password);
    Ref<dao::Group> CreateGroup(const Variant& name, const Variant& pid);
    Ref<dao::Connection> OpenConnection(const std::string& name, const Variant& options, const Variant& readOnly,
                                        const Variant& connect);

    TWorkspaceNotifyEvent BeforeOpen;
    TWorkspaceNotifyEvent AfterOpen;
    TWorkspaceNotifyEvent BeforeClose;
    TWorkspaceNotifyEvent AfterClose;

    static void Publish(Publisher<TQXDaoWorkspace> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void CreateCOMObject() override;
    void InternalClose() override;
    void DoBeforeOpen() override { BeforeOpen(*this); }
    void DoAfterOpen() override { AfterOpen(*this); }
    void DoBeforeClose() override { BeforeClose(*this); }
    void DoAfterClose() override { AfterClose(*this); }

private:
    void TakeDefaults();
    /// Runs a member of the open workspace under the wrappers' guard; while it is closed, answers `fallback`.
    template <class Result, class Body>
    Result Member(std::string_view routine, Result fallback, Body&& body);
    /// The same after the check of the workspace type.
    template <class Result, class Body>
    Result Member(std::string_view routine, const TWorkspaceRequirement& required, Result fallback, Body&& body);
    void ValidateDatasets();

    Owned<TQXObjectList> database_list_;
    std::string user_name_;
    std::string password_;
    bool isolate_odbc_trans_ = false;
    TWorkspaceTypes workspace_type_ = wtUseJet;
    int odbc_login_timeout_ = 20;
    TODBCCursorTypes odbc_cursor_type_ = ctUseDefaultCursor;
    int transaction_level_ = 0;
};

}  // namespace qx
