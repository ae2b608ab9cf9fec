/*
 * Chooses an editor for each published property and converts values between the property and the
 * text a designer shows. CreatePropertyEditor starts from a default for the property's kind, lets
 * the best fitting registration replace it, and calls Initialize, which must precede any other use
 * of the editor. Reads come from the first object; writes pass through SetVarValue or
 * SetObjectValue, which update every object and then call Modified once. TClassProperty feeds the
 * parts of its objects back into GetComponentProperties, so nested properties get editors in the
 * same way.
 */
#include "platform/ide/property_editor.h"

#include <algorithm>
#include <tuple>

#include "platform/ide/string_list_editor.h"
#include "platform/rtl/library.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

struct EditorRegistration {
    TPropertyType type;
    const ClassInfo* object_class;
    std::string name;
    TPropertyEditorClass editor;
};

Global<std::vector<EditorRegistration>> registrations;

/// How far the class is from the root; -1 for none.
int Depth(const ClassInfo* info) {
    // Starting at -1 gives a root class 0 and a null class -1, so a registration for any object
    // ranks below one for the root class.
    int depth = -1;
    for (; info; info = info->ClassParent()) ++depth;
    return depth;
}

bool Applies(const EditorRegistration& registration, const TObject& object, const PropInfo& prop) {
    return registration.type.Fits(prop) &&
           (!registration.object_class || object.InheritsFrom(*registration.object_class)) &&
           (registration.name.empty() || SameText(registration.name, prop.name));
}

TPropertyEditorClass EditorForKind(const PropInfo& prop) {
    switch (prop.kind) {
        case PropKind::Integer:
            // An integer with named values shares the enumeration editor, which also accepts plain
            // numbers for this kind.
            return prop.names.empty() ? TPropertyEditorClass(Class<TIntegerProperty>()) : Class<TEnumProperty>();
        case PropKind::Boolean:
        case PropKind::Enumeration: return Class<TEnumProperty>();
        case PropKind::Set: return Class<TSetProperty>();
        case PropKind::Float: return Class<TFloatProperty>();
        case PropKind::Text:
        case PropKind::Variant: return Class<TStringProperty>();
        case PropKind::Object:
            if (prop.object_class && prop.object_class->InheritsFrom(TStrings::StaticClass())) {
                return Class<TStringListProperty>();
            }
            return Class<TClassProperty>();
        case PropKind::Component: return Class<TComponentProperty>();
        case PropKind::Event: return Class<TMethodProperty>();
    }
    return Class<TPropertyEditor>();
}

/// The names that a Boolean shows when its property gives none.
constexpr NamedValue kBooleanNames[] = {{0, "False"}, {1, "True"}};

std::span<const NamedValue> ValueNames(const PropInfo& prop) {
    // Names given by the property itself take precedence over False and True.
    if (prop.kind == PropKind::Boolean && prop.names.empty()) return kBooleanNames;
    return prop.names;
}

}  // namespace

bool TPropertyType::Fits(const PropInfo& prop) const {
    // A class type ignores the C++ type altogether and also fits properties of descendant classes.
    if (object_class) return prop.object_class && prop.object_class->InheritsFrom(*object_class);
    // Compares the type_info objects and not their addresses, since one type may have several such
    // objects across shared libraries. With neither a type nor a class set, nothing fits.
    return type && prop.type && *prop.type == *type;
}

void RegisterPropertyEditor(TPropertyType type, const ClassInfo* objectClass, std::string_view name,
                            TPropertyEditorClass editor) {
    registrations->push_back({type, objectClass, std::string(name), editor});
}

Owned<TPropertyEditor> CreatePropertyEditor(IDesigner& designer, const std::vector<TPersistent*>& objects,
                                            const PropInfo& prop) {
    Assert(!objects.empty(), "a property editor needs an object");
    TPropertyEditorClass chosen = EditorForKind(prop);
    // Lower than any real rank, whose depth is at least -1, so the first registration that fits
    // always replaces the default.
    std::tuple<bool, int> best{false, -2};
    for (const EditorRegistration& registration : *registrations) {
        if (!Applies(registration, *objects.front(), prop)) continue;
        // Tuples compare from the left, so a name outweighs any depth: {true, -1} beats {false,
        // 5}.
        const std::tuple<bool, int> rank{!registration.name.empty(), Depth(registration.object_class)};
        // Equal ranks also replace the choice, which is how the later registration wins.
        if (rank >= best) {
            best = rank;
            chosen = registration.editor;
        }
    }
    Owned<TPropertyEditor> editor = chosen.New();
    editor->Initialize(designer, objects, prop);
    return editor;
}

void GetComponentProperties(IDesigner& designer, const std::vector<TPersistent*>& objects, const TGetPropProc& proc,
                            bool withEvents) {
    if (objects.empty()) return;
    for (const PropInfo& prop : objects.front()->ClassType().Properties()) {
        if (prop.kind == PropKind::Event && !withEvents) continue;
        // Each object must have a property of this name and of the same kind; the same name with
        // another kind is not enough.
        const bool shared = std::ranges::all_of(objects, [&](TPersistent* object) {
            const PropInfo* own = object->ClassType().FindProperty(prop.name);
            return own && own->kind == prop.kind;
        });
        if (!shared) continue;
        // The loop owns the editor for one iteration, so proc should use it during the call and
        // not keep the reference.
        Owned<TPropertyEditor> editor = CreatePropertyEditor(designer, objects, prop);
        proc(*editor);
    }
}

void TPropertyEditor::Initialize(IDesigner& designer, std::vector<TPersistent*> objects, const PropInfo& prop) {
    designer_ = &designer;
    objects_ = std::move(objects);
    // Only the address is kept, so the property description must outlive the editor.
    prop_ = &prop;
}

// Properties that are not plain values show as empty here, and SetValue below ignores text for
// them. Editors for such properties override these methods.
std::string TPropertyEditor::GetValue() { return prop_->IsValue() ? GetStrValue() : std::string(); }

void TPropertyEditor::SetValue(const std::string& value) {
    if (prop_->IsValue()) SetStrValue(value);
}

void TPropertyEditor::Edit() {
    if (!GetAttributes().Contains(paValueList)) return;
    std::vector<std::string> values;
    GetValues([&](const std::string& value) { values.push_back(value); });
    if (values.empty()) return;
    const auto current = std::ranges::find_if(values, [&](const std::string& v) { return SameText(v, GetValue()); });
    // Wraps from the last value to the first, and also starts at the first when the current text
    // is not in the list. With False and True, a Boolean at True moves to False. The order is that
    // of GetValues, even when the designer sorts its list.
    const auto next = current == values.end() || current + 1 == values.end() ? values.begin() : current + 1;
    SetValue(*next);
}

Variant TPropertyEditor::GetVarValue() const { return prop_->GetValue(*objects_.front()); }

void TPropertyEditor::SetVarValue(const Variant& value) {
    for (TPersistent* object : objects_) prop_->SetValue(*object, value);
    Modified();
}

TObject* TPropertyEditor::GetObjectValue() const { return prop_->GetObject(*objects_.front()); }

void TPropertyEditor::SetObjectValue(TObject* value) {
    for (TPersistent* object : objects_) prop_->SetObject(*object, value);
    Modified();
}

void TIntegerProperty::SetValue(const std::string& value) {
    const std::optional<int> number = TryStrToInt(value);
    // Thrown before any object is written, so a bad text leaves them all unchanged.
    if (!number) throw EPropertyError("\"" + value + "\" is not a valid integer value");
    SetOrdValue(*number);
}

std::string TFloatProperty::GetValue() { return FloatToStr(GetVarValue().AsDouble()); }

void TFloatProperty::SetValue(const std::string& value) {
    const std::optional<double> number = TryStrToFloat(value);
    if (!number) throw EPropertyError("\"" + value + "\" is not a valid floating point value");
    SetVarValue(*number);
}

std::string TEnumProperty::GetValue() {
    const std::int64_t ordinal = GetVarValue().AsInt64();
    const bool boolean = GetPropInfo().kind == PropKind::Boolean;
    for (const NamedValue& named : ValueNames(GetPropInfo())) {
        // Any nonzero Boolean counts as true: an ordinal of -1 does not equal 1 but still shows as
        // True.
        if (named.value == ordinal || (boolean && named.value != 0 && ordinal != 0)) return std::string(named.name);
    }
    return std::to_string(ordinal);
}

void TEnumProperty::SetValue(const std::string& value) {
    for (const NamedValue& named : ValueNames(GetPropInfo())) {
        if (SameText(named.name, value)) {
            // Passes a bool and not the ordinal, so the Variant holds a Boolean.
            if (GetPropInfo().kind == PropKind::Boolean) return SetVarValue(named.value != 0);
            return SetVarValue(named.value);
        }
    }
    const std::optional<std::int64_t> number = TryStrToInt64(value);
    // Numbers are taken only for integer properties; an enumeration or a Boolean must be given by
    // name.
    if (!number || GetPropInfo().kind != PropKind::Integer) throw EPropertyError("Invalid property value");
    SetVarValue(*number);
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
    for (const NamedValue& named : ValueNames(GetPropInfo())) proc(std::string(named.name));
}

std::string TSetProperty::GetValue() {
    const auto bits = static_cast<std::uint64_t>(GetVarValue().AsInt64());
    std::string text;
    for (const NamedValue& member : GetPropInfo().names) {
        // The bound comes first because shifting a 64-bit value by 64 or more is undefined. Bits
        // of 5 select the members with values 0 and 2.
        if (member.value < 64 && (bits >> member.value & 1) != 0) {
            if (!text.empty()) text += ',';
            text += member.name;
        }
    }
    return "[" + text + "]";
}

void TSetProperty::SetValue(const std::string& value) {
    std::string rest = Trim(value);
    // The brackets are optional, but are removed only as a pair.
    if (rest.starts_with('[') && rest.ends_with(']')) rest = rest.substr(1, rest.size() - 2);
    std::uint64_t bits = 0;
    // For "a, b", of size 4, the first pass takes a and moves start to 2. The second finds no
    // comma, uses 4 as the end, takes b and moves start to 5, which ends the loop.
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t comma = std::min(rest.find(',', start), rest.size());
        const std::string name = Trim(std::string_view(rest).substr(start, comma - start));
        start = comma + 1;
        // Lets "[]" give the empty set, and passes over stray commas.
        if (name.empty()) continue;
        const auto member = std::ranges::find_if(GetPropInfo().names, [&](auto& m) { return SameText(m.name, name); });
        if (member == GetPropInfo().names.end()) throw EPropertyError("Invalid property value: " + name);
        bits |= std::uint64_t{1} << member->value;
    }
    // Written only after every name is resolved, so an unknown one changes no object. A repeated
    // name merely sets its bit again.
    SetVarValue(static_cast<std::int64_t>(bits));
}

std::string TClassProperty::GetValue() {
    TObject* object = GetObjectValue();
    return object ? "(" + object->ClassName() + ")" : std::string();
}

void TClassProperty::GetProperties(const TGetPropProc& proc) {
    std::vector<TPersistent*> parts;
    for (int i = 0; i < PropCount(); ++i) {
        auto* part = As<TPersistent>(GetPropInfo().GetObject(*GetComponent(i)));
        // If even one object has no such part, no subproperties are offered at all, since the
        // nested editors need a part from each object.
        if (!part) return;
        parts.push_back(part);
    }
    // The parts take the place of the objects, while the designer stays the same, so a change in a
    // part still marks the form as modified. Events of the parts are left out by default.
    GetComponentProperties(GetDesigner(), parts, proc);
}

std::string TComponentProperty::GetValue() {
    auto* component = As<TComponent>(GetObjectValue());
    return component ? component->GetName() : std::string();
}

void TComponentProperty::SetValue(const std::string& value) {
    const std::string name = Trim(value);
    // Blank text clears the reference instead of being looked up as a name.
    if (name.empty()) return SetObjectValue(nullptr);
    TComponent* component = GetDesigner().GetComponent(name);
    const ClassInfo* type = GetPropInfo().object_class;
    // The class is checked here because the designer finds components by name alone. A property
    // without a class accepts any component.
    if (!component || (type && !component->InheritsFrom(*type))) throw EPropertyError("Invalid property value");
    SetObjectValue(component);
}

void TComponentProperty::GetValues(const TGetStrProc& proc) {
    GetDesigner().GetComponentNames(
        GetPropInfo().object_class ? *GetPropInfo().object_class : TComponent::StaticClass(), proc);
}

// Reads the event of the first object directly, as an event has no value to convert to text.
std::string TMethodProperty::GetValue() { return GetPropInfo().event(*GetComponent(0)).PlaceholderName(); }

}  // namespace qx
