#include "platform/system/file_time.h"

#include <ctime>

namespace qx {

FILETIME GetSystemTimeAsFileTime() {
    // Stamped on every access to a value buffer, so the cheap clock is used; it is a few milliseconds coarse.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return FILETIME::FromUnixTime(now.tv_sec, now.tv_nsec);
}

}  // namespace qx
