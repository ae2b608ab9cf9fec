#include "platform/system/deadline.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace qx {

std::uint64_t GetTickCount64() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
}

int Deadline::Remaining() const {
    if (endless_) return -1;
    const std::uint64_t now = GetTickCount64();
    return now >= end_ ? 0 : static_cast<int>(std::min<std::uint64_t>(end_ - now, INT_MAX));
}

}  // namespace qx
