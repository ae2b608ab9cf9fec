#pragma once

#include <atomic>
#include <cstdint>

namespace qx {

class TObject;

/// The part of an object that outlives it: its reference count, and whether it still exists. `Ref`, `Owned` and
/// `Weak` talk to this block instead of the object, which is why they are safe to drop after the object is gone.
class Lifetime {
public:
    explicit Lifetime(TObject* object) : object_(object) {}

    /// Null once the object has been destroyed.
    TObject* Object() const { return object_.load(std::memory_order_acquire); }
    int RefCount() const { return References(state_.load()); }

    int AddRef() { return References(state_.fetch_add(kReference, std::memory_order_relaxed) + kReference); }
    /// Drops a reference. The last one frees an object that frees itself.
    int Release() noexcept;
    /// Drops a reference and leaves the object alive whatever the count.
    void Abandon() { state_.fetch_sub(kReference); }

    /// Keeps this block, but not the object, from going away.
    void Pin() { state_.fetch_add(kPin, std::memory_order_relaxed); }
    void Unpin() noexcept;

private:
    friend class TObject;

    // One word holds both counts and the flag, so that exactly one thread sees each of them run out.
    static constexpr std::uint64_t kReference = 1;
    static constexpr std::uint64_t kPin = std::uint64_t{1} << 32;
    static constexpr std::uint64_t kFreeOnLastRelease = std::uint64_t{1} << 63;

    static int References(std::uint64_t state) { return static_cast<int>(state & (kPin - 1)); }

    std::atomic<std::uint64_t> state_{kPin};  // The object holds the first pin.
    std::atomic<TObject*> object_;
};

/// Throws EAccessViolation: a handle was used that is empty, or whose object has been freed.
[[noreturn]] void RaiseNoObject(bool freed);

}  // namespace qx
