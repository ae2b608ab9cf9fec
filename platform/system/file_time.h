#pragma once

#include <compare>
#include <cstdint>

namespace qx {

/// An instant, in units of 100 nanoseconds since 1601-01-01 in UTC.
struct FILETIME {
    static constexpr FILETIME FromUnixTime(std::int64_t seconds, std::int64_t nanoSeconds = 0) {
        constexpr std::int64_t kSecondsBefore1970 = 11'644'473'600;
        return {(seconds + kSecondsBefore1970) * 10'000'000 + nanoSeconds / 100};
    }
    friend constexpr auto operator<=>(FILETIME, FILETIME) = default;

    std::int64_t Ticks = 0;
};

FILETIME GetSystemTimeAsFileTime();

}  // namespace qx
