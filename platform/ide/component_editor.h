#pragma once

#include <string>

#include "platform/ide/designer.h"

namespace qx {

/// The context menu and the double click of a component in a designer.
class TComponentEditor : public TObject {
    QX_CLASS(TComponentEditor, TObject);

public:
    virtual int GetVerbCount() { return 0; }
    /// The caption of a verb, counted from 0.
    virtual std::string GetVerb(int index);
    virtual void ExecuteVerb(int /*index*/) {}
    /// Runs on a double click: the first verb, where there is one.
    virtual void Edit();

    void Initialize(TComponent& component, IDesigner& designer);
    TComponent& GetComponent() const { return *component_; }
    IDesigner& GetDesigner() const { return *designer_; }

private:
    TComponent* component_ = nullptr;
    IDesigner* designer_ = nullptr;
};

/// The editor of components that register none: no verbs. A double click would open the code of the default event's
/// handler, and handlers are code, which this designer does not write; so it does nothing.
class TDefaultEditor : public TComponentEditor {
    QX_CLASS(TDefaultEditor, TComponentEditor);

public:
    void Edit() override {}
};

using TComponentEditorClass = ClassOf<TComponentEditor>;

/// From now on components of the class and its descendants get the editor; the one for the nearest class wins, and
/// of two for one class the later.
void RegisterComponentEditor(const ClassInfo& componentClass, TComponentEditorClass editor);

/// The editor for the component: a registered one, or else a `TDefaultEditor`.
Owned<TComponentEditor> GetComponentEditor(TComponent& component, IDesigner& designer);

}  // namespace qx
