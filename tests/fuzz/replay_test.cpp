#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_target.h"
#include "tests/support/testing.h"

// Libraries such as libgsf lose memory on some damaged input, which tests/support/leaks.txt lets pass. The full stack
// of each allocation shows whether it was theirs: the fast unwinder stops at the first frame without a frame pointer.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace qx::test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
}

/// Runs each input of `folder`/NAME through the target NAME; answers how many ran.
int Replay(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!fuzz::Targets().contains(name)) {
            ADD_FAILURE() << entry.path() << " has no target";
            continue;
        }
        for (const auto& input : fs::directory_iterator(entry.path())) {
            SCOPED_TRACE(input.path().string());
            EXPECT_NO_THROW(fuzz::Targets().at(name)(Contents(input.path())));
            ++count;
        }
    }
    return count;
}

// Ordinary input passes each target, so that a kept case fails for its own sake.
TEST(Fuzz, TheSeedsAreReadWithoutComplaint) {
    for (const auto& [name, target] : fuzz::Targets())
        EXPECT_FALSE(fs::is_empty(SourcePath("fuzz/seeds/" + name))) << name << " has no seeds";
    Replay(SourcePath("fuzz/seeds"));
}

// Each of these once broke its reader: it crashed, leaked, hung, or broke a promise that the target checks.
TEST(Fuzz, InputsThatFoundFaultsAreReadSafely) { EXPECT_GT(Replay(SourcePath("tests/fuzz/cases")), 0); }

}  // namespace
}  // namespace qx::test
