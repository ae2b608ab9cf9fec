#pragma once

#include <cstdint>
#include <functional>

namespace qx::bench {

/// Does the work once, and answers a checksum of what it found.
using Work = std::function<std::int64_t()>;

/// Runs both sides in turn, `rounds` times, and prints our best time over the reference's best. Answers the program's
/// exit code: 1, with no figure, when a side fails or the checksums differ.
int PrintRatio(const Work& ours, const Work& reference, int rounds = 7);

}  // namespace qx::bench
