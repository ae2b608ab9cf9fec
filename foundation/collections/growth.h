#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

// How the lists and the integer map size their storage.

namespace qx::growth {

constexpr bool IsValidCapacity(int capacity) { return capacity >= 0 && capacity < 0x20000000; }

/// The number of slots by which a container of this capacity grows or shrinks.
constexpr int Step(int capacity) { return std::clamp(capacity / 5, 1, 1024); }

/// Gives the vector exactly this capacity, or as much as its items need.
template <class T>
void Reallocate(std::vector<T>& items, int capacity) {
    std::vector<T> resized;
    resized.reserve(std::max(static_cast<std::size_t>(capacity), items.size()));
    resized.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    items.swap(resized);
}

}  // namespace qx::growth
