#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/controls/form.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/lists.h"
#include "platform/gui/widgets/page_control.h"
#include "platform/ide/component_editor.h"
#include "platform/ide/designer.h"
#include "platform/ide/property_editor.h"

namespace qx::designer {

/// The host's one window: the palette, the components of the form, the published properties of the chosen one with
/// their editors, and its verbs. An editor that fails shows its error; the form stays as the editor left it.
class TDesignerForm : public TForm {
    QX_CLASS(TDesignerForm, TForm);

public:
    /// The form being designed, of the class that its file names: the root of the form file, whose components are
    /// what the file holds. A class the host does not know is stood in for by a `TForm`; the file keeps its own.
    TComponent& GetRoot() const { return *root_; }
    TFormDesigner& GetDesigner() const { return *designer_; }
    std::string GetFileName() const { return file_name_; }

    /// Adds a component of the class to the form, named after the class, and chooses it.
    TComponent& AddComponent(TComponentClass type);
    /// Chooses the form itself, one of its components, or none.
    void Select(TComponent* component);
    TComponent* GetSelected() const { return selected_; }

    /// The rows of the property list: the name, with the parts of an object property behind a dot.
    std::vector<std::string> PropertyNames() const;
    /// The editor of a row; null when there is none of that name.
    TPropertyEditor* Property(const std::string& name) const;
    /// Types the value into the row's editor.
    void SetProperty(const std::string& name, const std::string& value);
    /// Presses the ellipsis button of the row.
    void EditProperty(const std::string& name);
    std::vector<std::string> Verbs() const;
    void ExecuteVerb(int index);
    /// A double click on the chosen component.
    void EditComponent();

    /// Replaces the form by the one in the file. A file that cannot be read leaves the present form as it is.
    void OpenForm(const std::string& fileName);
    /// Writes the form into the file. A form that was read from a file keeps that file's text but for what has
    /// changed since; a link to a form that is not loaded stays as it was read. Answers whether it was written.
    bool SaveForm(const std::string& fileName);
    /// Replaces the form by an empty one named Form1, once unsaved changes are saved or given up.
    void NewForm();
    /// Where the form has unsaved changes, asks whether to save them: answers false when the user cancels, or when
    /// saving failed.
    bool ConfirmDiscard();
    bool CloseQuery() override;
    /// Runs an action of the user; hands what it throws to the application, which shows it. Answers whether it
    /// succeeded.
    bool Guard(const std::function<void()>& action);

    /// What the user sees of the chosen property.
    TComboBox& GetValueBox() const { return *value_box_; }
    TListBox& GetPropertyList() const { return *property_list_; }
    TListBox& GetComponentList() const { return *component_list_; }
    TPageControl& GetPalette() const { return *palette_; }
    /// The components of a page of the palette.
    TListBox& GetPaletteList(int page) const { return *palette_lists_.at(page); }
    /// The image of the component chosen on the palette; empty when it has none.
    TImage& GetPaletteImage() const { return *palette_image_; }

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;

private:
    struct Row {
        std::string name;
        Owned<TPropertyEditor> editor;
    };

    void CreateToolbar();
    void CreatePalette(TWinControl& parent);
    void CreateInspector(TWinControl& parent);
    void NewRoot(Owned<TComponent> root, std::string source);
    /// As `Guard`, but shows nothing again.
    bool Attempt(const std::function<void()>& action);
    bool Save();
    bool SaveAs();
    void Refresh();
    void ShowFileName();
    void ShowValue();
    TPropertyEditor* ChosenProperty() const;
    TComponentClass ChosenPaletteClass() const;
    void ShowPaletteImage();

    void NewClick(TObject&);
    void OpenClick(TObject&);
    void SaveClick(TObject&);
    void SaveAsClick(TObject&);
    void AddClick(TObject&);

    Owned<TComponent> root_;
    std::unique_ptr<TFormDesigner> designer_;
    TComponent* selected_ = nullptr;
    Owned<TComponentEditor> component_editor_;
    std::vector<Row> rows_;
    std::string file_name_;
    std::string source_;   // The text the form was read from, or last saved as; empty for a new form.
    std::string written_;  // What the form wrote then.

    TLabel* file_label_ = nullptr;
    TPageControl* palette_ = nullptr;
    std::vector<TListBox*> palette_lists_;
    TImage* palette_image_ = nullptr;
    TListBox* component_list_ = nullptr;
    TListBox* property_list_ = nullptr;
    TComboBox* value_box_ = nullptr;
    TButton* dialog_button_ = nullptr;
    TListBox* verb_list_ = nullptr;
};

}  // namespace qx::designer
