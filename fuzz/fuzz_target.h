#pragma once

// A fuzz target feeds one input, which may be anything, to a reader of outside data. It lets the reader's own errors
// pass as the reader's answer, and throws FuzzFailure where the reader broke a promise; sanitizers catch the rest.
// The same targets run under libFuzzer (fuzz/driver.cpp) and, over the inputs kept in tests/fuzz/cases, as tests.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qx::fuzz {

using Target = void (*)(std::string_view input);

class FuzzFailure : public std::logic_error {
    using logic_error::logic_error;
};

/// By name, the targets linked into the program.
std::map<std::string, Target>& Targets();

struct Registration {
    Registration(const char* name, Target target) { Targets().emplace(name, target); }
};

inline void Expect(bool condition, const char* promise) {
    if (!condition) throw FuzzFailure(promise);
}

/// The folder for a target's files, made on first use and emptied at the end of the process.
std::string ScratchFolder();

}  // namespace qx::fuzz

/// QX_FUZZ_TARGET(form_file) { ...input... }
#define QX_FUZZ_TARGET(name)                                                             \
    static void Fuzz_##name(std::string_view input);                                     \
    static const ::qx::fuzz::Registration fuzz_registration_##name(#name, &Fuzz_##name); \
    static void Fuzz_##name(std::string_view input)
