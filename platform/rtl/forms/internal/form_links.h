#pragma once

// References between forms, which may be loaded in any order.

#include <string>

#include "platform/rtl/component.h"
#include "platform/rtl/prop_info.h"

namespace qx {

/// A property that is to refer to a component.
struct FormLink {
    /// The component in whose text the property stands.
    Weak<TComponent> holder;
    /// The holder or one of its sub-objects.
    Weak<TObject> instance;
    const PropInfo* property = nullptr;
    /// Empty for the holder's own form.
    std::string form;
    std::string component;
    int line = 0;
};

/// The target of a link to another form: one loaded earlier, or one that has the same owner as `root`. Null when there
/// is none yet.
TComponent* FindInOtherForm(const FormLink& link, const TComponent& root);

/// Keeps a link until its form is loaded. The holder is in the state csFixups meanwhile.
void DeferLink(FormLink link);

/// Makes a form known to later ones, and sets the links that have waited for it.
void AnnounceForm(TComponent& root);

}  // namespace qx
