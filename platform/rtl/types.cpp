/*
 * Rounds floating-point values to 64-bit integers, plain or scaled as amounts, through one range
 * check.
 */
#include "platform/rtl/types.h"

#include <cmath>

#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

namespace {

constexpr ResourceString RStrInvalidOp = "Invalid floating point operation";

std::int64_t ToInt64(long double whole) {
    // Negated so that NaN, which fails both comparisons, throws too. 2^63 is left out because the
    // largest integer is one less.
    if (!(whole >= -0x1p63L && whole < 0x1p63L)) throw EInvalidOp(RStrInvalidOp);
    return static_cast<std::int64_t>(whole);
}

}  // namespace

std::int64_t Round(double value) { return ToInt64(std::nearbyint(value)); }

Currency Currency::FromDouble(double value) {
    return {ToInt64(std::nearbyint(static_cast<long double>(value) * kScale))};
}

}  // namespace qx
