/*
 * Searches the tree of owned components and works on published properties by name. Searches at any
 * depth run through `QXIterateComponents`, `QXFindComponent` looks at one level, and the owner
 * searches climb by `GetOwner`. The functions that get or set one property answer false when it is
 * missing or of another kind, while `QXAssignObjProperties` throws. Nothing here keeps state
 * between calls.
 */
#include "foundation/components/component_utils.h"

#include "foundation/errors/exceptions.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr ResourceString kNoSuchProperty = "Property %s does not exist";

// A null class matches nothing, so a search for one comes back empty.
bool IsOf(const TComponent& component, TClass type) { return type && component.InheritsFrom(*type); }

// A property of the right name but another kind counts as missing: asking for text from an integer
// property gives null.
const PropInfo* FindProperty(const TObject* object, std::string_view name, TTypeKinds kinds) {
    const PropInfo* property = GetPropInfo(object, name);
    return property && kinds.Contains(property->kind) ? property : nullptr;
}

void CopyProperty(const PropInfo& from, TObject& source, TObject& dest) {
    const PropInfo* to = GetPropInfo(&dest, from.name);
    const bool isEvent = from.kind == PropKind::Event;
    // Events must have the very same type, since the handler is assigned as it stands. For other
    // kinds only the name is checked here.
    if (!to || (isEvent && *to->type != *from.type)) throw EPropertyError(Format(kNoSuchProperty, from.name));
    if (isEvent) {
        to->event(dest) = from.event(source);
    } else if (from.IsValue()) {
        to->SetValue(dest, from.GetValue(source));
    } else {
        to->SetObject(dest, from.GetObject(source));
    }
}

}  // namespace

// A component is visited before those it owns. If `owner` has A and B, and A has A1, the order is
// A, A1, B; `owner` itself is not visited.
TComponent* QXIterateComponents(const TComponent* owner, const TQXComponentVisitFunc& visit) {
    if (!owner || !visit) return nullptr;
    // By index, since a visit may add components.
    for (std::size_t i = 0; i < owner->GetComponents().size(); ++i) {
        const Weak<TComponent> component = owner->GetComponents()[i];
        if (visit(*component)) return component;
        if (TComponent* found = QXIterateComponents(component, visit)) return found;
    }
    return nullptr;
}

bool QXFindComponent(const TComponent* owner, TClass componentClass, TComponent*& component) {
    component = nullptr;
    for (int i = 0; owner && !component && i < owner->GetComponentCount(); ++i) {
        if (TComponent* owned = owner->GetComponents()[i]; IsOf(*owned, componentClass)) component = owned;
    }
    return component != nullptr;
}

TComponent* QXSearchComponent(const TComponent* owner, TClass componentClass, std::string_view name) {
    return QXIterateComponents(owner, [&](TComponent& component) {
        // `SameText` ignores case, so "button1" finds "Button1".
        return IsOf(component, componentClass) && (name.empty() || SameText(name, component.GetName()));
    });
}

TComponent* QXFindOwnerComponent(TComponent* component, TClass ownerClass) {
    while (component && !IsOf(*component, ownerClass)) component = component->GetOwner();
    return component;
}

bool QXFindOwnerComponent(TComponent* component, TComponent*& owner, TClass ownerClass) {
    owner = QXFindOwnerComponent(component, ownerClass);
    return owner != nullptr;
}

TComponent* QXCheckFindOwner(TComponent* component, TClass ownerClass) {
    if (TComponent* owner = QXFindOwnerComponent(component, ownerClass)) return owner;
    // A null class gets here too, since it matches no owner, and it has no name to ask for.
    const std::string className = ownerClass ? ownerClass->ClassName() : RStrUnknown.str();
    throw EQXException(MsgNoOwnerClass(className), component, "QXCheckFindOwner");
}

bool QXComponentIsLoading(const TComponent* component) {
    return component && component->GetComponentState().ContainsAny({csLoading, csReading, csWriting});
}

bool QXGetOrdinalProperty(TObject* object, std::string_view propName, int& value) {
    value = 0;
    const PropInfo* property =
        FindProperty(object, propName, {PropKind::Integer, PropKind::Boolean, PropKind::Enumeration, PropKind::Set});
    if (!property) return false;
    const Variant held = property->GetValue(*object);
    // True gives 1 and false 0. The other kinds are read as 64 bits and narrowed to `int`.
    value = property->kind == PropKind::Boolean ? held.AsBoolean() : static_cast<int>(held.AsInt64());
    return true;
}

bool QXGetStringProperty(TObject* object, std::string_view propName, std::string& value) {
    const PropInfo* property = FindProperty(object, propName, {PropKind::Text});
    value = property ? property->GetValue(*object).AsString() : "";
    return property != nullptr;
}

bool QXSetStringProperty(TObject* object, std::string_view propName, const std::string& value) {
    const PropInfo* property = FindProperty(object, propName, {PropKind::Text});
    if (property) property->SetValue(*object, value);
    return property != nullptr;
}

void QXAssignObjProperties(TObject* source, TObject* dest, TTypeKinds kinds) {
    if (!source || !dest) return;
    // The source decides what is copied, so extra properties of `dest` keep their values. If one
    // copy throws, those before it stay made.
    for (const PropInfo& property : source->ClassType().Properties()) {
        if (kinds.Contains(property.kind)) CopyProperty(property, *source, *dest);
    }
}

}  // namespace qx
