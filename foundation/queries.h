#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/errors/checks.h"
#include "foundation/interfaces/collections.h"
#include "foundation/open_array.h"
#include "platform/rtl/variant.h"

// Naming objects and asking them for interfaces. Every routine takes objects and interfaces alike, and null. The
// checked ones throw EQXException with the caller's name, or their own when that is empty.

namespace qx {

/// "<nil>" for null.
std::string QXObjClassName(const IUnknown* object);
/// The name of a component or of an object with `IQXGetName`; else "?"; "<nil>" for null.
std::string QXObjName(const IUnknown* object);
/// These two rely on `IQXGetClassName` and `IQXGetName` alone, and answer "<Interface>" and "?" without them.
std::string QXIntfClassName(const IUnknown* intf);
std::string QXIntfName(const IUnknown* intf);

inline Ref<IUnknown> QXObjAsIntf(TObject* object) { return object; }

bool QXQueryInterface(const IUnknown* source, const IntfOut& intf);
/// Looks among the object's own interfaces, without the detours of its `QueryInterface`.
void QXCheckGetInterface(const IUnknown* object, const IntfOut& intf, std::string_view callerName = {});
void QXCheckQueryInterface(const IUnknown* source, const IntfOut& intf, std::string_view callerName = {});

/// `QXCheckQueryInterface` as an expression: `CheckedQuery<IQXGetCount>(list, "Count")->GetCount()`.
template <class I>
Ref<I> CheckedQuery(const IUnknown* source, std::string_view callerName = {}) {
    Ref<I> result;
    QXCheckQueryInterface(source, result, callerName);
    return result;
}

void QXCheckAllInterfacesSupported(const IUnknown* source, OpenArray<TGUID> iids, std::string_view callerName = {});
/// False for null.
bool QXAllInterfacesSupported(const IUnknown* source, OpenArray<TGUID> iids);

/// Throws EHrException when the item lacks the interface. `itemKind` only documents the call.
void QXCheckGetIntfByPosition(IQXGetIntfByPosition* list, int position, const IntfOut& intf,
                              std::string_view itemKind = {}, std::string_view callerName = {});

/// An interface of the object in a published property. DISP_E_MEMBERNOTFOUND when the property holds no object.
HRESULT QXGetPropertyIntf(TObject* object, std::string_view propName, const IntfOut& intf);
/// The same through the source's `IQXGetPropertyIntf`.
HRESULT QXGetPropIntfFromIntf(const IUnknown* source, const std::string& propName, const IntfOut& intf);

THandle QXHandleFromIntf(const IUnknown* source, std::string_view callerName = {});

/// True too when there are no classes.
bool QXIsOneOfClasses(const TObject* object, OpenArray<TClass> classes);

using TValueToString = std::function<std::string(const Variant& value)>;

// These join the items of a container with `IQXGetCount` and `IQXGetIntfByPosition`. Empty texts leave no separator.

std::string QXSeparatedNames(const IUnknown* container, std::string_view separator);
std::string QXSeparatedValues(const IUnknown* container, const TValueToString& valueToString,
                              std::string_view separator);
std::string QXNameAndValueString(const IUnknown* container, const TValueToString& valueToString,
                                 std::string_view separator, std::string_view nameValueSeparator);

}  // namespace qx
