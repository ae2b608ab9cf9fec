#pragma once

#include <string>

#include "comdataset/com_link_component.h"
#include "dao/dao_engines.h"

namespace qx {

class TQXDaoEngine;
class TQXDaoWorkspace;

using TEngineNotifyEvent = Event<void(TQXDaoEngine& sender)>;

/// The base of the components that hold a DAO object: the version they belong to, and the object's properties.
class TQXDaoObject : public TCOMLinkComponent {
    QX_CLASS(TQXDaoObject, TCOMLinkComponent);

public:
    /// The Properties of the held object; null when there is none.
    virtual Ref<dao::Properties> GetCOMProperties() = 0;
    virtual TDaoLibrary GetDaoLibrary() const { return dao_library_; }
    /// Moves the component to the list of the other version.
    virtual void SetDaoLibrary(TDaoLibrary value);
    virtual bool IsValidCOMProperty(const std::string& name);
    std::string GetAbout() const override;

    /// The shared engine of the version if it has been made; this never makes one.
    Ref<dao::DBEngine> COMEngine() const { return SharedEngine(GetDaoLibrary()); }
    /// The held object as a DAO object; null when nothing is held.
    Ref<dao::DaoObject> COMDaoObj() const;

    static void Publish(Publisher<TQXDaoObject> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;

    /// The version field itself, for a descendant whose `GetDaoLibrary` answers another's.
    TDaoLibrary OwnDaoLibrary() const { return dao_library_; }

private:
    TDaoLibrary dao_library_ = dlDAO35;
};

/// The face of the engine that its version's components share. It is open while that engine exists; closing it
/// closes every workspace and database of the version. Its settings go to an engine that the version makes anew.
class TQXDaoEngine : public TQXDaoObject {
    QX_CLASS(TQXDaoEngine, TQXDaoObject);

public:
    Ref<IUnknown> COMObject() const override { return COMEngine(); }
    bool COMObjDefined() const override { return COMEngine() != nullptr; }
    Ref<dao::Properties> GetCOMProperties() override;

    /// Gives a newly made engine these settings; each that the engine refuses is skipped.
    void SetupCOMEngineProperties();
    Ref<dao::Workspaces> COMWorkspaces();
    Ref<dao::Errors> COMErrors();

    // These four cannot change while the engine exists. The password is enciphered in form files.
    const std::string& GetDefaultUser() const { return default_user_; }
    void SetDefaultUser(const std::string& value);
    std::string GetDefaultPassword() const;
    void SetDefaultPassword(const std::string& value);
    const std::string& GetSystemDB() const { return system_db_; }
    void SetSystemDB(const std::string& value);
    /// The live engine's while there is one.
    std::string GetIniPath() const;
    void SetIniPath(const std::string& value);
    std::int16_t GetDefaultODBCLoginTimeout() const { return default_odbc_login_timeout_; }
    void SetDefaultODBCLoginTimeout(std::int16_t value);
    TWorkspaceTypes GetDefaultWorkspaceType() const { return default_workspace_type_; }
    void SetDefaultWorkspaceType(TWorkspaceTypes value);
    /// The plain password, whatever is being done with the component.
    const std::string& PlainDefaultPassword() const { return default_password_; }

    void Assign(TPersistent* source) override;

    // Database files. These open the engine first, as nothing can be done to a file without it.
    void CompactDatabase(const std::string& srcName, const std::string& dstName, TQXDaoDBSortLocale sortLocale,
                         TQXDaoDBCharCodePage charCodePage, const std::string& password, TQXDaoDBEncryption encryption,
                         TQXDaoDBVersion version);
    void RepairDatabase(const std::string& name);
    /// The caller owns the new database.
    Ref<dao::Database> CreateDatabase(const std::string& name, TQXDaoDBSortLocale sortLocale,
                                      TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                      TQXDaoDBEncryption encryption, TQXDaoDBVersion version);

    // The engine's members. Without an engine they answer nothing and call nothing.
    void Idle(const Variant& action);
    void RegisterDatabase(const std::string& dsn, const std::string& driver, bool silent,
                          const std::string& attributes);
    Ref<dao::Workspace> _30_CreateWorkspace(const std::string& name, const std::string& userName,
                                            const std::string& password);
    Ref<dao::Database> OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                                    const Variant& connect);
    void FreeLocks();
    void BeginTrans();
    void CommitTrans(int option);
    void Rollback();
    void SetDefaultWorkspace(const std::string& name, const std::string& password);
    void SetDataAccessOption(std::int16_t option, const Variant& value);
    int ISAMStats(int statNum, const Variant& reset);
    Ref<dao::Workspace> CreateWorkspace(const std::string& name, const std::string& userName,
                                        const std::string& password, const Variant& useType);
    Ref<dao::Connection> OpenConnection(const std::string& name, const Variant& options, const Variant& readOnly,
                                        const Variant& connect);
    void SetOption(int option, const Variant& value);

    TEngineNotifyEvent BeforeOpen;
    TEngineNotifyEvent AfterOpen;
    TEngineNotifyEvent BeforeClose;
    TEngineNotifyEvent AfterClose;

    static void Publish(Publisher<TQXDaoEngine> published);

protected:
    void Create(TComponent* owner) override;
    void CreateCOMObject() override;
    void ReleaseCOMObject() override;
    void InternalClose() override;
    bool CloseOnDestroy() const override { return false; }
    void DoBeforeOpen() override { BeforeOpen(*this); }
    void DoAfterOpen() override { AfterOpen(*this); }
    void DoBeforeClose() override { BeforeClose(*this); }
    void DoAfterClose() override { AfterClose(*this); }

private:
    void CheckSettingCanChange(const std::string& name);
    /// Opens the engine, or throws an EQXDBError named `routine` when it stays closed.
    void OpenForFiles(std::string_view routine);

    std::string default_user_;
    std::string default_password_;
    std::string system_db_;
    std::string ini_path_;
    std::int16_t default_odbc_login_timeout_ = 20;
    TWorkspaceTypes default_workspace_type_ = wtUseJet;
};

/// The first engine component of the version; null when there is none.
TQXDaoEngine* FirstEngineComponent(TDaoLibrary daoLibrary);

/// A secret as a form file holds it: enciphered with the machine key, behind a mark that tells it from a plain text
/// that an earlier form file may hold.
std::string EncipherForForm(const std::string& plain, const TObject* raisor);
std::string DecipherFromForm(const std::string& stored, const TObject* raisor);

}  // namespace qx
