/*
 * Manages one workspace of the shared engine together with the database components attached to it.
 * Opening makes the engine if needed, creates the workspace from the stored name, user, password
 * and type, and then sends it the settings that its type allows. Closing goes the other way:
 * databases first, then the workspace, then the transaction counts. Most calls to the workspace
 * pass through Member, which answers a fallback while it is closed and can demand a workspace
 * type. Settings that shape the creation are locked while the workspace is open.
 */
#include "dao/dao_workspace.h"

#include "comdataset/db_texts.h"
#include "dao/dao_dataset.h"
#include "dao/dao_guard.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/errors/hooks.h"
#include "foundation/system/system_objects.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

constexpr ResourceString kWrongType = "The %s can only be used for Workspaces of Type: %s";
constexpr ResourceString kUnknownType = "Unable to create Workspace. Unknown Workspace Type.";
constexpr ResourceString kClosedForCreate = "Unable to open Workspace '%s'. So the Database File could not be created.";

/// Walks a list by index, with the count taken once, as items may leave it meanwhile.
template <class Item, class Step>
void ForEachIn(TQXObjectList& list, Step step) {
    // The index is tested against the first count and the present one. With 3 items at the start,
    // an item added by a step is not visited, and a list that shrinks to 1 ends the walk without
    // reading past its end.
    const int count = list.GetCount();
    for (int i = 0; i < count && i < list.GetCount(); ++i) {
        if (auto* item = As<Item>(list.GetItem(i))) step(*item);
    }
}

/// Shows a failure with the offer of silence, unless silence was asked for; answers whether it is now.
bool ReportUnlessSuppressed(bool suppressed) {
    // Works only inside a catch block, where there is a current exception. Without one, or when
    // silence is already on, the flag comes back unchanged and no box is shown. Yes turns silence
    // on for the failures that follow.
    const Exception* error = ExceptObject();
    if (suppressed || !error) return suppressed;
    return QXMessageBox(error->Message + RStrSuppressFurtherMsg.str(), svWarning, MB_YESNO) == IDYES;
}

}  // namespace

void TQXDaoWorkspace::Publish(Publisher<TQXDaoWorkspace> published) {
    published.Property("UserName", &ThisClass::GetUserName, &ThisClass::SetUserName).NoDefault();
    published.Property("Password", &ThisClass::GetPassword, &ThisClass::SetPassword).NoDefault();
    published.Property("IsolateODBCTrans", &ThisClass::GetIsolateODBCTrans, &ThisClass::SetIsolateODBCTrans)
        .NoDefault();
    published.Property("WorkspaceType", &ThisClass::GetWorkspaceType, &ThisClass::SetWorkspaceType).NoDefault();
    published.Property("ODBCLoginTimeout", &ThisClass::GetODBCLoginTimeout, &ThisClass::SetODBCLoginTimeout)
        .NoDefault();
    published.Property("ODBCCursorType", &ThisClass::GetODBCCursorType, &ThisClass::SetODBCCursorType).NoDefault();
    // The version and the database count are for display: their setters ignore the value, and
    // neither is stored in the form.
    published.Property("DAOVersion", &ThisClass::GetDAOVersion, [](ThisClass&, const std::string&) {}).Stored(false);
    published.Property("DatabaseCount", &ThisClass::GetDatabaseCount, [](ThisClass&, int) {}).Stored(false);
    published.Event("BeforeOpen", &ThisClass::BeforeOpen);
    published.Event("AfterOpen", &ThisClass::AfterOpen);
    published.Event("BeforeClose", &ThisClass::BeforeClose);
    published.Event("AfterClose", &ThisClass::AfterClose);
}

// The inherited part runs first because TakeDefaults looks up the engine component by library
// version, which the base sets.
void TQXDaoWorkspace::Create(TComponent* owner) {
    inherited::Create(owner);
    database_list_ = New<TQXObjectList>(false, true, false, nullptr, false);
    TakeDefaults();
}

// Fixed values come first and are then overridden. An engine component supplies all four settings.
// Without one, a live engine supplies only the timeout and the type, so the user stays "Admin" and
// the password empty. No engine is made for this.
void TQXDaoWorkspace::TakeDefaults() {
    user_name_ = "Admin";
    password_.clear();
    odbc_login_timeout_ = 20;
    workspace_type_ = wtUseJet;
    if (const TQXDaoEngine* engine = FirstEngineComponent(GetDaoLibrary())) {
        user_name_ = engine->GetDefaultUser();
        password_ = engine->PlainDefaultPassword();
        odbc_login_timeout_ = engine->GetDefaultODBCLoginTimeout();
        workspace_type_ = engine->GetDefaultWorkspaceType();
    } else if (const Ref<dao::DBEngine> shared = COMEngine()) {
        odbc_login_timeout_ = shared->GetLoginTimeout();
        if (shared->GetDefaultType() == dao::dbUseODBC) workspace_type_ = wtUseODBC;
    }
}

// The second step runs even when closing throws, so the databases are detached in any case and
// keep no link to a destroyed workspace.
void TQXDaoWorkspace::Destroy() {
    TryFinally(
        [this] {
            if (GetActive()) Close();
        },
        [this] {
            // The loop ends only because each pass shortens the list: SetDAOWorkspace(nullptr) has
            // to take the database off it, and anything that is no database is removed directly.
            while (database_list_ && !database_list_->IsEmpty()) {
                TObject* last = database_list_->Last();
                auto* database = As<TQXDaoDataBase>(last);
                database ? database->SetDAOWorkspace(nullptr) : void(database_list_->Remove(last));
            }
            database_list_.reset();
            inherited::Destroy();
        });
}

Ref<dao::Properties> TQXDaoWorkspace::GetCOMProperties() {
    const Ref<dao::Workspace> workspace = COMWorkspace();
    return workspace ? workspace->GetProperties() : nullptr;
}

// The workspace belongs to the engine of its version, so the version can change only while it is
// closed.
void TQXDaoWorkspace::SetDaoLibrary(TDaoLibrary value) {
    if (value == GetDaoLibrary()) return;
    CheckIsInactive(PropertyText("DaoLibrary"));
    inherited::SetDaoLibrary(value);
}

// The component's name is also the name under which CreateCOMObject creates the workspace, so it
// is locked while that exists. The check runs even when the name stays the same.
void TQXDaoWorkspace::SetName(const std::string& value) {
    CheckIsInactive(PropertyText("Name"));
    inherited::SetName(value);
}

// Closing comes first because the setters for user, password and type refuse to work on an open
// workspace. The type goes through its setter, so the attached datasets are checked against it and
// can reject it. Attached databases and the library version are not copied.
void TQXDaoWorkspace::Assign(TPersistent* source) {
    if (const auto* component = As<TComponent>(source)) SetTag(component->GetTag());
    const auto* other = As<TQXDaoWorkspace>(source);
    if (!other || other == this) return;
    if (GetActive()) Close();
    SetUserName(other->user_name_);
    SetPassword(other->password_);
    SetWorkspaceType(other->workspace_type_);
    // The settings of the other type reach the engine only in a workspace of that type, so they are copied as they
    // stand; the setters would refuse them.
    isolate_odbc_trans_ = other->isolate_odbc_trans_;
    odbc_login_timeout_ = other->odbc_login_timeout_;
    odbc_cursor_type_ = other->odbc_cursor_type_;
    if (other->GetActive()) Open();
}

// Null means closed. A held object that is no workspace raises EInvalidCast, so callers need to
// test only for null.
Ref<dao::Workspace> TQXDaoWorkspace::COMWorkspace() const {
    const Ref<IUnknown> object = COMObject();
    if (!object) return nullptr;
    Ref<dao::Workspace> workspace = Query<dao::Workspace>(object);
    if (!workspace) throw EInvalidCast("The COM object is no workspace");
    return workspace;
}

// Ends the engine's workspace but does not drop the reference to it; InternalClose leaves the rest
// to the inherited close.
void TQXDaoWorkspace::COMClose() {
    if (const Ref<dao::Workspace> workspace = COMWorkspace()) workspace->Close();
}

// Passes while a form is loading, as IsolateODBCTrans is published before WorkspaceType and would
// be judged by a type not yet read. Otherwise a wrong type throws: Users on an ODBC workspace
// gives "The Users Property can only be used for Workspaces of Type: wtUseJet".
void TQXDaoWorkspace::CheckWorkspaceType(TWorkspaceTypes required, const std::string& what) {
    if (GetComponentState().Contains(csReading) || workspace_type_ == required) return;
    throw EQXDBError(Format(kWrongType, what, WorkspaceTypeName(required)), this, "CheckWorkspaceType");
}

// Counts the attached database components, open or not.
int TQXDaoWorkspace::GetDatabaseCount() const { return database_list_ ? database_list_->GetCount() : 0; }

// Counts what the engine lists for the whole version, so workspaces of other components are
// included. It is 0 without an engine, and none is made to find out.
int TQXDaoWorkspace::OpenWorkspaceCount() const {
    const Ref<dao::DBEngine> engine = COMEngine();
    const Ref<dao::Workspaces> workspaces = engine ? engine->GetWorkspaces() : nullptr;
    return workspaces ? workspaces->GetCount() : 0;
}

// Tries each database that decide accepts, or all when decide is empty. A failure does not stop
// the walk: it is reported and the next database is tried, though the failed one's recordsets stay
// unopened. The silence flag passes from database to database and back to the caller, so one Yes
// covers the rest.
bool TQXDaoWorkspace::OpenAllDatabases(bool suppressMessages, bool openRecordsets, const TOpenDBDecideFunc& decide) {
    bool suppressed = suppressMessages;
    ForEachIn<TQXDaoDataBase>(*database_list_, [&](TQXDaoDataBase& database) {
        if (decide && !decide(database)) return;
        try {
            database.Open();
            if (openRecordsets) suppressed = database.OpenAllRecordSets(suppressed, nullptr);
        } catch (...) {
            suppressed = ReportUnlessSuppressed(suppressed);
        }
    });
    return suppressed;
}

void TQXDaoWorkspace::CreateCOMObject() {
    if (COMObjDefined()) return;
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    const Ref<dao::DBEngine> engine = DAOEngine(GetDaoLibrary());
    const int type = DaoWorkspaceType(workspace_type_);
    // DaoWorkspaceType answers 0 for a value outside the enumeration; this stops it before the
    // engine is asked.
    if (type == 0) throw EQXDBError(kUnknownType, this, "CreateComObj");
    // The object must be held before the setters below run, since they look it up through
    // COMWorkspace to pass their values on.
    com_object_ = QXDBGuard(this, "CreateComObj",
                            [&] { return engine->CreateWorkspace(GetName(), user_name_, password_, Variant(type)); });
    if (const Ref<dao::Workspace> workspace = COMWorkspace()) {
        // Listing the workspace with the engine is optional here: when the engine refuses, the
        // component still holds the workspace and goes on.
        TryIgnore([&] { engine->GetWorkspaces()->Append(workspace.get()); });
    }
    // Only the settings of the workspace's own type are sent, because the setters of the other
    // type would throw. The stored values are set again for their effect on the new object.
    if (workspace_type_ == wtUseJet) {
        SetIsolateODBCTrans(isolate_odbc_trans_);
    } else {
        SetODBCLoginTimeout(odbc_login_timeout_);
        SetODBCCursorType(odbc_cursor_type_);
    }
}

// Databases close before the workspace they were opened in. The lines after the condition also run
// when the workspace is not active, so no transaction count outlives a close.
void TQXDaoWorkspace::InternalClose() {
    if (GetActive()) {
        ForEachIn<TQXDaoDataBase>(*database_list_, [](TQXDaoDataBase& database) { database.Close(); });
        COMClose();
    }
    // Closing the workspace ended its transactions, and those of its databases.
    transaction_level_ = 0;
    ForEachIn<TQXDaoDataBase>(*database_list_, [](TQXDaoDataBase& database) { database.EndTransactions(); });
    inherited::InternalClose();
}

void TQXDaoWorkspace::SetUserName(const std::string& value) {
    if (value == user_name_) return;
    CheckIsInactive(PropertyText("UserName"));
    user_name_ = value;
}

// Enciphered only while the component is being written; at other times the plain password is
// returned.
std::string TQXDaoWorkspace::GetPassword() const {
    return GetComponentState().Contains(csWriting) ? QXEncryptString(password_, QXMachineGuid(), this) : password_;
}

void TQXDaoWorkspace::SetPassword(const std::string& value) {
    // A loading form hands over the enciphered text, which goes straight to the field, with
    // neither the comparison nor the check for an open workspace.
    if (GetComponentState().Contains(csReading)) {
        password_ = QXDecryptString(value, QXMachineGuid(), this);
        return;
    }
    if (value == password_) return;
    CheckIsInactive(PropertyText("Password"));
    password_ = value;
}

// The engine is told before the field changes, so a refusal leaves the old value in the field.
// CreateCOMObject calls this with the field's own value to bring a new workspace up to date.
void TQXDaoWorkspace::SetIsolateODBCTrans(bool value) {
    CheckWorkspaceType(wtUseJet, PropertyText("IsolateODBCTrans"));
    if (const Ref<dao::Workspace> workspace = COMWorkspace()) workspace->SetIsolateODBCTrans(value ? 1 : 0);
    isolate_odbc_trans_ = value;
}

void TQXDaoWorkspace::SetWorkspaceType(TWorkspaceTypes value) {
    if (value == workspace_type_) return;
    CheckIsInactive(PropertyText("WorkspaceType"));
    // The new type is in place before the datasets are checked, so that they are judged under it.
    // If one objects, the old type is restored and the error passes on. During loading the check
    // is left out, as other properties may not have been read yet.
    const TWorkspaceTypes old = std::exchange(workspace_type_, value);
    if (GetComponentState().Contains(csReading)) return;
    try {
        ValidateDatasets();
    } catch (...) {
        workspace_type_ = old;
        throw;
    }
}

// Reaches the datasets through the recordset list of each attached database. The first one that
// throws ends the walk, which is what SetWorkspaceType relies on.
void TQXDaoWorkspace::ValidateDatasets() {
    ForEachIn<TQXDaoDataBase>(*database_list_, [](TQXDaoDataBase& database) {
        ForEachIn<TQXDaoBaseDataset>(database.RecordsetList(),
                                     [](TQXDaoBaseDataset& dataset) { dataset.ValidateProperties(); });
    });
}

void TQXDaoWorkspace::SetODBCLoginTimeout(int value) {
    CheckWorkspaceType(wtUseODBC, PropertyText("ODBCLoginTimeOut"));
    if (const Ref<dao::Workspace> workspace = COMWorkspace()) workspace->SetLoginTimeout(value);
    odbc_login_timeout_ = value;
}

// Needs an ODBC workspace, open or closed. While closed only the field changes, and
// CreateCOMObject sends the value later; while open an engine error keeps the old value.
void TQXDaoWorkspace::SetODBCCursorType(TODBCCursorTypes value) {
    CheckWorkspaceType(wtUseODBC, PropertyText("ODBCCursorType"));
    DaoCall(this, COMObjDefined(), "SetODBCCursorType",
            [&] { COMWorkspace()->SetDefaultCursorDriver(CODBCCursorTypes[value]); });
    odbc_cursor_type_ = value;
}

std::string TQXDaoWorkspace::GetDAOVersion() const {
    const Ref<dao::DBEngine> engine = COMEngine();
    return engine ? engine->GetVersion() : "";
}

template <class Result, class Body>
Result TQXDaoWorkspace::Member(std::string_view routine, Result fallback, Body&& body) {
    // The body gets a reference because the workspace is fetched only when COMObjDefined is true.
    // Errors arrive as an EQXDBError named after the routine.
    return DaoCall(this, COMObjDefined(), routine, std::move(fallback), [&] { return body(*COMWorkspace()); });
}

template <class Result, class Body>
Result TQXDaoWorkspace::Member(std::string_view routine, const TWorkspaceRequirement& required, Result fallback,
                               Body&& body) {
    // The closed state is tested before the type, so asking a closed ODBC workspace for Users
    // gives null, and only an open one throws.
    if (!COMObjDefined()) return fallback;
    CheckWorkspaceType(required.type, required.what);
    return Member(routine, std::move(fallback), body);
}

Ref<dao::Databases> TQXDaoWorkspace::Databases() {
    return Member("Databases", Ref<dao::Databases>(), [](dao::Workspace& ws) { return ws.GetDatabases(); });
}

Ref<dao::Users> TQXDaoWorkspace::Users() {
    return Member("Users", {wtUseJet, PropertyText("Users")}, Ref<dao::Users>(),
                  [](dao::Workspace& ws) { return ws.GetUsers(); });
}

Ref<dao::Groups> TQXDaoWorkspace::Groups() {
    return Member("Groups", {wtUseJet, PropertyText("Groups")}, Ref<dao::Groups>(),
                  [](dao::Workspace& ws) { return ws.GetGroups(); });
}

THandle TQXDaoWorkspace::hEnv() {
    return Member("hEnv", THandle{0}, [](dao::Workspace& ws) { return ws.GethEnv(); });
}

Ref<dao::Connections> TQXDaoWorkspace::ODBCConnections() {
    return Member("ODBCConnections", {wtUseODBC, PropertyText("ODBCConnections")}, Ref<dao::Connections>(),
                  [](dao::Workspace& ws) { return ws.GetConnections(); });
}

// The level rises only after the engine has accepted the call, since a failure throws past the
// increment. Begin, begin, commit thus leaves 1.
void TQXDaoWorkspace::BeginTrans() {
    if (!COMObjDefined()) return;
    DaoCall(this, true, "BeginTrans", [&] { COMWorkspace()->BeginTrans(); });
    ++transaction_level_;
}

void TQXDaoWorkspace::CommitTrans(int option) {
    if (!COMObjDefined()) return;
    DaoCall(this, true, "CommitTrans", [&] { COMWorkspace()->CommitTrans(option); });
    // The level stops at 0, so a commit without a counted begin does not make it negative.
    if (transaction_level_ > 0) --transaction_level_;
}

void TQXDaoWorkspace::Rollback() {
    if (!COMObjDefined()) return;
    DaoCall(this, true, "Rollback", [&] { COMWorkspace()->Rollback(); });
    if (transaction_level_ > 0) --transaction_level_;
}

Ref<dao::Database> TQXDaoWorkspace::OpenDatabase(const std::string& name, const Variant& options,
                                                 const Variant& readOnly, const Variant& connect) {
    return Member("OpenDatabase", Ref<dao::Database>(),
                  [&](dao::Workspace& ws) { return ws.OpenDatabase(name, options, readOnly, connect); });
}

Ref<dao::Database> TQXDaoWorkspace::CreateDatabase(const std::string& name, TQXDaoDBSortLocale sortLocale,
                                                   TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                                   TQXDaoDBEncryption encryption, TQXDaoDBVersion version) {
    // The type is checked before opening, so a workspace of the wrong type is not opened for
    // nothing. Unlike Users or CreateUser, this throws for a wrong type even while closed.
    CheckWorkspaceType(wtUseJet, MethodText("CreateDatabase"));
    Open();
    if (!COMObjDefined()) throw EQXDBError(Format(kClosedForCreate, GetName()), this, "CreateDatabase");
    // The type is checked and the workspace open: the call goes straight to it.
    return Member("CreateDatabase", Ref<dao::Database>(), [&](dao::Workspace& ws) {
        // The workspace itself is passed on, not the engine, so the new database is made within
        // this workspace and its user.
        return CreateDAODatabase(&ws, name, sortLocale, charCodePage, password, encryption, version);
    });
}

Ref<dao::User> TQXDaoWorkspace::CreateUser(const Variant& name, const Variant& pid, const Variant& password) {
    return Member("CreateUser", {wtUseJet, MethodText("CreateUser")}, Ref<dao::User>(),
                  [&](dao::Workspace& ws) { return ws.CreateUser(name, pid, password); });
}

Ref<dao::Group> TQXDaoWorkspace::CreateGroup(const Variant& name, const Variant& pid) {
    return Member("CreateGroup", {wtUseJet, MethodText("CreateGroup")}, Ref<dao::Group>(),
                  [&](dao::Workspace& ws) { return ws.CreateGroup(name, pid); });
}

Ref<dao::Connection> TQXDaoWorkspace::OpenConnection(const std::string& name, const Variant& options,
                                                     const Variant& readOnly, const Variant& connect) {
    // Needs an ODBC workspace, whereas OpenDatabase above takes either type. A closed workspace
    // answers null and is not opened.
    return Member("OpenConnection", {wtUseODBC, MethodText("OpenConnection")}, Ref<dao::Connection>(),
                  [&](dao::Workspace& ws) { return ws.OpenConnection(name, options, readOnly, connect); });
}

}  // namespace qx
