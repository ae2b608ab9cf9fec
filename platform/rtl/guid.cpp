#include "platform/rtl/guid.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/format.h"

namespace qx {

static_assert(sizeof(TGUID) == 16);

std::string GUIDToString(const TGUID& guid) {
    const auto& b = guid.D4;
    return Format("{%.8x-%.4x-%.4x-%.2x%.2x-%.2x%.2x%.2x%.2x%.2x%.2x}", guid.D1, guid.D2, guid.D3, b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7]);
}

TGUID CreateGUID() {
    TGUID guid;
    while (getrandom(&guid, sizeof guid, 0) != sizeof guid) Assert(errno == EINTR, "No source of random numbers");
    guid.D3 = (guid.D3 & 0x0FFF) | 0x4000;    // Version 4,
    guid.D4[0] = (guid.D4[0] & 0x3F) | 0x80;  // of the usual variant.
    return guid;
}

}  // namespace qx
