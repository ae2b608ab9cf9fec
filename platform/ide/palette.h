#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/component.h"

namespace qx {

/// A page of the component palette: the components a designer offers to add, in the order registered.
struct TPalettePage {
    std::string Name;
    std::vector<TComponentClass> Classes;
};

/// Puts the components on the page, after those already there, and makes them known to form files.
void RegisterComponents(const std::string& page, std::initializer_list<TComponentClass> classes);
/// The pages in the order in which they were first named.
const std::vector<TPalettePage>& PalettePages();
/// The page that holds the class; empty when none does.
std::string PalettePageOf(const ClassInfo& type);

/// The name of the bitmap resource that shows the class on the palette: that of the class in capitals, else that of
/// the nearest ancestor with one. Empty when there is none.
std::string PaletteImageName(const ClassInfo& type);

/// Makes field classes known to form files and to designers, which create the fields of a dataset from them.
void RegisterFields(std::initializer_list<TComponentClass> classes);
const std::vector<TComponentClass>& RegisteredFields();

/// A library's design-time side, which a designer loads to get its components, editors and field classes.
struct TDesignPackage {
    std::string Name;
    std::string Description;
    /// Puts the components on the palette and registers the editors.
    void (*Register)() = nullptr;
};

/// Called when a design library loads. `RegisterPackages` then calls its `Register`.
void AddDesignPackage(const TDesignPackage& package);
/// Loads the shared library of a design package by path or name; throws EPackageError when it cannot.
void LoadDesignPackage(const std::string& fileName);
/// Calls `Register` of each package that has not been registered yet, in the order they were added.
void RegisterPackages();
/// The packages added so far.
std::vector<TDesignPackage> DesignPackages();

QX_DEFINE_EXCEPTION(EPackageError, Exception);

}  // namespace qx
