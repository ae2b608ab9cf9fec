/*
 * Implements the root engine object, which hands out workspaces and forwards database calls to a
 * default one. Settings live in one shared block that is passed to each workspace made here, and
 * the setters write to that block. The default workspace is made on first need and made again once
 * it has been closed; appended workspaces are kept in a separate list. Errors are reported from
 * the last recorded failure, provided that it came after this engine was made.
 */
#include "platform/jet/internal/objects/workspace.h"
#include "platform/jet/internal/odbc/data_source.h"
#include "platform/jet/internal/store/files.h"

namespace qx::jet {
namespace {

constexpr char kDefaultWorkspaceName[] = "#Default Workspace#";

// Copies one record of a failure, so the object still reads the same after a later failure has
// replaced the list it came from.
class TError : public Implements<TObject, Error> {
    QX_CLASS(TError, TObject);

public:
    std::string GetSource() override { return record_.source; }
    std::string GetDescription() override { return record_.description; }

protected:
    void Create(const ErrorRecord& record) { record_ = record; }

private:
    ErrorRecord record_;
};

class TEngine : public Implements<TObject, DBEngine, DaoObject> {
    QX_CLASS(TEngine, TObject);

public:
    Ref<Properties> GetProperties() override {
        return PropertyList<DBEngine>(this)
            .Add("Version", dbText, &DBEngine::GetVersion)
            .Add("IniPath", dbText, &DBEngine::GetIniPath)
            .Add("SystemDB", dbText, &DBEngine::GetSystemDB)
            .Add("LoginTimeout", dbInteger, &DBEngine::GetLoginTimeout)
            .Add("DefaultType", dbLong, &DBEngine::GetDefaultType);
    }

    std::string GetVersion() override { return version_; }
    std::string GetIniPath() override { return ini_path_; }
    void SetIniPath(const std::string& value) override { ini_path_ = value; }
    void SetDefaultUser(const std::string& value) override { settings_->defaultUser = value; }
    void SetDefaultPassword(const std::string& value) override { settings_->defaultPassword = value; }
    std::string GetSystemDB() override { return settings_->systemDb; }
    void SetSystemDB(const std::string& value) override { settings_->systemDb = value; }
    std::int16_t GetLoginTimeout() override { return static_cast<std::int16_t>(settings_->loginTimeout); }
    int GetDefaultType() override { return settings_->defaultType; }

    // Zero is accepted; a negative value is refused before the shared settings are touched.
    void SetLoginTimeout(std::int16_t value) override {
        if (value < 0) Fail(kInvalidArgument);
        settings_->loginTimeout = value;
    }

    void SetDefaultType(int value) override {
        if (value != dbUseJet && value != dbUseODBC) Fail(kInvalidArgument);
        settings_->defaultType = value;
    }

    // The collection calls back into the engine for its items, for an append and for a delete.
    // Each callback holds a Ref, so the engine lives as long as the collection does.
    Ref<Workspaces> GetWorkspaces() override {
        const Ref<TEngine> self(this);
        return LiveCollection<Workspaces>({
            [self] { return self->AllWorkspaces(); },
            [self](Workspace& workspace) {
                // AllWorkspaces puts the default workspace in the list, so its name is taken as
                // well. The comparison ignores case: with "Sales" open, appending "SALES" fails.
                for (const auto& other : self->AllWorkspaces()) {
                    if (AnsiSameText(other->GetName(), workspace.GetName())) Fail(kAlreadyExists, workspace.GetName());
                }
                self->workspaces_.emplace_back(&OwnObject<TWorkspace>(workspace));
            },
            [self](const std::string& name) {
                // Searches the appended workspaces alone, so the default one cannot be deleted
                // this way. erase_if returns how many it removed, and zero means that the name was
                // not found.
                if (!std::erase_if(self->workspaces_, [&](auto& one) { return AnsiSameText(one->GetName(), name); }))
                    Fail(kItemNotFound);
            },
        });
    }

    Ref<Errors> GetErrors() override {
        // Serial numbers tell failures apart. If the last one still has the serial seen when this
        // engine was made, the failure is older than the engine and the list is empty. The serial
        // is captured by value, so this collection does not need the engine.
        return LiveCollection<Errors>({[since = failures_before_] {
            const Failure& failure = LastFailure();
            return failure.serial == since ? std::vector<Ref<Error>>()
                                           : ItemsFor<Error>(failure.records, NewRef<TError, const ErrorRecord&>);
        }});
    }

    Ref<Workspace> CreateWorkspace(const std::string& name, const std::string& userName, const std::string& password,
                                   const Variant& useType) override {
        // The new workspace is returned logged in but not appended; it joins the collection
        // through the append callback of GetWorkspaces. An omitted useType falls back to
        // DefaultType.
        const auto workspace = NewRef<TWorkspace>(settings_, name);
        workspace->LogIn(userName, password, IntegerOr(useType, settings_->defaultType));
        return workspace;
    }

    Ref<Database> OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                               const Variant& connect) override {
        return DefaultWorkspace()->OpenDatabase(name, options, readOnly, connect);
    }
    Ref<Database> CreateDatabase(const std::string& name, const std::string& locale, const Variant& options) override {
        return DefaultWorkspace()->CreateDatabase(name, locale, options);
    }
    Ref<Connection> OpenConnection(const std::string& name, const Variant& options, const Variant& readOnly,
                                   const Variant& connect) override {
        return DefaultWorkspace()->OpenConnection(name, options, readOnly, connect);
    }
    void BeginTrans() override { DefaultWorkspace()->BeginTrans(); }
    void CommitTrans(int options) override { DefaultWorkspace()->CommitTrans(options); }
    void Rollback() override { DefaultWorkspace()->Rollback(); }

    void CompactDatabase(const std::string& srcName, const std::string& dstName, const Variant& dstLocale,
                         const Variant& options, const Variant& srcLocale) override {
        // The source is opened with the password from srcLocale; if that gives none, the password
        // meant for the destination is tried, so a caller who keeps the same password needs to
        // give it once.
        const FileSettings settings = FileSettings::From(TextOr(dstLocale), IntegerOr(options, 0));
        const auto password = ConnectText::Parse(TextOr(srcLocale)).password;
        CompactDatabaseFile(srcName, password.value_or(settings.locale.password.value_or("")), dstName, settings);
    }

    void RepairDatabase(const std::string& name) override { RepairDatabaseFile(name); }
    void RegisterDatabase(const std::string& dsn, const std::string& driver, bool,
                          const std::string& attributes) override {
        RegisterDataSource(dsn, driver, attributes);
    }

    void Idle(const Variant&) override {}
    void SetOption(int, const Variant&) override { Fail(kNotSupported, "SetOption"); }
    int ISAMStats(int, const Variant&) override { Fail(kNotSupported, "ISAMStats"); }
    void SetDataAccessOption(std::int16_t, const Variant&) override { Fail(kNotSupported, "SetDataAccessOption"); }

protected:
    void Create(const char* version, const char* fileVersion) {
        version_ = version;
        settings_->fileVersion = fileVersion;
    }

private:
    // Callers must come through here rather than read default_, which is null at first and may
    // refer to a closed workspace later. The replacement gets the same settings and name, but not
    // the state of the old one.
    Ref<TWorkspace> DefaultWorkspace() {
        if (!default_ || !default_->IsOpen()) default_ = NewRef<TWorkspace>(settings_, kDefaultWorkspaceName);
        return default_;
    }

    // The default workspace comes first, ahead of the appended ones that are still open. Asking
    // for the list can therefore create it.
    std::vector<Ref<Workspace>> AllWorkspaces() {
        auto all = OpenItems<Workspace>(workspaces_);
        all.insert(all.begin(), DefaultWorkspace());
        return all;
    }

    std::string version_;
    std::string ini_path_;
    std::shared_ptr<EngineSettings> settings_ = std::make_shared<EngineSettings>();
    Ref<TWorkspace> default_;
    std::vector<Ref<TWorkspace>> workspaces_;
    // Taken at construction and never changed, it marks where this engine's own errors begin.
    std::uint64_t failures_before_ = LastFailure().serial;
};

}  // namespace

Ref<DBEngine> NewEngine(const char* version, const char* fileVersion) { return NewRef<TEngine>(version, fileVersion); }

}  // namespace qx::jet
