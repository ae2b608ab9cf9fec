#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "platform/rtl/root_object.h"

namespace qx {

/// What `Weak`, `Ref` and `Owned` share: a pointer that reads as null once its object has been freed. Going through
/// an empty one with `->` or `*` throws EAccessViolation.
template <class T>
class Handle {
public:
    T* get() const { return lifetime_ && lifetime_->Object() ? pointer_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const {
        T* pointer = get();
        if (!pointer) RaiseNoObject(lifetime_ != nullptr);
        return pointer;
    }
    T& operator*() const { return *operator->(); }

protected:
    constexpr Handle() = default;
    explicit Handle(T* pointer)
        : pointer_(pointer), lifetime_(pointer ? &pointer->Implementor().GetLifetime() : nullptr) {}
    Handle(const Handle&) = default;
    Handle(Handle&& other) noexcept { Swap(other); }
    ~Handle() = default;

    void Swap(Handle& other) noexcept {
        std::swap(pointer_, other.pointer_);
        std::swap(lifetime_, other.lifetime_);
    }

    T* pointer_ = nullptr;
    Lifetime* lifetime_ = nullptr;
};

/// Borrows an object without counting, and notices when it is freed. For back pointers that may outlive their target,
/// and for code that calls a handler which may free the caller: `Weak<TTimer> alive(this); OnTimer(); if (alive) ...`.
template <class T>
class Weak : public Handle<T> {
public:
    constexpr Weak() = default;
    constexpr Weak(std::nullptr_t) {}
    Weak(T* pointer) : Handle<T>(pointer) { Pin(); }
    template <std::derived_from<T> U>
    Weak(const Handle<U>& other) : Weak(other.get()) {}
    Weak(const Weak& other) : Handle<T>(other) { Pin(); }
    Weak(Weak&&) noexcept = default;
    Weak& operator=(Weak other) noexcept {
        this->Swap(other);
        return *this;
    }
    ~Weak() {
        if (this->lifetime_) this->lifetime_->Unpin();
    }

    void reset() { *this = nullptr; }

private:
    void Pin() {
        if (this->lifetime_) this->lifetime_->Pin();
    }
};

/// Frees its object at the end, unless someone else (its owner, say) has done so first. An object that frees itself
/// is shared rather than owned: `Owned` then holds one reference to it, so that passing references cannot free it.
template <class T>
class Owned : public Handle<T> {
public:
    constexpr Owned() = default;
    constexpr Owned(std::nullptr_t) {}
    explicit Owned(T* pointer) : Handle<T>(pointer), shared_(pointer && pointer->GetRefLifeTime()) {
        if (this->lifetime_) this->lifetime_->Pin();
        if (shared_) this->lifetime_->AddRef();
    }
    Owned(Owned&& other) noexcept : Handle<T>(std::move(other)), shared_(std::exchange(other.shared_, false)) {}
    template <std::derived_from<T> U>
    Owned(Owned<U>&& other) : Owned(static_cast<T*>(other.release())) {}
    Owned& operator=(Owned other) noexcept {
        this->Swap(other);
        std::swap(shared_, other.shared_);
        return *this;
    }
    operator T*() const& { return this->get(); }
    /// A temporary frees its object at the end of the expression, so its pointer would dangle: `.get()` it explicitly
    /// where the object is used within that expression.
    operator T*() const&& = delete;
    ~Owned() {
        if (!this->lifetime_) return;
        if (shared_) {
            this->lifetime_->Release();
        } else if (TObject* object = this->lifetime_->Object()) {
            object->FreeAndReport();
        }
        this->lifetime_->Unpin();
    }

    /// Lets go of the object now. Unlike the destructor, passes on an exception from `Destroy`.
    void reset() {
        Owned old(std::move(*this));
        if (!old.shared_ && old) old.lifetime_->Object()->Free();
    }

    /// Leaves the object to someone else, usually its owner.
    T* release() {
        T* pointer = this->get();
        if (std::exchange(shared_, false)) this->lifetime_->Abandon();
        if (Lifetime* lifetime = std::exchange(this->lifetime_, nullptr)) lifetime->Unpin();
        this->pointer_ = nullptr;
        return pointer;
    }

private:
    bool shared_ = false;
};

/// A counted reference to an interface or object. It keeps alive only an object that frees itself; one that its owner
/// frees is gone regardless, and the reference then reads as null. An exception from the last release is reported
/// (`ReportException`), not thrown.
template <class T>
class Ref : public Handle<T> {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* pointer) : Handle<T>(pointer) { AddRef(); }
    template <std::derived_from<T> U>
    Ref(const Handle<U>& other) : Ref(other.get()) {}
    /// Takes over: from now on the object lives as long as its references.
    template <std::derived_from<T> U>
    Ref(Owned<U>&& owned) : Ref(owned.release()) {
        if (this->pointer_) this->lifetime_->Object()->SetRefLifeTime(true);
    }
    Ref(const Ref& other) : Handle<T>(other) { AddRef(); }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref other) noexcept {
        this->Swap(other);
        return *this;
    }
    ~Ref() {
        if (this->lifetime_) this->lifetime_->Release();
    }

    void reset() { *this = nullptr; }

private:
    void AddRef() {
        if (this->lifetime_) this->lifetime_->AddRef();
    }
};

/// Makes an object: allocates it, runs `Create(args...)`, then `AfterConstruction`.
template <class T, class... Args>
Owned<T> New(Args&&... args) {
    static_assert(std::is_same_v<typename T::ThisClass, T>, "the class lacks QX_CLASS");
    return Owned<T>(Factory::Construct<T>(Factory::Allocate<T>(), std::forward<Args>(args)...));
}

/// Makes an object that lives as long as its references.
template <class T, class... Args>
Ref<T> NewRef(Args&&... args) {
    return New<T>(std::forward<Args>(args)...);
}

/// A class reference: `T` or a descendant of it, or none. `ClassOf<TField> type = Class<TStringField>();`
template <class T>
class ClassOf {
public:
    constexpr ClassOf() = default;
    constexpr ClassOf(std::nullptr_t) {}
    /// None when `info` does not describe a `T`.
    ClassOf(const ClassInfo& info) : info_(info.InheritsFrom(T::StaticClass()) ? &info : nullptr) {}
    template <std::derived_from<T> U>
    constexpr ClassOf(ClassOf<U> other) : info_(other.get()) {}

    constexpr const ClassInfo* get() const { return info_; }
    constexpr explicit operator bool() const { return info_ != nullptr; }
    const ClassInfo* operator->() const {
        if (!info_) RaiseNoObject(false);
        return info_;
    }
    const ClassInfo& operator*() const { return *operator->(); }
    friend constexpr bool operator==(ClassOf, ClassOf) = default;

    /// Makes an object of this class through `T::Create(args...)`, which has to be virtual to reach the descendant.
    template <class... Args>
    Owned<T> New(Args&&... args) const {
        return Owned<T>(Factory::Construct<T>(Factory::Allocate(**this), std::forward<Args>(args)...));
    }

private:
    const ClassInfo* info_ = nullptr;
};

using TClass = ClassOf<TObject>;

template <class T>
ClassOf<T> Class() {
    return T::StaticClass();
}

/// The object as a `T`, or null when it is none (or null).
template <class T>
T* As(const IUnknown* object) {
    return object ? dynamic_cast<T*>(&object->Implementor()) : nullptr;
}

[[noreturn]] void RaiseInvalidCast();

/// The object as a `T`. Throws EInvalidCast when it is none (or null).
template <class T>
T& Cast(const IUnknown* object) {
    T* result = As<T>(object);
    if (!result) RaiseInvalidCast();
    return *result;
}

}  // namespace qx
