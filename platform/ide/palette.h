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

/// The function that a library exports for designers, which puts its components on the palette and registers its
/// editors.
inline constexpr char kRegisterPackageProc[] = "QXRegisterPackage";

/// Loads a library, by path or by a name that the loader searches, as a package: runs its registration, once for
/// each library. Throws EPackageError when it cannot be loaded or has no registration.
void LoadDesignPackage(const std::string& fileName);

QX_DEFINE_EXCEPTION(EPackageError, Exception);

}  // namespace qx
