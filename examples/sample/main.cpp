// The sample application: a shop's customers and orders in a DAO database, its notes in an SQLite database over
// ODBC and its features in an installer file, all made on the spot in a folder of its own.
// usage: sample [--console]      without a display, or with --console, it does its data work in the terminal, prints
//                                what it read and wrote, and exits

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "examples/sample/window.h"

namespace {

/// A new folder for the sample's files, removed again at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qx-sample.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a folder for the sample data");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

int RunInTerminal(shop::Shop& shop) {
    shop.Print(std::cout);
    shop.Edit(std::cout);
    shop.Print(std::cout);
    std::cout << "Downloaded the price list:\n" << shop.DownloadPriceList();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    const bool console = (argc > 1 && std::string_view(argv[1]) == "--console") || !std::getenv("DISPLAY");
    try {
        const ScratchFolder folder;
        shop::Shop shop(folder.Path());
        shop.MakeSampleData();
        if (console) return RunInTerminal(shop);
        shop::RunWindow(shop);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "sample: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
