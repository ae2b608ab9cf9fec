#pragma once

#include <cstdint>

#include "platform/rtl/types.h"

namespace qx {

/// A time limit that never runs out.
inline constexpr LongWord INFINITE = 0xFFFFFFFF;

/// The milliseconds since the system started.
std::uint64_t GetTickCount64();

/// The end of a time limit in milliseconds, which may be INFINITE.
class Deadline {
public:
    explicit Deadline(LongWord milliseconds)
        : endless_(milliseconds == INFINITE), end_(GetTickCount64() + milliseconds) {}

    /// The milliseconds that are left: 0 once it has passed, -1 when it has no end.
    int Remaining() const;

private:
    bool endless_;
    std::uint64_t end_;
};

}  // namespace qx
