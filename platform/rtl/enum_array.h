#pragma once

#include <cstddef>

#include "platform/rtl/exception.h"

namespace qx {

/// A table with one item for each value from ordinal 0 to `Last`, of an enumeration or of bool.
template <auto Last, class Item>
struct EnumArray {
    using Index = decltype(Last);
    static constexpr std::size_t kSize = static_cast<std::size_t>(Last) + 1;

    constexpr const Item& operator[](Index index) const { return items[Checked(index)]; }
    constexpr Item& operator[](Index index) { return items[Checked(index)]; }
    constexpr const Item* begin() const { return items; }
    constexpr const Item* end() const { return items + kSize; }

    Item items[kSize];

private:
    static constexpr std::size_t Checked(Index index) {
        if (static_cast<std::size_t>(index) >= kSize) RaiseRangeError();
        return static_cast<std::size_t>(index);
    }
};

}  // namespace qx
