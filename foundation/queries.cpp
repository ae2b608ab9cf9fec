/*
 * Finds names, class names, interfaces and handles for objects that may be null. Unchecked queries
 * answer with a bool, an HRESULT or a placeholder text; checked ones send a failure to
 * RaiseNotSupported or, for list entries, to HRCheckIntf. The routines that join texts build an
 * Items over the container, which checks the container's two interfaces first and then fetches
 * entries by position. Lookups of interface names hold the object through Borrowed while they
 * query it.
 */
#include "foundation/queries.h"

#include <algorithm>

#include "foundation/interfaces/identity.h"
#include "foundation/interfaces/values.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/prop_info.h"

namespace qx {
namespace {

constexpr ResourceString kTheObject = "The Object";
constexpr ResourceString kTheList = "The List";

// A null source is left to QXCheckPointer, which keeps the message about a missing interface for
// objects that exist.
[[noreturn]] void RaiseNotSupported(const IUnknown* source, const TGUID& iid, const std::string& routineName) {
    QXCheckPointer(source, kTheObject, nullptr, routineName);
    throw EQXException(MsgIntfNotSupported(kTheObject, iid), source, routineName);
}

/// The items of a container, for the routine whose name its exceptions carry.
class Items {
public:
    // Both interfaces are demanded here, so a container that lacks one throws before any text is
    // built.
    Items(const IUnknown* container, std::string_view routineName)
        : routine_name_(routineName),
          count_(CheckedQuery<IQXGetCount>(container, routineName)),
          list_(CheckedQuery<IQXGetIntfByPosition>(container, routineName)) {}

    std::string Name(int position) const { return At<IQXGetName>(position)->GetName(); }
    Variant Value(int position) const { return At<IQXGetValue>(position)->GetValue(); }

    // The count is read once, before the first entry, so textAt must not shorten the list: a later
    // position would find no entry.
    std::string Join(std::string_view separator, const std::function<std::string(int)>& textAt) const {
        std::string result;
        for (int i = 0, count = count_->GetCount(); i < count; ++i) {
            result = QXAppendWithSeparator(std::move(result), separator, textAt(i));
        }
        return result;
    }

private:
    template <class I>
    Ref<I> At(int position) const {
        Ref<I> item;
        // An entry without the interface throws instead of being left out, so a single one makes
        // the whole join fail.
        QXCheckGetIntfByPosition(list_, position, item, RStrListEntry, routine_name_);
        return item;
    }

    // A view, not a copy: the text must outlive the Items. The callers here pass literals.
    std::string_view routine_name_;
    Ref<IQXGetCount> count_;
    Ref<IQXGetIntfByPosition> list_;
};

/// Holds an object for the span of a query, and never frees it: one that lives by its references may have none yet.
class Borrowed {
public:
    // Take an object whose count is still 0. A query's Ref alone would go to 1 and back to 0, and
    // free the object. With this reference the query goes from 1 to 2 and back to 1, and Abandon
    // then gives up the last one without freeing.
    explicit Borrowed(const IUnknown& object) : lifetime_(object.Implementor().GetLifetime()) { lifetime_.AddRef(); }
    // A copy would abandon the same reference twice.
    Borrowed(const Borrowed&) = delete;
    ~Borrowed() { lifetime_.Abandon(); }

private:
    Lifetime& lifetime_;
};

}  // namespace

std::string QXObjClassName(const IUnknown* object) {
    return object ? object->Implementor().ClassName() : RStrNil.str();
}

std::string QXObjName(const IUnknown* object) {
    const auto* component = As<TComponent>(object);
    return component ? component->GetName() : QXIntfName(object);
}

std::string QXIntfClassName(const IUnknown* intf) {
    if (!intf) return RStrNil;
    // Must be declared before `named`: locals are destroyed in reverse order, so the query's
    // reference goes first, while this one still holds the object.
    const Borrowed borrowed(*intf);
    const auto named = Query<IQXGetClassName>(intf);
    return named ? named->GetClassName() : RStrInterface.str();
}

std::string QXIntfName(const IUnknown* intf) {
    if (!intf) return RStrNil;
    const Borrowed borrowed(*intf);
    const auto named = Query<IQXGetName>(intf);
    return named ? named->GetName() : RStrUnknown.str();
}

bool QXQueryInterface(const IUnknown* source, const IntfOut& intf) {
    // Only S_OK counts, so another success code is a no. The cast is needed because QueryInterface
    // is not const.
    return source && const_cast<IUnknown*>(source)->QueryInterface(intf) == S_OK;
}

void QXCheckGetInterface(const IUnknown* object, const IntfOut& intf, std::string_view callerName) {
    if (object && object->Implementor().GetInterface(intf)) return;
    RaiseNotSupported(object, intf.IID(), BuildCallingName(callerName, "QXCheckGetInterface"));
}

void QXCheckQueryInterface(const IUnknown* source, const IntfOut& intf, std::string_view callerName) {
    if (QXQueryInterface(source, intf)) return;
    RaiseNotSupported(source, intf.IID(), BuildCallingName(callerName, "QXCheckQueryInterface"));
}

void QXCheckAllInterfacesSupported(const IUnknown* source, OpenArray<TGUID> iids, std::string_view callerName) {
    for (const TGUID& iid : iids) {
        // Declared inside the loop, so each interface is released before the next is asked for.
        // The first one missing throws.
        Ref<IUnknown> found;
        QXCheckQueryInterface(source, {iid, found}, callerName);
    }
}

bool QXAllInterfacesSupported(const IUnknown* source, OpenArray<TGUID> iids) {
    // Null is false even for an empty list, while any other source supports an empty list.
    return source && std::all_of(iids.begin(), iids.end(), [&](const TGUID& iid) { return Query(source, iid).get(); });
}

void QXCheckGetIntfByPosition(IQXGetIntfByPosition* list, int position, const IntfOut& intf, std::string_view,
                              std::string_view callerName) {
    QXCheckPointer(list, kTheList, nullptr, callerName);
    const HRESULT result = list->GetIntfByPosition(position, intf);
    // The message is built only on failure, which spares successful lookups the string work.
    if (Failed(result))
        HRCheckIntf(result, list, callerName, MsgNoItemIntfPrefix(std::to_string(position), intf.IID()));
}

HRESULT QXGetPropertyIntf(TObject* object, std::string_view propName, const IntfOut& intf) {
    if (!object || propName.empty()) return E_INVALIDARG;
    TObject* held = GetObjectProp(object, propName);
    return held ? CQIResult[held->GetInterface(intf)] : DISP_E_MEMBERNOTFOUND;
}

HRESULT QXGetPropIntfFromIntf(const IUnknown* source, const std::string& propName, const IntfOut& intf) {
    if (!source) return E_POINTER;
    Ref<IQXGetPropertyIntf> properties;
    const HRESULT result = const_cast<IUnknown*>(source)->QueryInterface(properties);
    return Failed(result) ? result : properties->GetPropertyIntf(propName, intf);
}

THandle QXHandleFromIntf(const IUnknown* source, std::string_view callerName) {
    return CheckedQuery<IQXGetHandle>(source, callerName)->GetHandle();
}

bool QXIsOneOfClasses(const TObject* object, OpenArray<TClass> classes) {
    // A null object or a null class matches nothing, but an empty list below answers true before
    // this is asked, even for a null object.
    const auto matches = [&](TClass type) { return object && type && object->InheritsFrom(*type); };
    return classes.empty() || std::any_of(classes.begin(), classes.end(), matches);
}

std::string QXSeparatedNames(const IUnknown* container, std::string_view separator) {
    const Items items(container, "QXSeparatedNames");
    return items.Join(separator, [&](int i) { return items.Name(i); });
}

std::string QXSeparatedValues(const IUnknown* container, const TValueToString& valueToString,
                              std::string_view separator) {
    Assert(valueToString != nullptr);
    const Items items(container, "QXSeparatedValues");
    return items.Join(separator, [&](int i) { return valueToString(items.Value(i)); });
}

std::string QXNameAndValueString(const IUnknown* container, const TValueToString& valueToString,
                                 std::string_view separator, std::string_view nameValueSeparator) {
    Assert(valueToString != nullptr);
    const Items items(container, "QXNameAndValueString");
    // With separators ", " and "=", entries A and B with values 1 and 2 give "A=1, B=2". An entry
    // with an empty value text gives just its name, without "=".
    return items.Join(separator, [&](int i) {
        std::string name = items.Name(i);
        return QXAppendWithSeparator(std::move(name), nameValueSeparator, valueToString(items.Value(i)));
    });
}

}  // namespace qx
