#pragma once

#include <atomic>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/rtl/class_info.h"
#include "platform/rtl/lifetime.h"
#include "platform/rtl/unknown.h"

namespace qx {

/// The root of all classes.
///
/// Life has two phases at each end, so that virtual calls always reach the final class. `New<T>(args...)` allocates,
/// runs `Create(args...)`, then `AfterConstruction`. `Free()` runs `BeforeDestruction` and `Destroy` on the intact
/// object and then deletes it. When `Create` throws, `Destroy` runs too and must cope with what was not yet made.
class TObject : public virtual IUnknown {
public:
    using ThisClass = TObject;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& ClassType() const { return StaticClass(); }
    std::string ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const ClassInfo& ancestor) const { return ClassType().InheritsFrom(ancestor); }

    /// Destroys the object. An exception from `Destroy` arrives here after the object is gone. Does nothing while
    /// the object is already being destroyed.
    void Free();
    /// `Free` for places that must not throw: an exception goes to `ReportException`.
    void FreeAndReport() noexcept;

    /// Looks among the interfaces that the class lists or delegates, without the detours of `QueryInterface`.
    bool GetInterface(const IntfOut& intf) { return FindListedInterface(intf) || FindDelegatedInterface(intf); }
    HRESULT QueryInterface(const IntfOut& intf) override { return GetInterface(intf) ? S_OK : E_NOINTERFACE; }
    TObject& Implementor() const final { return const_cast<TObject&>(*this); }

    /// Counting by hand, for a reference that has to live outside C++. Everything else holds a `Ref`.
    int _AddRef() { return GetLifetime().AddRef(); }
    int _Release() { return GetLifetime().Release(); }

    int GetRefCount() const;
    /// Whether the release of the last reference frees the object.
    bool GetRefLifeTime() const { return ref_life_time_; }

    Lifetime& GetLifetime() const {
        Lifetime* lifetime = lifetime_.load(std::memory_order_acquire);
        return lifetime ? *lifetime : MakeLifetime();
    }

protected:
    TObject() = default;
    /// For exceptions, which are copied when thrown: the copy is another object, with no references to it.
    TObject(const TObject&) : IUnknown() {}
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    void Create() {}
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    /// An override calls `inherited::Destroy()`, through `TryFinally` when its own steps can throw.
    virtual void Destroy() {}
    /// Runs after `Destroy` has thrown, to cut the links that must not be left behind whatever was skipped.
    virtual void AfterFailedDestroy() {}

    void SetRefLifeTime(bool value);
    /// What the release of the last reference does to an object whose `RefLifeTime` is set: it frees it.
    virtual void OnFinalRelease() { Free(); }

    /// Overridden by `Implements` alone.
    virtual bool FindListedInterface(const IntfOut& intf);
    /// Override to answer an interface with another object: `intf.Wants<I>() &&
    /// Succeeded(part_->QueryInterface(intf))`.
    virtual bool FindDelegatedInterface(const IntfOut&) { return false; }

private:
    friend struct Factory;
    friend class Lifetime;
    template <class>
    friend class Ref;

    Lifetime& MakeLifetime() const;
    void FinishConstruction();
    void UpdateLifetime();
    void Delete() noexcept;

    mutable std::atomic<Lifetime*> lifetime_{nullptr};
    bool ref_life_time_ = false;
    bool constructed_ = false;
    bool destroying_ = false;
};

/// The only code that allocates objects and calls their `Create`. Use it through `New`, `NewRef` and `ClassOf`.
struct Factory {
    template <class T>
    static ClassInfo Describe(const char* name) {
        using Parent = typename T::inherited;
        static_assert(std::is_base_of_v<Parent, T> && !std::is_same_v<Parent, T>, "the parent must be a base class");
        ClassInfo::Allocator allocate = nullptr;
        if constexpr (!std::is_abstract_v<T> && !std::is_destructible_v<T>) {  // Exceptions are values.
            allocate = &Allocate<T>;
        }
        ClassInfo::PublishProc publish = nullptr;
        if constexpr (requires(Publisher<T> publisher) { T::Publish(publisher); }) {
            publish = [](PublishedMembers& members) { T::Publish(Publisher<T>(members)); };
        }
        return {name, &Parent::StaticClass(), allocate, publish};
    }

    template <class T>
    static TObject* Allocate() {
        return new T();
    }
    /// Throws EAbstractError for an abstract class.
    static TObject* Allocate(const ClassInfo& type);

    /// Runs `step` in place of `Create`, and then `AfterConstruction`. Frees the object when either throws.
    template <class Step>
    static void Build(TObject& object, Step step) {
        try {
            step();
            object.FinishConstruction();
        } catch (...) {
            object.FreeAndReport();
            throw;
        }
    }

    template <class T, class... Args>
    static T* Construct(TObject* allocated, Args&&... args) {
        T* object = static_cast<T*>(allocated);
        Build(*object, [&] { CallCreate(*object, std::forward<Args>(args)...); });
        return object;
    }

private:
    template <class T, class... Args>
    static void CallCreate(T& object, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && !requires { object.Create(); }) {
            object.CreateOwnerless();  // A parameterless constructor that overrides of `Create` cannot hide.
        } else {
            object.Create(std::forward<Args>(args)...);
        }
    }
};

}  // namespace qx

#define QX_CLASS_INFO(Class, Parent)                                                \
    friend struct ::qx::Factory;                                                    \
                                                                                    \
public:                                                                             \
    using ThisClass = Class;                                                        \
    using inherited = Parent;                                                       \
    static const ::qx::ClassInfo& StaticClass() {                                   \
        static const ::qx::ClassInfo info = ::qx::Factory::Describe<Class>(#Class); \
        return info;                                                                \
    }                                                                               \
    const ::qx::ClassInfo& ClassType() const override { return StaticClass(); }

/// Opens the body of every class that descends from `TObject`. Gives it its descriptor, the name `inherited` for its
/// parent, and a protected destructor. What follows is private.
#define QX_CLASS(Class, Parent)  \
    QX_CLASS_INFO(Class, Parent) \
protected:                       \
    ~Class() override = default; \
                                 \
private:                         \
    static_assert(true)
