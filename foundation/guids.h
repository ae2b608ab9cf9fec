#pragma once

#include <string>
#include <string_view>

#include "foundation/vocabulary.h"
#include "platform/com/com_runtime.h"
#include "platform/rtl/object.h"

// GUIDs, and the interfaces, classes and compound files that they identify.

namespace qx {

struct IStorage;

/// The braced form, in capitals.
inline std::string QXGuidToString(const TGUID& guid) { return GUIDToString(guid); }
inline TGUID QXCreateGuid() { return CreateGUID(); }
/// True for the braced form alone.
inline bool QXIsGUID(std::string_view text) { return TryStringToGUID(text).has_value(); }
/// Takes the digits bare or in any brackets, quotes and whitespace. Throws EHrException.
TGUID QXStringToGUID(std::string_view text, const IUnknown* raisor = nullptr, std::string_view callerName = {});
/// The same, but GUID_NULL for a text with nothing in it.
TGUID QXMakeGuid(std::string_view text, const IUnknown* raisor = nullptr, std::string_view callerName = {});

/// In the order of their texts.
TCompareResult QXCompareGuids(const TGUID& a, const TGUID& b);
inline bool QXEqualGuids(const TGUID& a, const TGUID& b) { return a == b; }
/// From an `IQXGetGUID` to an `IQXGetSetGUID`.
void QXCopyGuid(const IUnknown* source, IUnknown* dest, std::string_view callerName = {});

/// The name that the registry has for an interface; "?" when it has none.
std::string QXIntfIIDName(const TGUID& iid);
std::string QXIntfIIDName(std::string_view iidText);

/// Throws EHrException. Every class runs in the process, whatever the context.
void QXCreateComObject(const TGUID& classId, LongWord clsContext, Ref<IUnknown>& object);
bool QXCoClassIsRegistered(const TGUID& classId);
/// A copy with a terminating zero, which the receiver frees with `CoTaskMemFree`.
char16_t* QXCoTaskStrDupW(std::u16string_view text);

/// Whether the storage has that class id; false for null.
bool QXIsStorageGuid(IStorage* storage, const TGUID& guid, const IUnknown* raisor = nullptr);
/// Throws when the file is missing, in use, or no compound file.
bool QXIsStorageFileGuid(const std::string& fileName, const TGUID& guid, const IUnknown* raisor = nullptr);
/// These throw EQXException for another class id. A null storage passes.
void QXCheckIsStorageGuid(IStorage* storage, const TGUID& guid, const IUnknown* raisor = nullptr);
void QXCheckIsStorageFileGuid(const std::string& fileName, const TGUID& guid, const IUnknown* raisor = nullptr);

}  // namespace qx
