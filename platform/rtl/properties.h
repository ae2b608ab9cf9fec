#pragma once

// Publishing. A class declares `static void Publish(Publisher<TFoo> published);` and defines it with this header:
//
//     void TFoo::Publish(Publisher<TFoo> published) {
//         published.Property("Delay", &TFoo::GetDelay, &TFoo::SetDelay).Default(300);
//         published.Property("Active", &TFoo::GetActive, &TFoo::SetActive).Stored(&TFoo::IsActiveStored);
//         published.Property("Caption", &TFoo::caption_);                       // A data member: read and written.
//         published.Property("Font", &TFoo::GetFont, &TFoo::SetFont);           // TFont&: a sub-object.
//         published.Property("Source", &TFoo::GetSource, &TFoo::SetSource);     // TComponent*: a reference.
//         published.Event("OnChange", &TFoo::OnChange);
//         published.Method("OkClick", &TFoo::OkClick);                          // A handler for form files to name.
//         published.Inherited("Tag").Stored(false);
//     }
//
// A getter or setter may also be a lambda that takes the object. The getter's result decides the kind of property.
// Without a `Default`, an empty text, a zero floating-point number and an Empty variant are left out of form files, and
// every other value is written.

#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/rtl/component.h"
#include "platform/rtl/prop_info.h"

namespace qx {

namespace detail {

template <class Value>
concept SetType = std::is_same_v<Value, Set<typename Value::Element>>;

template <class Value>
constexpr PropKind KindOfValue() {
    if (std::is_same_v<Value, bool>) return PropKind::Boolean;
    if (std::is_same_v<Value, char> || std::is_same_v<Value, std::string>) return PropKind::Text;
    if (std::is_enum_v<Value>) return PropKind::Enumeration;
    if (SetType<Value>) return PropKind::Set;
    if (std::is_integral_v<Value>) return PropKind::Integer;
    return std::is_same_v<Value, Variant> ? PropKind::Variant : PropKind::Float;
}

template <class Value>
Variant ToVariant(const Value& value) {
    if constexpr (std::is_enum_v<Value>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (SetType<Value>) {
        return value.Bits();
    } else if constexpr (std::is_same_v<Value, char>) {
        return std::string(value ? 1 : 0, value);
    } else {
        return value;
    }
}

[[noreturn]] void RaiseInvalidPropertyValue();

template <class Value>
Value FromVariant(const Variant& value) {
    if constexpr (std::is_same_v<Value, bool>) {
        return value.AsBoolean();
    } else if constexpr (std::is_same_v<Value, char>) {
        if (value.AsString().size() > 1) RaiseInvalidPropertyValue();
        return value.AsString()[0];
    } else if constexpr (std::is_same_v<Value, std::string>) {
        return value.AsString();
    } else if constexpr (std::is_enum_v<Value>) {
        return static_cast<Value>(value.AsInt64());
    } else if constexpr (SetType<Value>) {
        return Value::FromBits(static_cast<std::uint64_t>(value.AsInt64()));
    } else if constexpr (std::is_integral_v<Value>) {
        if (sizeof(Value) < 8 && !std::in_range<Value>(value.AsInt64())) RaiseInvalidPropertyValue();
        return static_cast<Value>(value.AsInt64());
    } else if constexpr (std::is_same_v<Value, Currency>) {
        return value.AsCurrency();
    } else if constexpr (std::is_same_v<Value, TDateTime>) {
        return value.AsDateTime();
    } else if constexpr (std::is_same_v<Value, Variant>) {
        return value;
    } else {
        return static_cast<Value>(value.AsDouble());
    }
}

template <class Object>
Object* ObjectAddress(Object* object) {
    return object;
}
template <class Object>
Object* ObjectAddress(const Handle<Object>& object) {
    return object.get();
}
template <std::derived_from<TObject> Object>
Object* ObjectAddress(const Object& object) {
    return const_cast<Object*>(&object);
}

template <class T, class Getter, class Setter>
PropInfo& DeclareObject(PublishedMembers& members, const char* name, Getter get, Setter set) {
    using Result = std::invoke_result_t<Getter, T&>;
    using Object = std::remove_pointer_t<decltype(ObjectAddress(std::declval<Result>()))>;
    constexpr bool reference =
        std::is_base_of_v<TComponent, Object> && !std::is_same_v<std::remove_cvref_t<Result>, Object>;
    PropInfo& info = members.Declare(name, reference ? PropKind::Component : PropKind::Object, typeid(Object));
    info.object_class = &Object::StaticClass();
    info.get_object = [get](TObject& self) -> TObject* {
        return ObjectAddress(std::invoke(get, static_cast<T&>(self)));
    };
    if constexpr (std::is_invocable_v<Setter, T&, Object*>) {
        info.set_object = [set](TObject& self, TObject* value) {
            std::invoke(set, static_cast<T&>(self), static_cast<Object*>(value));
        };
    } else if constexpr (!std::is_null_pointer_v<Setter>) {
        info.set_object = [set](TObject& self, TObject* value) {
            std::invoke(set, static_cast<T&>(self), Cast<Object>(value));
        };
    }
    return info;
}

template <class T, class Value, class Getter, class Setter>
PropInfo& DeclareValue(PublishedMembers& members, const char* name, Getter get, Setter set) {
    PropInfo& info = members.Declare(name, KindOfValue<Value>(), typeid(Value));
    if constexpr (std::is_enum_v<Value>) {
        info.names = EnumNames<Value>();
    } else if constexpr (SetType<Value>) {
        info.names = EnumNames<typename Value::Element>();
        info.type = &typeid(typename Value::Element);
    }
    info.get_value = [get](TObject& self) { return ToVariant<Value>(std::invoke(get, static_cast<T&>(self))); };
    if constexpr (!std::is_null_pointer_v<Setter>) {
        info.set_value = [set](TObject& self, const Variant& value) {
            std::invoke(set, static_cast<T&>(self), FromVariant<Value>(value));
        };
    }
    return info;
}

}  // namespace detail

/// Refines the property that was just published. Use it at once: it is stale after the next one.
template <class T>
class PropertyOptions {
public:
    PropertyOptions(PublishedMembers& members, PropInfo& info) : properties_(members.properties), info_(info) {}

    /// The value that form files leave out. `Create` must set it.
    template <class Value>
    PropertyOptions Default(const Value& value) const {
        info_.default_value = detail::ToVariant(value);
        return *this;
    }
    /// Every value is written, even an empty one.
    PropertyOptions NoDefault() const {
        info_.default_value.reset();
        return *this;
    }
    /// Whether form files hold the property: `false`, or a method or lambda that is asked each time.
    template <class Rule>
    PropertyOptions Stored(Rule rule) const {
        if constexpr (std::is_same_v<Rule, bool>) {
            info_.stored = [rule](TObject&) { return rule; };
        } else {
            info_.stored = [rule](TObject& self) -> bool { return std::invoke(rule, static_cast<T&>(self)); };
        }
        return *this;
    }
    /// Names for some values of an integer, or the only values of an enumeration or set. The table must stay valid.
    PropertyOptions Names(std::span<const NamedValue> names) const {
        info_.names = names;
        return *this;
    }
    /// Narrows an enumeration or set whose ordinals have no gaps to a subrange.
    template <class Enum>
    PropertyOptions Range(Enum first, Enum last) const {
        const auto start = static_cast<std::size_t>(first);
        return Names(info_.names.subspan(start, static_cast<std::size_t>(last) - start + 1));
    }
    /// Takes an inherited property out of this class's list.
    void Withdraw() const { properties_.erase(properties_.begin() + (&info_ - properties_.data())); }
    /// Moves an inherited property behind those that have been published so far.
    void MoveHere() const {
        PropInfo moved = std::move(info_);
        Withdraw();
        properties_.push_back(std::move(moved));
    }

private:
    std::vector<PropInfo>& properties_;
    PropInfo& info_;
};

template <class T>
template <class Getter, class Setter>
auto Publisher<T>::Property(const char* name, Getter get, Setter set) {
    using Result = std::invoke_result_t<Getter, T&>;
    if constexpr (requires(Result result) { detail::ObjectAddress(result); }) {
        return PropertyOptions<T>(members_, detail::DeclareObject<T>(members_, name, get, set));
    } else {
        return PropertyOptions<T>(members_,
                                  detail::DeclareValue<T, std::remove_cvref_t<Result>>(members_, name, get, set));
    }
}

/// A data member is read and written; a getter alone makes a read-only property, or a sub-object without a setter.
template <class T>
template <class Accessor>
auto Publisher<T>::Property(const char* name, Accessor access) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Accessor, T&>>;
    if constexpr (std::is_member_object_pointer_v<Accessor> && std::is_copy_constructible_v<Result>) {
        return Property(name, access, [access](T& self, const Result& value) { self.*access = value; });
    } else {
        return Property(name, access, nullptr);
    }
}

template <class T>
template <class EventType, class Class>
void Publisher<T>::Event(const char* name, EventType Class::*member) {
    members_.Declare(name, PropKind::Event, typeid(EventType)).event = [member](TObject& self) -> EventBase& {
        return static_cast<T&>(self).*member;
    };
}

template <class T>
template <class Class, class... Args>
void Publisher<T>::Method(const char* name, void (Class::*method)(Args...)) {
    using EventType = qx::Event<void(Args...)>;
    members_.methods.push_back(
        {name, &typeid(EventType), [method](TObject& self) { return EventType(&static_cast<T&>(self), method); }});
}

/// An ancestor's property, to give it another default, rule or place.
template <class T>
auto Publisher<T>::Inherited(const char* name) {
    return PropertyOptions<T>(members_, members_.Find(name));
}

}  // namespace qx
