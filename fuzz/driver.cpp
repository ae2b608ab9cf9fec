// The entry point of a fuzz program, which holds one target.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qx::fuzz::Target target = qx::fuzz::Targets().begin()->second;
    target(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
