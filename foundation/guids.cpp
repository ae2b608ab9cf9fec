#include "foundation/guids.h"

#include "foundation/files/files.h"
#include "foundation/interfaces/identity.h"
#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/com/class_table.h"
#include "platform/com/structured_storage.h"
#include "platform/rtl/text/format.h"
#include "platform/system/registry.h"

namespace qx {
namespace {

constexpr char kAroundGuid[] = " \t\r\n(){}[]\"'";
constexpr ResourceString kInvalidStorageGuid = "Invalid Storage GUID, requested GUID %s storage GUID %s";

TGUID ClassIdOf(IStorage& storage, const IUnknown* raisor, const char* routineName) {
    STATSTG stat;
    HRCheckObj(storage.Stat(&stat, STATFLAG_NONAME), raisor, routineName);
    return stat.ClassId;
}

Ref<IStorage> OpenStorageFile(const std::string& fileName, const IUnknown* raisor, const char* routineName) {
    QXCheckFileExists(fileName, raisor, routineName);
    Ref<IStorage> storage;
    HRCheckObj(StgOpenStorage(fileName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage), raisor, routineName);
    return storage;
}

}  // namespace

TGUID QXStringToGUID(std::string_view text, const IUnknown* raisor, std::string_view callerName) {
    if (const auto guid = TryStringToGUID('{' + QXStrip(text, kAroundGuid) + '}')) return *guid;
    throw EHrException(CO_E_CLASSSTRING, raisor, BuildCallingName(callerName, "QXStringToGUID"));
}

TGUID QXMakeGuid(std::string_view text, const IUnknown* raisor, std::string_view callerName) {
    return QXStrip(text, kAroundGuid).empty() ? GUID_NULL : QXStringToGUID(text, raisor, callerName);
}

TCompareResult QXCompareGuids(const TGUID& a, const TGUID& b) { return ToCompareResult(a <=> b); }

void QXCopyGuid(const IUnknown* source, IUnknown* dest, std::string_view callerName) {
    const std::string routineName = BuildCallingName(callerName, "QXCopyGuid");
    const auto from = CheckedQuery<IQXGetGUID>(source, routineName);
    CheckedQuery<IQXGetSetGUID>(dest, routineName)->SetGUID(from->GetGUID());
}

std::string QXIntfIIDName(const TGUID& iid) {
    TRegistry registry(HKEY_CLASSES_ROOT);
    return registry.OpenKey("\\Interface\\" + GUIDToString(iid)) ? registry.ReadString("") : RStrUnknown.str();
}

std::string QXIntfIIDName(std::string_view iidText) { return QXIntfIIDName(QXStringToGUID(iidText)); }

void QXCreateComObject(const TGUID& classId, LongWord, Ref<IUnknown>& object) {
    HRCheckObj(CoCreateInstance(classId, object), nullptr, "QXCreateComObject");
}

bool QXCoClassIsRegistered(const TGUID& classId) { return ProgIDFromCLSID(classId).has_value(); }

char16_t* QXCoTaskStrDupW(std::u16string_view text) {
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    if (!copy) throw EHrException(E_OUTOFMEMORY, nullptr, "QXCoTaskStrDupW");
    copy[text.copy(copy, text.size())] = u'\0';
    return copy;
}

bool QXIsStorageGuid(IStorage* storage, const TGUID& guid, const IUnknown* raisor) {
    return storage && ClassIdOf(*storage, raisor, "QXIsStorageGuid") == guid;
}

bool QXIsStorageFileGuid(const std::string& fileName, const TGUID& guid, const IUnknown* raisor) {
    return QXIsStorageGuid(OpenStorageFile(fileName, raisor, "QXIsStorageFileGuid"), guid, raisor);
}

void QXCheckIsStorageGuid(IStorage* storage, const TGUID& guid, const IUnknown* raisor) {
    constexpr char kRoutine[] = "CheckIsStorageGuid";
    if (!storage) return;
    const TGUID stored = ClassIdOf(*storage, raisor, kRoutine);
    if (stored == guid) return;
    throw EQXException(Format(kInvalidStorageGuid, GUIDToString(guid), GUIDToString(stored)), raisor, kRoutine);
}

void QXCheckIsStorageFileGuid(const std::string& fileName, const TGUID& guid, const IUnknown* raisor) {
    QXCheckIsStorageGuid(OpenStorageFile(fileName, raisor, "CheckIsStorageFileGuid"), guid, raisor);
}

}  // namespace qx
