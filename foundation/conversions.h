#pragma once

#include <string>
#include <string_view>

#include "foundation/vocabulary.h"
#include "platform/rtl/variant.h"

// Small conversions of Booleans, variants and dates, and bounds of numbers.

namespace qx {

/// An empty text stands for "False" or "True".
std::string QXBoolToStr(bool value, const std::string& falseStr = {}, const std::string& trueStr = {});
/// True when the text starts with one of "tT1wWyYsSqQ".
bool QXStrToBool(std::string_view text);

/// "NULL" for Null and Empty.
std::string QXVarToNULLStr(const Variant& value);
/// Null for an empty text.
Variant QXStrToNULLVar(const std::string& text);
/// These two answer `fallback` for Null, and any other value as it is.
Variant QXVarToNum(const Variant& value, int fallback);
Variant QXVarToFloat(const Variant& value, double fallback);
inline int QXVarToInt(const Variant& value) { return value.AsInteger(); }
inline bool QXVarIsNullOrEmpty(const Variant& value) { return value.IsNullOrEmpty(); }
/// Two texts compare in the order of the user's locale, other values as variants do.
TCompareResult QXCompareVariants(const Variant& a, const Variant& b, bool caseSensitive);

/// Whether the date part, or the time part, is 0.
constexpr bool QXDateIsNull(TDateTime value) { return value > -1 && value < 1; }
bool QXTimeIsNull(TDateTime value);

constexpr bool QXIsInRange(std::int64_t value, std::int64_t min, std::int64_t max) {
    return value >= min && value <= max;
}

/// The value brought into the bounds. When they cross, `minWins` says which of them holds.
template <class Number>
constexpr Number Bounded(Number value, Number min, Number max, bool minWins) {
    if (max < min) return minWins ? min : max;
    return value < min ? min : value > max ? max : value;
}

constexpr int QXBoundedInt(int value, int min, int max, bool minWins = true) {
    return Bounded(value, min, max, minWins);
}
constexpr std::int64_t QXBoundedInt64(std::int64_t value, std::int64_t min, std::int64_t max, bool minWins = true) {
    return Bounded(value, min, max, minWins);
}
constexpr double QXBoundedDouble(double value, double min, double max, bool minWins = true) {
    return Bounded(value, min, max, minWins);
}

constexpr int QXAbsInt(int value) { return value < 0 ? static_cast<int>(0U - static_cast<unsigned>(value)) : value; }
inline void* QXAddPtr(void* pointer, std::ptrdiff_t offset) { return static_cast<char*>(pointer) + offset; }
inline const void* QXAddPtr(const void* pointer, std::ptrdiff_t offset) {
    return static_cast<const char*>(pointer) + offset;
}
/// A positive value rounded up to a multiple. Throws ERangeError when that is no `int`.
int QXAlignedValue(int value, int alignment);

}  // namespace qx
