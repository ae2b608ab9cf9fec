// The least host in which a person can run every editor of the libraries: it loads them as packages, offers their
// palette, adds components to a form, shows their published properties through their editors, runs their verbs, and
// opens and saves form files, which applications then load. It is no visual form editor.
//
//     designer [FORM]     opens the form file, or a new form
//     designer --list     prints the palette's pages and their components

#include <cstdio>
#include <string_view>

#include "platform/gui/controls/application.h"
#include "tools/designer/host/designer_form.h"
#include "tools/designer/host/packages.h"

int main(int argc, char** argv) {
    using namespace qx;
    const std::vector<std::string> failures = designer::LoadPackages();
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    if (argc > 1 && std::string_view(argv[1]) == "--list") {
        std::fputs(designer::PaletteListing().c_str(), stdout);
        return failures.empty() ? 0 : 1;
    }
    Owned<designer::TDesignerForm> form = New<designer::TDesignerForm>(nullptr);
    if (argc > 1) form->OpenForm(argv[1]);
    Application().Run(*form);
    return 0;
}
