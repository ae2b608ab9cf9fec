#pragma once

// The engines that all DAO components of a version share, the lists of those components, and the settings with which
// database files are made.

#include <cstdint>
#include <string>

#include "comdataset/dao_creators.h"
#include "comdataset/fields/typed_fields.h"
#include "foundation/collections/lists.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

class TQXDaoDataBase;

enum class TQXDaoDBVersion : std::uint8_t {
    dvVersionUndefined,
    dvVersion10,
    dvVersion11,
    dvVersion20,
    dvVersion30,
    dvVersion40
};
using enum TQXDaoDBVersion;

enum class TQXDaoDBEncryption : std::uint8_t { cyUndefined, cyEncrypt, cyDecrypt };
using enum TQXDaoDBEncryption;

enum class TQXDaoDBCharCodePage : std::uint8_t {
    cpCodePageUndefined,
    cpCodePageArabic,
    cpCodePageEasternEurope,
    cpCodePageWesternEurope,
    cpCodePageGreek,
    cpCodePageHebrew,
    cpCodePageCyrillic,
    cpCodePageTurkish,
    cpCodePageJapanese,
    cpCodePageChineseSimplified,
    cpCodePageChineseTraditional,
    cpCodePageKorean,
    cpCodePageThai
};
using enum TQXDaoDBCharCodePage;

enum class TQXDaoDBSortLocale : std::uint8_t {
    slSortUndefined,
    slSortNeutral,
    slSortArabic,
    slSortCyrillic,
    slSortCzech,
    slSortDutch,
    slSortGeneral,
    slSortGreek,
    slSortHebrew,
    slSortHungarian,
    slSortIcelandic,
    slSortNorwdan,
    slSortPDXIntl,
    slSortPDXNor,
    slSortPDXSwe,
    slSortPolish,
    slSortSpanish,
    slSortSwedFin,
    slSortTurkish,
    slSortJapanese,
    slSortChineseSimplified,
    slSortChineseTraditional,
    slSortKorean,
    slSortThai,
    slSortSlovenian
};
using enum TQXDaoDBSortLocale;

// The engine's values of each setting; the first value of each enumeration means that none is given.
inline constexpr EnumArray<dvVersion40, int> CQXDaoDBVersions{{0, 1, 8, 16, 32, 64}};
inline constexpr EnumArray<cyDecrypt, int> CQXDaoDBEncrytions{{0, 2, 4}};
inline constexpr EnumArray<cpCodePageThai, int> CQXDaoDBCharCodePages{
    {-1, 1256, 1250, 1252, 1253, 1255, 1251, 1254, 932, 936, 950, 949, 874}};
inline constexpr EnumArray<slSortSlovenian, int> CQXDaoDBSortLocales{
    {-1,   1024, 1025, 1049, 1029, 1043, 1033, 1032, 1037, 1038, 1039, 1030, 1033,
     1030, 1053, 1045, 1034, 1053, 1055, 1041, 2052, 1028, 1042, 1054, 1060}};

/// The kind of a workspace: the engine's own files, or ODBC data sources.
enum class TWorkspaceTypes : std::uint8_t { wtUseJet, wtUseODBC };
using enum TWorkspaceTypes;

/// "wtUseJet" or "wtUseODBC".
std::string WorkspaceTypeName(TWorkspaceTypes type);

/// "Name Property" and "Name Method": how the messages of the checks name a member.
std::string PropertyText(const std::string& name);
std::string MethodText(const std::string& name);

/// The workspace type that a member of a DAO object needs, and the member's name for the message.
struct TWorkspaceRequirement {
    TWorkspaceTypes type;
    std::string what;
};
/// The engine's number of a workspace type; 0 for a value outside the enumeration.
int DaoWorkspaceType(TWorkspaceTypes type);

inline constexpr ResourceString RStrdlDAO35 = "dlDAO35";
inline constexpr ResourceString RStrdlDAO36 = "dlDAO36";
inline constexpr ResourceString RStrUnableToComputeFieldOffs =
    "Unable to compute Field Offsets. Fields Property of COM-Object is undefined.";
inline constexpr ResourceString RStrFieldIsReadOnly = "Field '%s' in Recordset '%s' is Readonly.";

/// Whether the several-engine-components warning is shown.
extern bool ShowMultiDAOEngineWarning;
/// "dlDAO35", "dlDAO36".
std::string CDAOLibraryName(TDaoLibrary daoLibrary);
inline EnumArray<dlDAO36, std::string> CDAOLibraryNames() { return {{RStrdlDAO35.str(), RStrdlDAO36.str()}}; }
/// The field class that a DAO dataset makes for each type.
const TFieldClassTable& DAOFieldClasses();

/// The live DAO components of a version, in the order in which they joined; null while the library is not loaded.
TQXObjectList* DependentList(TDaoLibrary daoLibrary);
inline TQXObjectList* Engine35DependentList() { return DependentList(dlDAO35); }
inline TQXObjectList* Engine36DependentList() { return DependentList(dlDAO36); }
/// These two do nothing without the list.
void JoinDependentList(TDaoLibrary daoLibrary, TObject* component);
void LeaveDependentList(TDaoLibrary daoLibrary, TObject* component);

/// The engine of the version, made on first use with the settings of the version's first engine component.
Ref<dao::DBEngine> DAOEngine(TDaoLibrary daoLibrary);
/// The engine of the version if it has been made, and null otherwise.
Ref<dao::DBEngine> SharedEngine(TDaoLibrary daoLibrary);
/// Closes the version's workspace and database components, and lets its engine go.
void CloseAllDAOComponents(TDaoLibrary daoLibrary);
/// Never throws, and leaves no engine behind that was not there.
bool IsDaoLibraryInstalled(TDaoLibrary daoLibrary);
/// Whether the object's Properties have one of that name. Never throws.
bool IsValidDAOProperty(IUnknown* daoObj, const std::string& name);
/// Opens the SQL tool on the database's file.
void ExploreDaoDatabase(TQXDaoDataBase* database);

/// Makes a database file through a workspace or an engine; null for any other object.
Ref<dao::Database> CreateDAODatabase(IUnknown* daoObject, const std::string& fileName, TQXDaoDBSortLocale sortLocale,
                                     TQXDaoDBCharCodePage charCodePage, const std::string& password,
                                     TQXDaoDBEncryption encryption, TQXDaoDBVersion version);
/// The bytes of a one-dimensional byte array, and empty for anything else.
std::string VarByteArrayToStr(const Variant& value);

/// For the library's start and end.
void InitializeDaoEngines();
void FinalizeDaoEngines();

}  // namespace qx
