#include "platform/jet/internal/objects/workspace.h"

#include "platform/jet/internal/objects/accounts.h"
#include "platform/jet/internal/objects/recordset.h"
#include "platform/jet/internal/odbc/data_source.h"
#include "platform/jet/internal/store/files.h"
#include "platform/jet/internal/store/workgroup.h"

namespace qx::jet {

std::shared_ptr<Workgroup> EngineSettings::CurrentWorkgroup() {
    if (!workgroup || workgroup->Path() != systemDb) workgroup = std::make_shared<Workgroup>(systemDb);
    return workgroup;
}

void TWorkspace::Create(std::shared_ptr<EngineSettings> settings, std::string name) {
    settings_ = std::move(settings);
    name_ = std::move(name);
}

void TWorkspace::Destroy() {
    TryIgnore([this] { RollBackAll(); });  // Disconnecting rolls back whatever is left.
}

EngineSettings& TWorkspace::Settings() const {
    if (!settings_) Fail(kObjectInvalid);
    return *settings_;
}

void TWorkspace::LogIn(const std::string& user, const std::string& password, int type) {
    if (type == dbUseJet) {
        workgroup_ = Settings().CurrentWorkgroup();
        workgroup_->LogIn(user, password);
    } else if (type == dbUseODBC) {
        odbc_ = NewOdbcSession(user, password);
    } else {
        Fail(kInvalidArgument);
    }
    user_ = user;
    type_ = type;
    login_timeout_ = Settings().loginTimeout;
}

TWorkspace& TWorkspace::Started() {
    const EngineSettings& settings = Settings();
    if (type_ == 0) LogIn(settings.defaultUser, settings.defaultPassword, settings.defaultType);
    return *this;
}

TWorkspace& TWorkspace::OfType(int type) {
    if (Started().type_ != type) Fail(kWrongKindOfObject);
    return *this;
}

void TWorkspace::RollBackAll() {
    while (transactions_->Depth() > 0) transactions_->Rollback();
}

void TWorkspace::Close() {
    const Ref<TWorkspace> keep(this);
    TryIgnore([this] { RollBackAll(); });
    transactions_ = std::make_shared<Transactions>();
    for (const auto& database : OpenItems<Database>(databases_)) database->Close();
    workgroup_.reset();
    odbc_.reset();
    settings_.reset();
}

Ref<Properties> TWorkspace::GetProperties() {
    PropertyList<Workspace> list(this);
    list.Add("Name", dbText, &Workspace::GetName)
        .Add("UserName", dbText, &Workspace::GetUserName)
        .Add("Type", dbLong, &Workspace::GetType);
    if (GetType() == dbUseJet) return list.Add("IsolateODBCTrans", dbInteger, &Workspace::GetIsolateODBCTrans);
    return list.Add("LoginTimeout", dbLong, &Workspace::GetLoginTimeout)
        .Add("DefaultCursorDriver", dbLong, &Workspace::GetDefaultCursorDriver);
}

std::shared_ptr<Store> TWorkspace::Connect(const std::string& path) {
    auto file = std::make_unique<SharedFile>(path);
    std::erase_if(stores_, std::mem_fn(&std::weak_ptr<Store>::expired));
    for (const auto& known : stores_) {
        if (auto store = known.lock(); store->File().IsSameFile(*file)) return store;
    }
    auto store = OpenStore(std::move(file));
    store->SetTransactions(transactions_);
    stores_.push_back(store);
    return store;
}

Ref<Database> TWorkspace::Keep(const Ref<TDatabase>& database) {
    OpenItems<Database>(databases_);
    databases_.emplace_back(database);
    return database;
}

Ref<Databases> TWorkspace::GetDatabases() {
    return LiveCollection<Databases>({[self = Ref(&Started())] { return OpenItems<Database>(self->databases_); }});
}

Ref<Database> TWorkspace::OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                                       const Variant& connect) {
    if (Started().odbc_) return Keep(OpenOdbcDatabase(*this, odbc_, name, IsTrue(readOnly), TextOr(connect)));
    const std::string password = ConnectText::Parse(TextOr(connect)).password.value_or("");
    return Keep(OpenJetDatabase(*this, name, IsTrue(options), IsTrue(readOnly), password));
}

Ref<Database> TWorkspace::CreateDatabase(const std::string& name, const std::string& locale, const Variant& options) {
    OfType(dbUseJet);
    FileSettings settings = FileSettings::From(locale, IntegerOr(options, 0));
    if (settings.version.empty()) settings.version = Settings().fileVersion;
    CreateDatabaseFile(name, settings);
    return Keep(OpenJetDatabase(*this, name, false, false, settings.locale.password.value_or("")));
}

Ref<Connection> TWorkspace::OpenConnection(const std::string& name, const Variant& options, const Variant& readOnly,
                                           const Variant& connect) {
    return OfType(dbUseODBC).OpenDatabase(name, options, readOnly, connect)->GetConnection();
}

Ref<Users> TWorkspace::GetUsers() { return UsersOf(OfType(dbUseJet).workgroup_); }
Ref<Groups> TWorkspace::GetGroups() { return GroupsOf(OfType(dbUseJet).workgroup_); }

Ref<User> TWorkspace::CreateUser(const Variant& name, const Variant&, const Variant& password) {
    OfType(dbUseJet);
    return NewUser(TextOr(name), TextOr(password));
}

Ref<Group> TWorkspace::CreateGroup(const Variant& name, const Variant&) {
    OfType(dbUseJet);
    return NewGroup(TextOr(name));
}

void TWorkspace::SetLoginTimeout(int value) {
    OfType(dbUseODBC).login_timeout_ = value < 0 ? Settings().loginTimeout : value;
}

void TWorkspace::SetDefaultCursorDriver(int value) {
    if (value != dbUseDefaultCursor && (value < dbUseODBCCursor || value > dbUseNoCursor)) Fail(kInvalidArgument);
    OfType(dbUseODBC).cursor_driver_ = value;
}

Ref<Connections> TWorkspace::GetConnections() {
    return LiveCollection<Connections>({[self = Ref(&OfType(dbUseODBC))] {
        return ItemsFor<Connection>(OpenItems<Database>(self->databases_),
                                    [](auto& database) { return database->GetConnection(); });
    }});
}

THandle TWorkspace::GethEnv() { return Started().odbc_ ? EnvironmentOf(*odbc_) : 0; }

}  // namespace qx::jet
