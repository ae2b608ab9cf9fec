/*
 * Holds the palette pages, the field classes and the design packages, in global lists that
 * registration calls fill. LoadDesignPackage loads a library and calls its exported function,
 * which is expected to call RegisterComponents and its like; designers then read the lists.
 */
#include "platform/ide/palette.h"

#include <algorithm>
#include <cctype>

#include <dlfcn.h>

#include "platform/gui/resources.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/library.h"
#include "platform/system/last_error.h"
#include "platform/system/module.h"

namespace qx {

namespace {

Global<std::vector<TPalettePage>> pages;
Global<std::vector<TComponentClass>> fields;
/// The libraries whose registration has run.
Global<std::vector<HMODULE>> packages;

std::string UpperCase(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// The library that holds the code. The loader finds a symbol in the libraries that a library uses too, and each
/// package must register itself, not the one it stands on.
HMODULE ModuleOf(void* code) {
    // LoadDesignPackage compares this base address with the handle from LoadLibrary, so the two
    // must stay the same kind of value.
    Dl_info info{};
    return dladdr(code, &info) ? reinterpret_cast<HMODULE>(info.dli_fbase) : 0;
}

}  // namespace

void RegisterComponents(const std::string& page, std::initializer_list<TComponentClass> classes) {
    RegisterClasses(classes);
    auto found = std::ranges::find(*pages, page, &TPalettePage::Name);
    // Inserting can move the pages in memory, so found is taken anew from the iterator that insert
    // returns.
    if (found == pages->end()) found = pages->insert(pages->end(), {page, {}});
    for (TComponentClass type : classes) {
        // Duplicates are dropped only within a page. A class registered on two pages stays on
        // both, and PalettePageOf gives the earlier page.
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

void LoadDesignPackage(const std::string& fileName) {
    const HMODULE module = LoadLibrary(fileName);
    if (module == 0) throw EPackageError("Can't load package " + fileName + ": " + SysErrorMessage(GetLastError()));
    const auto proc = reinterpret_cast<void (*)()>(GetProcAddress(module, kRegisterPackageProc));
    if (!proc || ModuleOf(reinterpret_cast<void*>(proc)) != module) {
        FreeLibrary(module);
        throw EPackageError("Package " + fileName + " registers nothing");
    }
    if (std::ranges::find(*packages, module) != packages->end()) {
        // The library is loaded already, so this gives back just the extra load made above.
        FreeLibrary(module);
        return;
    }
    // Recorded before the call, so a registration that loads its own package again returns early
    // instead of recursing.
    packages->push_back(module);
    proc();
}

}  // namespace qx
