// A window whose controls a form file holds, read as the program starts; its handlers are code, given to the
// controls by their names.
// usage: form_window [FORM]      the form file; by default greeting.form beside the program; close the window to end

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gui/controls/application.h"
#include "platform/gui/controls/form.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/edits.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/module.h"

int main(int argc, char** argv) {
    using namespace qx;
    const std::filesystem::path beside = std::filesystem::path(ExecutableFileName()).parent_path() / "greeting.form";
    const std::string file = argc > 1 ? argv[1] : beside.string();
    try {
        // The form's name, its properties and the controls it holds; a damaged file names its line.
        auto window = New<TForm>(nullptr);
        LoadFormFile(file, *window);

        auto* name = As<TEdit>(window->FindComponent("NameEdit"));
        auto* greeting = As<TLabel>(window->FindComponent("GreetingLabel"));
        auto* button = As<TButton>(window->FindComponent("GreetButton"));
        if (!name || !greeting || !button) throw Exception(file + " lacks NameEdit, GreetingLabel or GreetButton");
        button->OnClick = [name, greeting](TObject&) { greeting->SetCaption("Hello, " + name->GetText() + "!"); };

        std::printf("Showing %s of %s; close the window to end.\n", window->GetName().c_str(), file.c_str());
        std::fflush(stdout);
        Application().Run(*window);  // Until the window is closed.
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "form_window: %s\n", error.what());
        return 1;
    }
}
