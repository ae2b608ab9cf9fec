#pragma once

#include <cstdint>

namespace qx {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongWord = std::uint32_t;

/// Anything an API hands out to stand for a resource. Wide enough for a pointer; 0 means none.
using THandle = std::uintptr_t;

/// $00BBGGRR, or a negative value for a system colour.
using TColor = std::int32_t;

/// Rounds to the nearest integer, a half to the even one. Throws EInvalidOp when the result does not fit.
std::int64_t Round(double value);

/// The number of an enumeration value, as it crosses interfaces.
template <class Enum>
constexpr int Ord(Enum value) {
    return static_cast<int>(value);
}

}  // namespace qx
