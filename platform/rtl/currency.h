#pragma once

#include <compare>
#include <cstdint>

namespace qx {

/// An exact amount with four decimals.
struct Currency {
    static constexpr std::int64_t kScale = 10000;

    /// Rounds to four decimals. Throws EInvalidOp when the value does not fit.
    static Currency FromDouble(double value);
    double ToDouble() const { return static_cast<double>(Scaled) / kScale; }

    friend constexpr auto operator<=>(Currency, Currency) = default;

    /// The amount in ten-thousandths.
    std::int64_t Scaled = 0;
};

}  // namespace qx
