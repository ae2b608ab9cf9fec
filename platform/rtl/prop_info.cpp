/*
 * Builds each class's list of published members on demand and reads or writes properties through
 * the accessors stored there. A list starts as a copy of the parent's, is edited by the class's
 * own publish procedure and is then cached in the ClassInfo. PropInfo checks kind, writability and
 * value before it calls an accessor.
 */
#include "platform/rtl/prop_info.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/rtl/library.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidPropertyValue = "Invalid property value";
constexpr ResourceString RStrReadOnlyPropertyFmt = "Property %s is read-only";
constexpr ResourceString RStrPropertyKindFmt = "Property %s is of another kind";

struct MemberTables {
    // Recursive because Published calls itself for the parent while holding the lock.
    std::recursive_mutex lock;
    // A deque, since published_ keeps pointers to its elements and adding at the end must not move
    // them.
    std::deque<PublishedMembers> tables;
};

constinit Global<MemberTables> memberTables;

template <class Properties>
auto* FindByName(Properties& properties, std::string_view name) {
    const auto found =
        std::ranges::find_if(properties, [&](const PropInfo& info) { return SameText(info.name, name); });
    return found == properties.end() ? nullptr : &*found;
}

void Require(bool condition, ResourceString message, const PropInfo& info) {
    if (!condition) throw EPropertyError(Format(message, info.name));
}

bool IsInRange(const PropInfo& info, const Variant& value) {
    if (info.kind == PropKind::Enumeration) return !NameOfValue(info.names, value.AsInt64()).empty();
    if (info.kind != PropKind::Set) return true;
    auto bits = static_cast<std::uint64_t>(value.AsInt64());
    // Clears the bit of each named member; what is left has no name. With members 0, 1 and 2, the
    // value 5 ends as 0 and is accepted, while 9 leaves 8 and is refused. Member values must stay
    // below 64 for the shift.
    for (const NamedValue& member : info.names) bits &= ~(std::uint64_t{1} << member.value);
    return bits == 0;
}

}  // namespace

void detail::RaiseInvalidPropertyValue() { throw EPropertyError(RStrInvalidPropertyValue); }

bool PropInfo::IsStored(TObject& instance) const {
    if (stored && !stored(instance)) return false;
    // An object counts as stored even without a setter, whereas a component reference or an event
    // must be writable. Defaults play no part for these kinds.
    if (!IsValue()) return kind == PropKind::Object || IsWritable();
    return IsWritable() && (!default_value || GetValue(instance) != *default_value);
}

Variant PropInfo::GetValue(TObject& instance) const {
    Require(IsValue(), RStrPropertyKindFmt, *this);
    return get_value(instance);
}

void PropInfo::SetValue(TObject& instance, const Variant& value) const {
    Require(IsValue(), RStrPropertyKindFmt, *this);
    Require(IsWritable(), RStrReadOnlyPropertyFmt, *this);
    if (!IsInRange(*this, value)) detail::RaiseInvalidPropertyValue();
    set_value(instance, value);
}

TObject* PropInfo::GetObject(TObject& instance) const {
    Require(get_object != nullptr, RStrPropertyKindFmt, *this);
    return get_object(instance);
}

void PropInfo::SetObject(TObject& instance, TObject* value) const {
    Require(get_object != nullptr, RStrPropertyKindFmt, *this);
    Require(IsWritable(), RStrReadOnlyPropertyFmt, *this);
    // Must come before the setter call, because the accessor made by DeclareObject may cast the
    // pointer without a check of its own. Null skips the test and goes to the setter.
    if (value && !value->InheritsFrom(*object_class)) detail::RaiseInvalidPropertyValue();
    set_object(instance, value);
}

PropInfo& PublishedMembers::Declare(const char* name, PropKind kind, const std::type_info& type) {
    PropInfo* inherited = FindByName(properties, name);
    PropInfo& info = inherited ? *inherited : properties.emplace_back();
    // Resets the whole entry, so an inherited default, storage rule and accessors do not survive a
    // redeclaration; only the place in the list does. The returned reference goes stale when a
    // later Declare grows the vector.
    info = {.name = name, .kind = kind, .type = &type};
    if (kind == PropKind::Text) info.default_value = "";
    if (kind == PropKind::Float) info.default_value = 0;
    if (kind == PropKind::Variant) info.default_value = Variant();
    return info;
}

PropInfo& PublishedMembers::Find(const char* name) {
    PropInfo* info = FindByName(properties, name);
    Assert(info != nullptr, name);
    return *info;
}

const PublishedMembers& ClassInfo::Published() const {
    const std::lock_guard guard(memberTables->lock);
    if (!published_) {
        PublishedMembers members = parent_ ? parent_->Published() : PublishedMembers();
        if (publish_) publish_(members);
        // Stored only once complete: if publishing throws, published_ stays null and the next call
        // starts again from the parent's list.
        published_ = &memberTables->tables.emplace_back(std::move(members));
    }
    return *published_;
}

const std::vector<PropInfo>& ClassInfo::Properties() const { return Published().properties; }

const PropInfo* ClassInfo::FindProperty(std::string_view name) const { return FindByName(Properties(), name); }

const std::vector<MethodInfo>& ClassInfo::Methods() const { return Published().methods; }

const PropInfo* GetPropInfo(const TObject* instance, std::string_view name) {
    return instance ? instance->ClassType().FindProperty(name) : nullptr;
}

TObject* GetObjectProp(TObject* instance, std::string_view name) {
    const PropInfo* info = GetPropInfo(instance, name);
    // Value properties and events have no get_object and give null here, where PropInfo::GetObject
    // would throw.
    return info && info->get_object ? info->get_object(*instance) : nullptr;
}

}  // namespace qx
