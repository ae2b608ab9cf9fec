#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ide/component_editor.h"
#include "platform/ide/property_editor.h"
#include "platform/system/module.h"

// What every library's registration shares: the About property and the About verb, which show the library's about
// box. Each library names its own caption and action, so that they speak of its own file.

namespace qx {

/// The package about box of the library: the host program's and the library's versions.
void QXShowModulePackageAbout(HMODULE module);

/// Registers the palette images of a library, each under its name.
void QXRegisterPaletteImages(std::span<const std::pair<const char*, std::string_view>> images);

using TQXAboutCaption = std::string (*)();
using TQXAboutAction = void (*)();

/// The About property: it cannot be typed into, shows the caption, and its ellipsis button runs the action.
template <TQXAboutCaption Caption, TQXAboutAction Show>
class WithPackageAboutProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly}; }
    std::string GetValue() override { return Caption(); }
    void Edit() override { Show(); }
};

/// One verb more than the base, the last: the caption followed by " ...", which runs the action.
template <class Base, TQXAboutCaption Caption, TQXAboutAction Show>
class WithPackageAboutVerb : public Base {
public:
    int GetVerbCount() override { return Base::GetVerbCount() + 1; }
    std::string GetVerb(int index) override {
        return index == Base::GetVerbCount() ? Caption() + " ..." : Base::GetVerb(index);
    }
    void ExecuteVerb(int index) override {
        if (index == Base::GetVerbCount()) return Show();
        Base::ExecuteVerb(index);
    }
};

}  // namespace qx
