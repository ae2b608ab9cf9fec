#pragma once

#include <typeinfo>

#include "platform/rtl/handles.h"

namespace qx {

/// The "IID, out Intf" pair of a query in one parameter. A `Ref<I>` converts to it and is cleared by that:
///
///     Ref<IQXGetValue> value;
///     if (Succeeded(list->GetIntfByName("Id", value))) ...
///
/// An implementation passes it on: `return item->QueryInterface(intf);`.
class IntfOut {
public:
    /// Asks for the type `I`. An object that only has another interface with the same GUID does not answer.
    template <class I>
    IntfOut(Ref<I>& target) : iid_(I::IID), type_(typeid(I)), target_(&target), store_(&Store<I>) {
        target.reset();
    }
    /// Asks by a GUID known only at run time; `target` receives the object that answers it.
    IntfOut(const TGUID& iid, Ref<IUnknown>& target) : IntfOut(target) { iid_ = iid; }

    const TGUID& IID() const { return iid_; }
    template <class I>
    bool Wants() const {
        return iid_.D1 == I::IID.D1 && iid_ == I::IID;
    }

    /// Answers the query with `intf` when it asks for `I`.
    template <class I>
    bool Offer(I* intf) const {
        return Wants<I>() && intf && store_(target_, intf, type_ == typeid(I) ? intf : nullptr);
    }

private:
    /// `exact` is the interface when it has just the type asked for; otherwise the GUID is shared and a cast decides.
    template <class I>
    static bool Store(void* target, IUnknown* unknown, void* exact) {
        I* intf = exact ? static_cast<I*>(exact) : dynamic_cast<I*>(unknown);
        *static_cast<Ref<I>*>(target) = intf;
        return intf != nullptr;
    }

    TGUID iid_;
    const std::type_info& type_;
    void* target_;
    bool (*store_)(void* target, IUnknown* unknown, void* exact);
};

/// The base of a class that adds interfaces to `Base`. A query finds exactly the interfaces that the class and its
/// ancestors list: to answer for the parent of an interface, list the parent too.
template <class Base, class... Interfaces>
class Implements : public Base, public virtual Interfaces... {
protected:
    using Base::Base;

    bool FindListedInterface(const IntfOut& intf) override {
        return (... || (intf.Wants<Interfaces>() && intf.Offer<Interfaces>(this))) || Base::FindListedInterface(intf);
    }
};

/// The interface `I` of an object or of another interface; null when it has none, or is null. Allocates nothing.
template <class I>
Ref<I> Query(const IUnknown* source) {
    Ref<I> result;
    if (source) const_cast<IUnknown*>(source)->QueryInterface(result);
    return result;
}

/// The object that answers `iid` for `source`; null when there is none.
inline Ref<IUnknown> Query(const IUnknown* source, const TGUID& iid) {
    Ref<IUnknown> result;
    if (source) const_cast<IUnknown*>(source)->QueryInterface({iid, result});
    return result;
}

}  // namespace qx
