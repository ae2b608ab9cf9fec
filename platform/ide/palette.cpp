#include "platform/ide/palette.h"

#include <algorithm>
#include <cctype>

#include "platform/gui/resources.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/library.h"
#include "platform/system/last_error.h"
#include "platform/system/module.h"

namespace qx {

namespace {

struct PackageEntry {
    TDesignPackage package;
    bool registered = false;
};

Global<std::vector<TPalettePage>> pages;
Global<std::vector<TComponentClass>> fields;
Global<std::vector<PackageEntry>> packages;

std::string UpperCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

void RegisterComponents(const std::string& page, std::initializer_list<TComponentClass> classes) {
    RegisterClasses(classes);
    auto found = std::ranges::find(*pages, page, &TPalettePage::Name);
    if (found == pages->end()) found = pages->insert(pages->end(), {page, {}});
    for (TComponentClass type : classes) {
        if (std::ranges::find(found->Classes, type) == found->Classes.end()) found->Classes.push_back(type);
    }
}

const std::vector<TPalettePage>& PalettePages() { return *pages; }

std::string PalettePageOf(const ClassInfo& type) {
    for (const TPalettePage& page : *pages) {
        if (std::ranges::find(page.Classes, TComponentClass(type)) != page.Classes.end()) return page.Name;
    }
    return {};
}

std::string PaletteImageName(const ClassInfo& type) {
    for (const ClassInfo* info = &type; info; info = info->ClassParent()) {
        const std::string name = UpperCase(info->ClassName());
        if (HasResource(RT_BITMAP, name)) return name;
    }
    return {};
}

void RegisterFields(std::initializer_list<TComponentClass> classes) {
    RegisterClasses(classes);
    for (TComponentClass type : classes) {
        if (std::ranges::find(*fields, type) == fields->end()) fields->push_back(type);
    }
}

const std::vector<TComponentClass>& RegisteredFields() { return *fields; }

void AddDesignPackage(const TDesignPackage& package) {
    if (std::ranges::none_of(*packages, [&](auto& entry) { return entry.package.Name == package.Name; })) {
        packages->push_back({package});
    }
}

void LoadDesignPackage(const std::string& fileName) {
    if (LoadLibrary(fileName) == 0) {
        throw EPackageError("Can't load package " + fileName + ": " + SysErrorMessage(GetLastError()));
    }
}

void RegisterPackages() {
    // A package's Register may load another one, which then joins the end of the list.
    for (std::size_t i = 0; i < packages->size(); ++i) {
        if ((*packages)[i].registered) continue;
        (*packages)[i].registered = true;
        if (auto* proc = (*packages)[i].package.Register) proc();
    }
}

std::vector<TDesignPackage> DesignPackages() {
    std::vector<TDesignPackage> result;
    for (const PackageEntry& entry : *packages) result.push_back(entry.package);
    return result;
}

}  // namespace qx
