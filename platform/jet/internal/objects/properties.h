/*
 * Declares properties as a name, a type and two callbacks, and offers a builder that turns an
 * object's getters into a list of them.
 */
#pragma once

#include "platform/jet/internal/objects/collection.h"

namespace qx::jet {

struct PropertyInfo {
    std::string name;
    int type;
    std::function<Variant()> get;
    // May be left empty, which makes the property read-only.
    std::function<void(const Variant&)> set;
};

Ref<Property> MakeProperty(PropertyInfo info);
/// A property that holds its own value.
Ref<Property> MakeDetachedProperty(std::string name, int type, const Variant& value);

/// Lists the properties of an object. `Holder` is `Ref`, or `Weak` for an object that keeps its own list.
template <class Object, template <class> class Holder = Ref>
class PropertyList {
public:
    explicit PropertyList(Object* object) : object_(object) {}

    template <class Getter>
    PropertyList& Add(const char* name, int type, Getter get, void (*set)(Object&, const Variant&) = nullptr) {
        // The getter runs at each read, so the list never holds stale values. The callbacks copy
        // the holder, not the PropertyList, which may be a temporary.
        PropertyInfo info{name, type, [object = object_, get] { return AsOle(std::invoke(get, Alive(object))); }};
        if (set) info.set = [object = object_, set](const Variant& value) { set(Alive(object), value); };
        items_.push_back(MakeProperty(std::move(info)));
        return *this;
    }

    std::vector<Ref<Property>> Items() const { return items_; }
    operator Ref<Properties>() const { return FixedCollection<Properties>(items_); }

private:
    // With a Weak holder the object can be gone before its properties are; a read or write then
    // fails instead of using a null pointer.
    static Object& Alive(const Holder<Object>& object) {
        if (!object) Fail(kObjectInvalid);
        return *object;
    }
    // Strings leave as OLE strings; other values pass through unchanged.
    static Variant AsOle(Variant value) { return value.Type() == varString ? Variant::OleStr(value.Text()) : value; }

    Holder<Object> object_;
    std::vector<Ref<Property>> items_;
};

}  // namespace qx::jet
