/*
 * Tracks whether one form has changed and looks up its components by name or class.
 */
#include "platform/ide/designer.h"

#include "platform/rtl/text/text.h"

namespace qx {

TFormDesigner::TFormDesigner(TComponent& root) : root_(root) { root_.SetDesigning(true); }

void TFormDesigner::Modified() {
    // Set before the event runs, so a handler that saves and calls SetModified(false) has the last
    // word.
    modified_ = true;
    OnModified();
}

TComponent* TFormDesigner::GetComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (SameText(root_.GetName(), name)) return &root_;
    return root_.FindComponent(name);
}

void TFormDesigner::GetComponentNames(const ClassInfo& type, const TGetStrProc& proc) const {
    for (TComponent* component : root_.GetComponents()) {
        if (!component->GetName().empty() && component->InheritsFrom(type)) proc(component->GetName());
    }
}

}  // namespace qx
