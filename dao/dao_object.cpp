/*
 * Puts component faces on a database engine that is shared by library version. The base class
 * keeps a component on the dependent list of its version, and the engine component holds no engine
 * itself: it asks for the shared one at each use, so opening makes that engine and closing takes
 * down everything of the version. Settings wait in fields until an engine is made, when
 * SetupCOMEngineProperties hands them over. The file operations open the engine first, while the
 * plain forwarding members do nothing without one. Passwords are enciphered on their way into a
 * form file and deciphered on the way back.
 */
#include "dao/dao_object.h"

#include "dao/dao_guard.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/system/environment.h"
#include "foundation/system/system_objects.h"
#include "foundation/vocabulary.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

/// Marks a secret in a form file as enciphered, as the ODBC connection marks its own; a text without it is an older
/// plain one.
constexpr std::string_view kEncipheredMark = "{QXE}";

constexpr ResourceString kNoEngine = "Unable to open the DAO Engine. So the Database File could not be worked on.";

// The value is formatted only when the setting was given, so the -1 that stands for an undefined
// locale or code page never reaches the connection text.
std::string LocalePart(std::string_view format, int value, bool given) { return given ? Format(format, value) : ""; }

}  // namespace

// An empty secret stays empty and gets no mark. The cipher bytes are turned into hex digits so
// that they can stand in a text property. DecipherFromForm takes its key from the same
// QXMachineGuid, so a text can be read back only where that answers what it did at saving.
std::string EncipherForForm(const std::string& plain, const TObject* raisor) {
    if (plain.empty()) return plain;
    return std::string(kEncipheredMark) + BinToHex(QXEncryptString(plain, QXMachineGuid(), raisor));
}

std::string DecipherFromForm(const std::string& stored, const TObject* raisor) {
    // The mark alone decides: without it the text is taken as plain and returned untouched.
    if (!stored.starts_with(kEncipheredMark)) return stored;
    const auto bytes = HexToBin(std::string_view(stored).substr(kEncipheredMark.size()));
    // When the part behind the mark is no valid hex, the stored text comes back whole, mark
    // included, and no error is raised.
    return bytes ? QXDecryptString(*bytes, QXMachineGuid(), raisor) : stored;
}

// First means first to join this list, not first created: a component that changes its version
// joins the new list at that moment. The list also holds other kinds of components, which the cast
// skips, and it is null while the library is not loaded.
TQXDaoEngine* FirstEngineComponent(TDaoLibrary daoLibrary) {
    TQXObjectList* list = DependentList(daoLibrary);
    for (int i = 0; list && i < list->GetCount(); ++i) {
        if (auto* engine = As<TQXDaoEngine>(list->GetItem(i))) return engine;
    }
    return nullptr;
}

// The base.

void TQXDaoObject::Publish(Publisher<TQXDaoObject> published) {
    published.Property("DaoLibrary", &ThisClass::GetDaoLibrary, &ThisClass::SetDaoLibrary).Default(dlDAO35);
}

// Each component starts on the dlDAO35 list, whatever version it gets later; SetDaoLibrary then
// moves it. The field and the list must agree, since Destroy leaves the list that the field names.
void TQXDaoObject::Create(TComponent* owner) {
    inherited::Create(owner);
    dao_library_ = dlDAO35;
    JoinDependentList(dao_library_, this);
}

void TQXDaoObject::Destroy() {
    // Leaving comes before the inherited teardown, so that nobody who walks the list meets a half
    // destroyed component.
    LeaveDependentList(dao_library_, this);
    inherited::Destroy();
}

void TQXDaoObject::SetDaoLibrary(TDaoLibrary value) {
    if (value == dao_library_) return;
    // The old list is left while the field still names it. An unchanged value returns earlier,
    // which also keeps the component's place in the list.
    LeaveDependentList(dao_library_, this);
    JoinDependentList(value, this);
    dao_library_ = value;
}

// The lookup itself never throws, but COMDaoObj runs before it and throws when the held object is
// no DAO object.
bool TQXDaoObject::IsValidCOMProperty(const std::string& name) { return IsValidDAOProperty(COMDaoObj(), name); }

std::string TQXDaoObject::GetAbout() const { return QXAboutModuleCaption(ThisModule()); }

// Null means that nothing is held; an object of the wrong kind is an error and is not reported as
// null.
Ref<dao::DaoObject> TQXDaoObject::COMDaoObj() const {
    const Ref<IUnknown> object = COMObject();
    if (!object) return nullptr;
    Ref<dao::DaoObject> result = Query<dao::DaoObject>(object);
    if (!result) throw EInvalidCast("The COM object is no DAO object");
    return result;
}

// The engine component.

void TQXDaoEngine::Publish(Publisher<TQXDaoEngine> published) {
    published.Property("DefaultUser", &ThisClass::GetDefaultUser, &ThisClass::SetDefaultUser).NoDefault();
    published.Property("DefaultPassword", &ThisClass::GetDefaultPassword, &ThisClass::SetDefaultPassword);
    published.Property("SystemDB", &ThisClass::GetSystemDB, &ThisClass::SetSystemDB);
    published.Property("IniPath", &ThisClass::GetIniPath, &ThisClass::SetIniPath);
    // The defaults declared for the timeout and the workspace type equal the values that Create
    // sets; change them together.
    published
        .Property("DefaultODBCLoginTimeout", &ThisClass::GetDefaultODBCLoginTimeout,
                  &ThisClass::SetDefaultODBCLoginTimeout)
        .Default(std::int16_t{20});
    published.Property("DefaultWorkspaceType", &ThisClass::GetDefaultWorkspaceType, &ThisClass::SetDefaultWorkspaceType)
        .Default(wtUseJet);
    published.Event("BeforeOpen", &ThisClass::BeforeOpen);
    published.Event("AfterOpen", &ThisClass::AfterOpen);
    published.Event("BeforeClose", &ThisClass::BeforeClose);
    published.Event("AfterClose", &ThisClass::AfterClose);
}

void TQXDaoEngine::Create(TComponent* owner) {
    inherited::Create(owner);
    default_odbc_login_timeout_ = 20;
    default_user_ = "Admin";
    default_workspace_type_ = wtUseJet;
}

// Nothing is stored in the component: DAOEngine makes the shared engine, and from then on
// COMObjDefined finds it for every engine component of the version. A failure arrives as an
// EQXDBError named "CreateCOMEngine".
void TQXDaoEngine::CreateCOMObject() {
    if (COMObjDefined()) return;
    QXDBGuard(this, "CreateCOMEngine", [this] { DAOEngine(GetDaoLibrary()); });
}

// Letting the engine go means closing the version's workspaces and databases too, as their objects
// come from it. Destroying the component does not lead here by itself, since CloseOnDestroy
// answers false and others may still use the engine.
void TQXDaoEngine::ReleaseCOMObject() {
    if (COMObjDefined()) CloseAllDAOComponents(GetDaoLibrary());
}

void TQXDaoEngine::InternalClose() {
    CloseAllDAOComponents(GetDaoLibrary());
    inherited::InternalClose();
}

Ref<dao::Properties> TQXDaoEngine::GetCOMProperties() {
    const Ref<dao::DBEngine> engine = COMEngine();
    return engine ? engine->GetProperties() : nullptr;
}

// Each setting has its own TryIgnore, so one that the engine refuses does not keep the later ones
// from being tried. The last three are read first and written only when they differ; a failing
// read skips the write as well.
void TQXDaoEngine::SetupCOMEngineProperties() {
    const Ref<dao::DBEngine> engine = COMEngine();
    if (!engine) return;
    TryIgnore([&] { engine->SetDefaultUser(default_user_); });
    TryIgnore([&] { engine->SetDefaultPassword(default_password_); });
    TryIgnore([&] {
        if (engine->GetIniPath() != ini_path_) engine->SetIniPath(ini_path_);
    });
    TryIgnore([&] {
        if (engine->GetSystemDB() != system_db_) engine->SetSystemDB(system_db_);
    });
    TryIgnore([&] {
        if (engine->GetLoginTimeout() != default_odbc_login_timeout_)
            engine->SetLoginTimeout(default_odbc_login_timeout_);
    });
}

Ref<dao::Workspaces> TQXDaoEngine::COMWorkspaces() {
    const Ref<dao::DBEngine> engine = COMEngine();
    return engine ? engine->GetWorkspaces() : nullptr;
}

Ref<dao::Errors> TQXDaoEngine::COMErrors() {
    const Ref<dao::DBEngine> engine = COMEngine();
    return engine ? engine->GetErrors() : nullptr;
}

// Throws while the engine is open, naming the property in the message. The setters compare the
// values first, so setting the present value again is allowed at any time.
void TQXDaoEngine::CheckSettingCanChange(const std::string& name) { CheckIsInactive(PropertyText(name)); }

void TQXDaoEngine::SetDefaultUser(const std::string& value) {
    if (value == default_user_) return;
    CheckSettingCanChange("DefaultUser");
    default_user_ = value;
}

// Only while the component is being written does the caller get the enciphered text. Code that
// needs the real password in every state uses PlainDefaultPassword.
std::string TQXDaoEngine::GetDefaultPassword() const {
    return GetComponentState().Contains(csWriting) ? EncipherForForm(default_password_, this) : default_password_;
}

void TQXDaoEngine::SetDefaultPassword(const std::string& value) {
    // Deciphering comes before the comparison, so that plain text is compared with plain text and
    // only plain text reaches the field.
    const std::string plain = GetComponentState().Contains(csReading) ? DecipherFromForm(value, this) : value;
    if (plain == default_password_) return;
    CheckSettingCanChange("DefaultPassword");
    default_password_ = plain;
}

void TQXDaoEngine::SetSystemDB(const std::string& value) {
    if (value == system_db_) return;
    CheckSettingCanChange("SystemDB");
    system_db_ = value;
}

// A live engine's own path wins over the field, so the answer can differ from what SetIniPath
// stored.
std::string TQXDaoEngine::GetIniPath() const {
    const Ref<dao::DBEngine> engine = COMEngine();
    return engine ? engine->GetIniPath() : ini_path_;
}

void TQXDaoEngine::SetIniPath(const std::string& value) {
    if (value == ini_path_) return;
    CheckSettingCanChange("IniPath");
    ini_path_ = value;
}

// Allowed while the engine is open, unlike the four settings above: the field is updated and a
// live engine is told at once.
void TQXDaoEngine::SetDefaultODBCLoginTimeout(std::int16_t value) {
    if (value == default_odbc_login_timeout_) return;
    default_odbc_login_timeout_ = value;
    if (const Ref<dao::DBEngine> engine = COMEngine()) engine->SetLoginTimeout(value);
}

void TQXDaoEngine::SetDefaultWorkspaceType(TWorkspaceTypes value) {
    if (value == default_workspace_type_) return;
    default_workspace_type_ = value;
    if (const Ref<dao::DBEngine> engine = COMEngine()) engine->SetDefaultType(DaoWorkspaceType(value));
}

// The tag is taken from any component, the rest only from another engine component. Closing comes
// first because four of the setters refuse to work on an open engine. The fields are read
// directly, so the password is copied in plain form. The library version is not copied.
void TQXDaoEngine::Assign(TPersistent* source) {
    if (const auto* component = As<TComponent>(source)) SetTag(component->GetTag());
    const auto* other = As<TQXDaoEngine>(source);
    if (!other || other == this) return;
    if (GetActive()) Close();
    SetDefaultUser(other->default_user_);
    SetDefaultPassword(other->default_password_);
    SetSystemDB(other->system_db_);
    SetIniPath(other->GetIniPath());
    SetDefaultODBCLoginTimeout(other->default_odbc_login_timeout_);
    SetDefaultWorkspaceType(other->default_workspace_type_);
    if (other->GetActive()) Open();
}

// Locale, code page and password are joined into one text, and encryption and version into one
// number. slSortGeneral with cpCodePageWesternEurope gives ";LANGID=0x409;CP=1252", and a password
// adds ";pwd=" and itself. cyEncrypt (2) with dvVersion30 (32) gives 34.
void TQXDaoEngine::CompactDatabase(const std::string& srcName, const std::string& dstName,
                                   TQXDaoDBSortLocale sortLocale, TQXDaoDBCharCodePage charCodePage,
                                   const std::string& password, TQXDaoDBEncryption encryption,
                                   TQXDaoDBVersion version) {
    OpenForFiles("CompactDatabase");
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    DaoCall(this, true, "CompactDatabase", [&] {
        std::string locale =
            LocalePart(";LANGID=0x%X", CQXDaoDBSortLocales[sortLocale], sortLocale != slSortUndefined) +
            LocalePart(";CP=%d", CQXDaoDBCharCodePages[charCodePage], charCodePage != cpCodePageUndefined);
        if (!password.empty()) locale += ";pwd=" + password;
        int options = 0;
        if (encryption != cyUndefined) options |= CQXDaoDBEncrytions[encryption];
        if (version != dvVersionUndefined) options |= CQXDaoDBVersions[version];
        // An empty text or a zero number is passed as a missing argument, which leaves the choice
        // to the engine.
        COMEngine()->CompactDatabase(srcName, dstName, locale.empty() ? dao::Missing() : Variant::OleStr(locale),
                                     options == 0 ? dao::Missing() : Variant(options), dao::Missing());
    });
}

void TQXDaoEngine::RepairDatabase(const std::string& name) {
    OpenForFiles("RepairDatabase");
    const auto cursor = New<TQXTempCursor>(gDBWaitCursor);
    DaoCall(this, true, "RepairDatabase", [&] { COMEngine()->RepairDatabase(name); });
}

Ref<dao::Database> TQXDaoEngine::CreateDatabase(const std::string& name, TQXDaoDBSortLocale sortLocale,
                                                TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                                TQXDaoDBEncryption encryption, TQXDaoDBVersion version) {
    OpenForFiles("CreateDatabase");
    // OpenForFiles has already made sure of the engine, so the guard is entered with true and the
    // null fallback is not used.
    return DaoCall(this, true, "CreateDatabase", Ref<dao::Database>(), [&] {
        return CreateDAODatabase(COMEngine(), name, sortLocale, charCodePage, password, encryption, version);
    });
}

// Open can return without an engine being there, so its presence is checked again. After this call
// the file operations may use COMEngine without a null check.
void TQXDaoEngine::OpenForFiles(std::string_view routine) {
    Open();
    if (!COMObjDefined()) throw EQXDBError(kNoEngine, this, routine);
}

// This and the members below share one pattern: COMObjDefined decides whether the call is made, so
// COMEngine inside the lambda is not null. An engine error arrives as an EQXDBError carrying the
// member's name.
void TQXDaoEngine::Idle(const Variant& action) {
    DaoCall(this, COMObjDefined(), "Idle", [&] { COMEngine()->Idle(action); });
}

void TQXDaoEngine::RegisterDatabase(const std::string& dsn, const std::string& driver, bool silent,
                                    const std::string& attributes) {
    DaoCall(this, COMObjDefined(), "RegisterDatabase",
            [&] { COMEngine()->RegisterDatabase(dsn, driver, silent, attributes); });
}

Ref<dao::Workspace> TQXDaoEngine::_30_CreateWorkspace(const std::string& name, const std::string& userName,
                                                      const std::string& password) {
    return DaoCall(this, COMObjDefined(), "_30_CreateWorkspace", Ref<dao::Workspace>(),
                   [&] { return COMEngine()->_30_CreateWorkspace(name, userName, password); });
}

Ref<dao::Database> TQXDaoEngine::OpenDatabase(const std::string& name, const Variant& options, const Variant& readOnly,
                                              const Variant& connect) {
    return DaoCall(this, COMObjDefined(), "OpenDatabase", Ref<dao::Database>(),
                   [&] { return COMEngine()->OpenDatabase(name, options, readOnly, connect); });
}

void TQXDaoEngine::FreeLocks() {
    DaoCall(this, COMObjDefined(), "FreeLocks", [&] { COMEngine()->FreeLocks(); });
}

// No nesting level is counted here; the engine alone keeps track of its transactions.
void TQXDaoEngine::BeginTrans() {
    DaoCall(this, COMObjDefined(), "BeginTrans", [&] { COMEngine()->BeginTrans(); });
}

void TQXDaoEngine::CommitTrans(int option) {
    DaoCall(this, COMObjDefined(), "CommitTrans", [&] { COMEngine()->CommitTrans(option); });
}

void TQXDaoEngine::Rollback() {
    DaoCall(this, COMObjDefined(), "Rollback", [&] { COMEngine()->Rollback(); });
}

void TQXDaoEngine::SetDefaultWorkspace(const std::string& name, const std::string& password) {
    DaoCall(this, COMObjDefined(), "SetDefaultWorkspace", [&] { COMEngine()->SetDefaultWorkspace(name, password); });
}

void TQXDaoEngine::SetDataAccessOption(std::int16_t option, const Variant& value) {
    DaoCall(this, COMObjDefined(), "SetDataAccessOption", [&] { COMEngine()->SetDataAccessOption(option, value); });
}

// Without an engine the answer is 0, which a caller cannot tell from a real count of 0;
// COMObjDefined tells the two apart.
int TQXDaoEngine::ISAMStats(int statNum, const Variant& reset) {
    return DaoCall(this, COMObjDefined(), "ISAMStats", 0, [&] { return COMEngine()->ISAMStats(statNum, reset); });
}

Ref<dao::Workspace> TQXDaoEngine::CreateWorkspace(const std::string& name, const std::string& userName,
                                                  const std::string& password, const Variant& useType) {
    return DaoCall(this, COMObjDefined(), "CreateWorkspace", Ref<dao::Workspace>(),
                   [&] { return COMEngine()->CreateWorkspace(name, userName, password, useType); });
}

Ref<dao::Connection> TQXDaoEngine::OpenConnection(const std::string& name, const Variant& options,
                                                  const Variant& readOnly, const Variant& connect) {
    return DaoCall(this, COMObjDefined(), "OpenConnection", Ref<dao::Connection>(),
                   [&] { return COMEngine()->OpenConnection(name, options, readOnly, connect); });
}

void TQXDaoEngine::SetOption(int option, const Variant& value) {
    DaoCall(this, COMObjDefined(), "SetOption", [&] { COMEngine()->SetOption(option, value); });
}

}  // namespace qx
