#pragma once

#include <initializer_list>
#include <mutex>
#include <new>
#include <vector>

namespace qx {

/// The start-up and shut-down steps of one subject of a library. Either may be null.
struct Unit {
    void (*initialize)() = nullptr;
    void (*finalize)() = nullptr;
};

/// Initialises units in order and finalises them in reverse. Each library has one, in its library.cpp; the loader
/// has by then started the libraries that it links against. A step that throws is reported, and its unit is not
/// finalised.
class Library {
public:
    Library(std::initializer_list<Unit> units);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

private:
    std::vector<Unit> started_;
};

/// A global variable that no order of static initialisation can catch out: it is made on first use and never
/// destroyed. What it holds is released, where that matters, by a unit's `finalize`.
template <class T>
class Global {
public:
    constexpr Global() = default;

    T& operator*() {
        std::call_once(made_, [this] { new (storage_) T(); });
        return *std::launder(reinterpret_cast<T*>(storage_));
    }
    T* operator->() { return &**this; }

private:
    std::once_flag made_;
    alignas(T) unsigned char storage_[sizeof(T)]{};
};

}  // namespace qx
