#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/rtl/enum_names.h"
#include "platform/rtl/event.h"
#include "platform/rtl/variant.h"

namespace qx {

QX_DEFINE_EXCEPTION(EPropertyError, Exception);

enum class PropKind {
    Integer,
    Boolean,
    Enumeration,  ///< Its value is the ordinal.
    Set,          ///< Its value is the bits.
    Float,        ///< A `double`, `TDateTime` or `Currency`.
    Text,         ///< A `std::string` or a `char`.
    Variant,
    Object,     ///< A part of its owner: a string list, a collection, any `TPersistent`.
    Component,  ///< A reference to a component.
    Event,
};

/// One published property of a class. Its accessors must be given objects of that class.
struct PropInfo {
    /// True for the kinds that `GetValue` and `SetValue` serve: all but objects, components and events.
    bool IsValue() const { return kind < PropKind::Object; }
    bool IsWritable() const { return set_value || set_object || event; }
    /// Whether a form file holds the property now: its rule says so, and the value is not the default.
    bool IsStored(TObject& instance) const;

    // These throw EPropertyError for the wrong kind of property, a read-only one, or a value that it cannot take.
    Variant GetValue(TObject& instance) const;
    void SetValue(TObject& instance, const Variant& value) const;
    TObject* GetObject(TObject& instance) const;
    void SetObject(TObject& instance, TObject* value) const;

    std::string name;
    PropKind kind = PropKind::Integer;
    /// The C++ type: that of the enumeration for a set, that of the class for an object or component.
    const std::type_info* type = nullptr;
    /// The values of an enumeration, the members of a set, or the integers that have names (colours, cursors).
    std::span<const NamedValue> names;
    /// The class of an object or component property.
    const ClassInfo* object_class = nullptr;
    std::optional<Variant> default_value;
    std::function<bool(TObject&)> stored;

    std::function<Variant(TObject&)> get_value;
    std::function<void(TObject&, const Variant&)> set_value;
    std::function<TObject*(TObject&)> get_object;
    std::function<void(TObject&, TObject*)> set_object;
    /// The event member. It may be assigned a placeholder, or a binding of a method with the same `type`.
    std::function<EventBase&(TObject&)> event;
};

/// A method that form files can name as an event handler.
struct MethodInfo {
    std::string name;
    /// The `Event` type that it fits.
    const std::type_info* type = nullptr;
    std::function<EventBase(TObject&)> bind;
};

struct PublishedMembers {
    /// Adds a property, or replaces the inherited one of that name in its place.
    PropInfo& Declare(const char* name, PropKind kind, const std::type_info& type);
    PropInfo& Find(const char* name);

    std::vector<PropInfo> properties;
    std::vector<MethodInfo> methods;
};

/// The published property of that name, in any letter case; null when there is none, or no object.
const PropInfo* GetPropInfo(const TObject* instance, std::string_view name);

/// The object or component that a published property holds; null when there is no such property or it holds none.
TObject* GetObjectProp(TObject* instance, std::string_view name);

}  // namespace qx
