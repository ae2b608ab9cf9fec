#include "fuzz/fuzz_target.h"

#include <stdlib.h>

#include <filesystem>

namespace qx::fuzz {
namespace {

// Readers may make windows, but there need be no screen. This runs before anything starts the message loop.
const bool offscreen = !getenv("DISPLAY") && setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;

}  // namespace

std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

std::string ScratchFolder() {
    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "qx-fuzz.XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

}  // namespace qx::fuzz
