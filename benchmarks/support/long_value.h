#pragma once

// Long values for the benchmarks: made up, and read back from a field in pieces, as a caller of the field would.

#include <random>
#include <string>

#include "foundation/errors/checks.h"
#include "foundation/streams/lock_bytes.h"
#include "odbc/recordset.h"

namespace qx::bench {

/// Half noise, half runs: compressible, but not trivially.
inline std::string HalfNoise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::minstd_rand random(seed);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 512 < 256 ? random() : i / 512);
    return bytes;
}

/// The value of a field of the current row, read in pieces of 64 KiB.
inline std::string ReadField(TQXOdbcRecordset& rows, const std::string& name) {
    Ref<IQXAccessValueBuffer> field;
    HRCheckObj(rows.GetIntfByName(name, field), nullptr, "ReadField");
    Ref<ILockBytes> bytes;
    HRCheckObj(field->AccessValueBuffer(Ord(baRead), bytes, Ord(vbiValue)), nullptr, "ReadField");
    std::string value;
    std::string chunk(65536, '\0');
    for (int read = static_cast<int>(chunk.size()); read == std::ssize(chunk);) {
        read = 0;
        bytes->ReadAt(static_cast<std::int64_t>(value.size()), chunk.data(), static_cast<int>(chunk.size()), &read);
        value.append(chunk, 0, read);
    }
    return value;
}

}  // namespace qx::bench
