#pragma once

#include <climits>

#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/streams/memory_buffer.h"

namespace qx::streams {

inline constexpr int kTransferSize = 65536;

/// `start + count`, or 0 when that is negative. Throws EHrException when it is more than memory buffers can hold.
inline int CheckedEnd(std::int64_t start, std::int64_t count, TObject* raisor, const char* routineName) {
    std::int64_t end = 0;
    if (__builtin_add_overflow(start, count, &end) || end > INT_MAX) HRCheckObj(STG_E_MEDIUMFULL, raisor, routineName);
    return end < 0 ? 0 : static_cast<int>(end);
}

/// As much of a `TStream`'s count as one call of a COM-style method can transfer.
inline int PortionOf(std::int64_t count) { return count < 0 ? 0 : count > INT_MAX ? INT_MAX : static_cast<int>(count); }

/// The address of bytes in a buffer. Anybody who holds the buffer can shrink it, so the range is checked.
inline Byte* BytesAt(const IQXMemoryBuffer& buffer, std::int64_t position, std::int64_t count) {
    Assert(position + count <= buffer.GetSizeInBytes(), "the memory buffer is smaller than its data");
    return static_cast<Byte*>(buffer.GetMemory()) + position;
}

/// For the `Destroy` of a stream that counts references.
void AssertUnreferenced(TObject& stream);

}  // namespace qx::streams
