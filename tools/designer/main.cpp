// The least host in which a person can run every editor of the libraries: it loads them as packages, offers their
// palette, adds components to a form, shows their published properties through their editors, runs their verbs, and
// opens and saves form files, which applications then load. It is no visual form editor.

#include <cstdio>
#include <string_view>

#include "platform/gui/controls/application.h"
#include "platform/gui/desktop/desktop.h"
#include "tools/designer/host/designer_form.h"
#include "tools/designer/host/packages.h"

namespace {

constexpr char kUsage[] =
    "usage: designer [FORM]     opens the form file, or a new form\n"
    "       designer --list     prints the palette's pages and their components\n"
    "       designer --help     prints this text\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace qx;
    const std::string_view argument = argc > 1 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool list = argument == "--list";
    if (argc > 2 || (argument.starts_with('-') && !list)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The window is the whole program: without a display it would wait for a person who cannot see it.
    if (const std::string reason = list ? std::string() : NoDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "designer: cannot show the window: %s\n", reason.c_str());
        return 1;
    }
    const std::vector<std::string> failures = designer::LoadPackages();
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    if (list) {
        std::fputs(designer::PaletteListing().c_str(), stdout);
        return failures.empty() ? 0 : 1;
    }
    Owned<designer::TDesignerForm> form = New<designer::TDesignerForm>(nullptr);
    if (argc > 1) form->OpenForm(argv[1]);
    Application().Run(*form);
    return 0;
}
