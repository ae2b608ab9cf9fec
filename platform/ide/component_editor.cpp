/*
 * Keeps a list of component classes paired with editor classes and makes the editor for a given
 * component from it. An editor knows its component and designer only once Initialize has run, so
 * GetComponent and GetDesigner must not be called on one before that.
 */
#include "platform/ide/component_editor.h"

#include <utility>
#include <vector>

#include "platform/rtl/library.h"

namespace qx {

namespace {

Global<std::vector<std::pair<const ClassInfo*, TComponentEditorClass>>> registrations;

}  // namespace

std::string TComponentEditor::GetVerb(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}

void TComponentEditor::Initialize(TComponent& component, IDesigner& designer) {
    component_ = &component;
    designer_ = &designer;
}

void RegisterComponentEditor(const ClassInfo& componentClass, TComponentEditorClass editor) {
    registrations->emplace_back(&componentClass, editor);
}

Owned<TComponentEditor> GetComponentEditor(TComponent& component, IDesigner& designer) {
    TComponentEditorClass chosen = Class<TDefaultEditor>();
    // The nearest class is the first one met walking up from the component's own.
    bool found = false;
    for (const ClassInfo* info = &component.ClassType(); info && !found; info = info->ClassParent()) {
        // The scan goes on after a match, so the last registration for this class is the one kept.
        // The found flag ends only the outer walk, before it reaches an ancestor.
        for (const auto& [registered, editor] : *registrations) {
            if (registered == info) {
                chosen = editor;
                found = true;
            }
        }
    }
    Owned<TComponentEditor> editor = chosen.New();
    editor->Initialize(component, designer);
    return editor;
}

}  // namespace qx
