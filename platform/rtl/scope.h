#pragma once

#include <memory>
#include <utility>

namespace qx {

/// Runs a step at the end of the block. The step must not throw; one that can belongs in `TryFinally`.
template <class Step>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Step step) : step_(std::move(step)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { step_(); }

private:
    Step step_;
};

/// Gives a variable another value until the end of the block.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

template <class T>
struct OpaqueDeleter {
    void operator()(T* value) const { destroy(value); }
    void (*destroy)(T*) = nullptr;
};

/// A `std::unique_ptr` member whose type the header only declares, which keeps a vendor's types out of that header.
template <class T>
using Opaque = std::unique_ptr<T, OpaqueDeleter<T>>;

template <class T, class... Args>
Opaque<T> MakeOpaque(Args&&... args) {
    return {new T(std::forward<Args>(args)...), {[](T* value) { delete value; }}};
}

}  // namespace qx
