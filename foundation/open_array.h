#pragma once

#include <initializer_list>
#include <span>

namespace qx {

/// A parameter that borrows a list in braces, an array or a vector.
template <class T>
class OpenArray : public std::span<const T> {
public:
    using std::span<const T>::span;
    constexpr OpenArray() = default;
    constexpr OpenArray(std::span<const T> items) : std::span<const T>(items) {}
    constexpr OpenArray(std::initializer_list<T> items) : std::span<const T>(items.begin(), items.size()) {}
};

}  // namespace qx
