/*
 * Loads the design packages named at build time and prints the palette as text; the host calls the
 * loading first, so that the listing includes what the packages register.
 */
#include "tools/designer/host/packages.h"

#include <filesystem>

#include "platform/ide/palette.h"
#include "platform/system/module.h"

namespace qx::designer {

namespace {

constexpr const char* kPackages[] = {QX_DESIGN_PACKAGES};

std::string PackagePath(const std::string& name) {
    // Two parents up from the program: /opt/qx/bin/designer gives /opt/qx/lib/ plus the name.
    const std::filesystem::path beside =
        std::filesystem::path(ExecutableFileName()).parent_path().parent_path() / "lib" / name;
    return std::filesystem::exists(beside) ? beside.string() : name;
}

}  // namespace

std::vector<std::string> LoadPackages() {
    std::vector<std::string> failures;
    for (const char* name : kPackages) {
        // Caught inside the loop, so one failure does not stop the remaining packages; anything
        // not an Exception still ends the loading.
        try {
            LoadDesignPackage(PackagePath(name));
        } catch (const Exception& error) {
            failures.push_back(error.Message);
        }
    }
    return failures;
}

std::string PaletteListing() {
    std::string listing;
    for (const TPalettePage& page : PalettePages()) {
        listing += page.Name + "\n";
        for (TComponentClass type : page.Classes) listing += "  " + type->ClassName() + "\n";
    }
    return listing;
}

}  // namespace qx::designer
