#pragma once

#include <algorithm>
#include <random>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/streams/istreams.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/testing.h"

namespace qx::test {

inline std::string RandomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

inline Ref<IStream> StreamOf(const std::string& bytes = {}) {
    return NewRef<TQXStreamAdapter>(New<TMemoryStream>(bytes).release(), true, true);
}

/// Moves at most `step` bytes a call. It gives its bytes to readers, and takes from writers while it has room.
class TTrickle : public TQXISequentialStream {
    QX_CLASS(TTrickle, TQXISequentialStream);

public:
    std::string Bytes;
    std::size_t Room = SIZE_MAX;

protected:
    void Create(std::string bytes, LongWord step, int mode = STGM_READWRITE) {
        inherited::Create(mode, {}, true);
        Bytes = std::move(bytes);
        step_ = step;
    }
    void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) override {
        bytesRead = Bytes.copy(static_cast<char*>(buffer), std::min(count, step_), position_);
    }
    void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) override {
        bytesWritten = std::min<std::size_t>({count, step_, Room - Bytes.size()});
        Bytes.append(static_cast<const char*>(buffer), bytesWritten);
    }

private:
    LongWord step_ = 0;
};

/// The code of the EHrException that `action` throws; S_OK when it throws none.
template <class Action>
HRESULT ThrownCode(Action&& action) {
    try {
        action();
        return S_OK;
    } catch (const EHrException& error) {
        return error.ErrorCode;
    }
}

}  // namespace qx::test
