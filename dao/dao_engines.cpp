/*
 * Keeps one shared DAO engine object per library version, together with lists of the components
 * that depend on it, in a single global state. DAOEngine creates an engine on first demand and
 * applies the settings of the first engine component it finds. InitializeDaoEngines has to run
 * before components can join a list; after FinalizeDaoEngines joining and leaving do nothing.
 * CloseAllDAOComponents closes the listed workspaces and databases before it lets go of the
 * engine. The remaining functions translate names and constants, test properties, and create or
 * explore database files.
 */
#include "dao/dao_engines.h"

#include <array>

#include "dao/dao_database.h"
#include "foundation/errors/hooks.h"
#include "foundation/vocabulary.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/text/format.h"
#include "recordset/sql_executer.h"

namespace qx {
namespace {

constexpr ResourceString kNoEngine = "Unable to create DB-Engine COM Object";
// Format fills in the count, the library's name and the name of the component whose settings were
// used, in that order.
constexpr ResourceString kSeveralEngines =
    "%d DAO engine components for DAO library <%s> have been found. Property settings of DAO engine component \"%s\" "
    "have been used.\r\rShall this message be shown again?";

constexpr std::array kLibraries{dlDAO35, dlDAO36};

bool IsKnown(TDaoLibrary daoLibrary) { return daoLibrary == dlDAO35 || daoLibrary == dlDAO36; }
// The enumerator's value is the array index, so the known libraries must have the values 0 and 1.
// Callers test IsKnown first; another value would index outside the arrays.
std::size_t Slot(TDaoLibrary daoLibrary) { return static_cast<std::size_t>(daoLibrary); }

struct UnitState {
    std::array<Owned<TQXObjectList>, 2> lists;
    std::array<Ref<dao::DBEngine>, 2> engines;
    TFieldClassTable fieldClasses{};
};

Global<UnitState> gState;

/// The lists live only while the library is loaded; components may outlive them.
bool gListsMade = false;

int EngineComponentCount(TDaoLibrary daoLibrary) {
    int count = 0;
    TQXObjectList* list = DependentList(daoLibrary);
    // The list also holds workspaces and databases, so only items that cast to an engine component
    // add 1. A null list counts as 0.
    for (int i = 0; list && i < list->GetCount(); ++i) count += As<TQXDaoEngine>(list->GetItem(i)) != nullptr;
    return count;
}

void WarnOfSeveralEngines(TDaoLibrary daoLibrary, const TQXDaoEngine& used) {
    if (!ShowMultiDAOEngineWarning) return;
    const int count = EngineComponentCount(daoLibrary);
    if (count <= 1) return;
    const std::string message = Format(kSeveralEngines, count, CDAOLibraryName(daoLibrary), used.GetName());
    // Any answer but Yes clears the flag, and the warning stays off until the program sets it
    // again.
    ShowMultiDAOEngineWarning = QXMessageBox(message, svWarning, MB_YESNO) == IDYES;
}

}  // namespace

bool ShowMultiDAOEngineWarning = true;

std::string PropertyText(const std::string& name) { return name + ' ' + RStrProperty.str(); }

std::string MethodText(const std::string& name) { return name + ' ' + RStrMethod.str(); }

std::string WorkspaceTypeName(TWorkspaceTypes type) { return type == wtUseODBC ? "wtUseODBC" : "wtUseJet"; }

int DaoWorkspaceType(TWorkspaceTypes type) {
    switch (type) {
        case wtUseJet: return dao::dbUseJet;
        case wtUseODBC: return dao::dbUseODBC;
    }
    // Reached only by a value that is none of the enumerators.
    return 0;
}

std::string CDAOLibraryName(TDaoLibrary daoLibrary) {
    // Any value other than dlDAO36, even an unknown one, gets the name of the older library.
    return daoLibrary == dlDAO36 ? RStrdlDAO36.str() : RStrdlDAO35.str();
}

const TFieldClassTable& DAOFieldClasses() { return gState->fieldClasses; }

TQXObjectList* DependentList(TDaoLibrary daoLibrary) {
    // gListsMade is tested first, so the global state isn't touched before initialization or after
    // finalization. Thanks to the null result, a component destroyed late can still call
    // LeaveDependentList.
    return gListsMade && IsKnown(daoLibrary) ? gState->lists[Slot(daoLibrary)].get() : nullptr;
}

void JoinDependentList(TDaoLibrary daoLibrary, TObject* component) {
    if (TQXObjectList* list = DependentList(daoLibrary)) list->Add(component);
}

void LeaveDependentList(TDaoLibrary daoLibrary, TObject* component) {
    if (TQXObjectList* list = DependentList(daoLibrary)) list->Remove(component);
}

// Returns the engine if one exists and never creates one, in contrast to DAOEngine.
Ref<dao::DBEngine> SharedEngine(TDaoLibrary daoLibrary) {
    return IsKnown(daoLibrary) ? gState->engines[Slot(daoLibrary)] : nullptr;
}

Ref<dao::DBEngine> DAOEngine(TDaoLibrary daoLibrary) {
    if (!IsKnown(daoLibrary)) throw EQXDBError(kNoEngine, nullptr, "function DAOEngine");
    Ref<dao::DBEngine>& engine = gState->engines[Slot(daoLibrary)];
    if (!engine) {
        // `engine` refers to the slot itself, so the new object is already shared while the
        // settings are applied. Settings and warning belong to creation; later calls return the
        // stored engine directly.
        engine = CoDBEngine::Create(daoLibrary);
        if (TQXDaoEngine* settings = FirstEngineComponent(daoLibrary)) {
            settings->SetupCOMEngineProperties();
            WarnOfSeveralEngines(daoLibrary, *settings);
        }
    }
    if (!engine) throw EQXDBError(kNoEngine, nullptr, "function DAOEngine");
    return engine;
}

void CloseAllDAOComponents(TDaoLibrary daoLibrary) {
    if (!IsKnown(daoLibrary)) return;
    if (TQXObjectList* list = DependentList(daoLibrary)) {
        const int count = list->GetCount();
        // The second bound keeps the index valid if closing a component shortens the list, and the
        // first keeps components added meanwhile out of the loop.
        for (int i = 0; i < count && i < list->GetCount(); ++i) {
            TObject* item = list->GetItem(i);
            if (auto* workspace = As<TQXDaoWorkspace>(item)) {
                workspace->Close();
            } else if (auto* database = As<TQXDaoDataBase>(item)) {
                database->Close();
            }
        }
    }
    // Released after the components are closed. The next DAOEngine call creates a new engine and
    // applies the settings again.
    gState->engines[Slot(daoLibrary)].reset();
}

bool IsDaoLibraryInstalled(TDaoLibrary daoLibrary) {
    // An unknown library counts as existing so that no slot is touched for it; DAOEngine then
    // throws and the answer is false.
    const bool existed = !IsKnown(daoLibrary) || SharedEngine(daoLibrary) != nullptr;
    try {
        DAOEngine(daoLibrary);
        // An engine created just for this test is dropped again, while one that was already in use
        // stays.
        if (!existed) gState->engines[Slot(daoLibrary)].reset();
        return true;
    } catch (...) {
        if (!existed && IsKnown(daoLibrary)) gState->engines[Slot(daoLibrary)].reset();
        return false;
    }
}

bool IsValidDAOProperty(IUnknown* daoObj, const std::string& name) {
    if (!daoObj || name.empty()) return false;
    try {
        const auto object = Query<dao::DaoObject>(daoObj);
        // The collection raises an error for a name it doesn't have, and the handler turns that
        // into false.
        return object && object->GetProperties()->GetItem(Variant::OleStr(name)) != nullptr;
    } catch (...) {
        return false;
    }
}

void ExploreDaoDatabase(TQXDaoDataBase* database) {
    if (!database) return;
    if (!database->GetActive()) {
        // An inactive database is opened once, so an exception from opening ends the call before
        // the explorer starts. It is closed again right away.
        database->Open();
        database->Close();
    }
    const Ref<dao::Workspace> workspace = database->COMWorkspace();
    const std::string user = workspace ? workspace->GetUserName() : "";
    const std::string password = database->GetDAOWorkspace() ? database->GetDAOWorkspace()->PlainPassword() : "";
    QXExecuteSQL2(Format("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%s", database->GetDatabaseFile()), user,
                  password, "", {TExploreConnectionFlag::efShowSchema});
}

Ref<dao::Database> CreateDAODatabase(IUnknown* daoObject, const std::string& fileName, TQXDaoDBSortLocale sortLocale,
                                     TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                     TQXDaoDBEncryption encryption, TQXDaoDBVersion version) {
    if (!daoObject) return nullptr;
    // The caller may pass a workspace or an engine. The workspace is tried first, and an object
    // that is neither gives null.
    const auto workspace = Query<dao::Workspace>(daoObject);
    const auto engine = workspace ? nullptr : Query<dao::DBEngine>(daoObject);
    if (!workspace && !engine) return nullptr;
    // Language 1033 and code page 1252 give ";LANGID=0x409;CP=1252;COUNTRY=0". A password follows
    // as one more ";pwd=" part.
    std::string locale =
        Format(";LANGID=0x%X;CP=%d;COUNTRY=0", CQXDaoDBSortLocales[sortLocale], CQXDaoDBCharCodePages[charCodePage]);
    if (!password.empty()) locale += ";pwd=" + password;
    int options = 0;
    if (encryption != cyUndefined) options |= CQXDaoDBEncrytions[encryption];
    if (version != dvVersionUndefined) options |= CQXDaoDBVersions[version];
    // With no option bits set, the argument is omitted altogether, which leaves encryption and
    // version to the engine's defaults.
    const Variant optionArgument = options == 0 ? dao::Missing() : Variant(options);
    return engine ? engine->CreateDatabase(fileName, locale, optionArgument)
                  : workspace->CreateDatabase(fileName, locale, optionArgument);
}

std::string VarByteArrayToStr(const Variant& value) { return value.IsBytes() ? value.Text() : ""; }

void InitializeDaoEngines() {
    UnitState& state = *gState;
    state.fieldClasses = CQXDBFieldClasses();
    for (TDaoLibrary daoLibrary : kLibraries) {
        state.lists[Slot(daoLibrary)] = New<TQXObjectList>(false, true, false, nullptr, false);
    }
    // Set last, so DependentList can't hand out a list before all of them exist.
    gListsMade = true;
}

void FinalizeDaoEngines() {
    // Cleared first, so components that leave during or after the teardown find no list instead of
    // one being destroyed.
    gListsMade = false;
    UnitState& state = *gState;
    for (auto& list : state.lists) list.reset();
    for (auto& engine : state.engines) engine.reset();
}

}  // namespace qx
