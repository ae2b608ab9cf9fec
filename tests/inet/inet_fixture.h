#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/istreams.h"
#include "inet/ftp_connection.h"
#include "inet/http_connection.h"
#include "inet/inet_errors.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"
#include "tests/support/internet_servers.h"

namespace qx::test {

/// An `IStream` over memory, and the bytes it holds.
struct MemoryIStream {
    Owned<TMemoryStream> memory = New<TMemoryStream>();
    Ref<IStream> stream = NewRef<TQXStreamAdapter>(memory.get(), false, true);

    const std::string& Bytes() const { return memory->GetBytes(); }
    std::int64_t Position() const { return memory->GetPosition(); }
};

/// Text of a size, whose bytes differ from their neighbours.
inline std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t at = 0; at < size; ++at) text[at] = static_cast<char>('a' + at * 7 % 26);
    return text;
}

/// The code and the routine of the EQXInetException that `action` throws.
template <class Action>
std::pair<int, std::string> InetFailure(Action&& action) {
    try {
        action();
    } catch (const EQXInetException& error) {
        return {error.ErrorCode, error.GetRoutineName()};
    }
    ADD_FAILURE() << "nothing was thrown";
    return {-1, ""};
}

}  // namespace qx::test
