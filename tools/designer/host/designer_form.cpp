/*
 * Builds a one-window form designer and keeps its lists in step with the form being edited. A new
 * or opened form enters through NewRoot, which swaps the root and makes a designer for it.
 * Choosing a component goes through Select, which makes its component editor; Refresh then
 * rebuilds the property rows, their editors and the verbs. Edits by name run inside Guard, which
 * reports a failure and refreshes either way, so a property editor does not outlive the edit made
 * through it. Saving compares what the form writes now with what it wrote when read or last saved.
 */
#include "tools/designer/host/designer_form.h"

#include "platform/gui/controls/application.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/ide/palette.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/format.h"
#include "tools/designer/host/form_text.h"

namespace qx::designer {

namespace {

constexpr char kFormFilter[] = "Form Files (*.form)|*.form|All Files (*.*)|*.*";
constexpr char kCaption[] = "QX Designer";
constexpr char kSaveChangesFmt[] = "Save the changes to %s?";

// Makes a control that the parent both owns and shows, which is why the owning pointer is
// released. The size is a height for top and bottom alignment and a width for left and right; with
// alClient it is ignored.
template <class T>
T& Put(TWinControl& parent, TAlign align, int size = 0) {
    T& control = *New<T>(&parent).release();
    control.SetParent(&parent);
    control.SetAlign(align);
    if (align == alTop || align == alBottom) control.SetHeight(size);
    if (align == alLeft || align == alRight) control.SetWidth(size);
    return control;
}

TButton& PutButton(TWinControl& parent, const std::string& caption, int left, TNotifyEvent onClick) {
    TButton& button = *New<TButton>(&parent).release();
    button.SetParent(&parent);
    button.SetCaption(caption);
    button.SetBounds(left, 6, 90, 26);
    button.OnClick = std::move(onClick);
    return button;
}

/// A name for a new component of the class that no other in the form has: its class name without the "T", and a
/// number.
std::string FreeName(const TComponent& root, const ClassInfo& type) {
    std::string base = type.ClassName();
    if (base.starts_with('T')) base.erase(0, 1);
    // For TQXOdbcRecordset the base is QXOdbcRecordset, so QXOdbcRecordset1 is tried first and
    // QXOdbcRecordset2 if that is taken. Counting starts at 1 on each call, so a number that has
    // become free is used again.
    for (int number = 1;; ++number) {
        const std::string name = base + std::to_string(number);
        if (!root.FindComponent(name)) return name;
    }
}

/// The root of a new form.
Owned<TComponent> NewForm1() {
    Owned<TComponent> form = New<TForm>(nullptr);
    form->SetName("Form1");
    return form;
}

// Turns a failure to read a value into text in parentheses, so one failing property does not stop
// Refresh from listing the others.
std::string ShownValue(TPropertyEditor& editor) {
    try {
        return editor.GetValue();
    } catch (const Exception& error) {
        return "(" + error.Message + ")";
    }
}

}  // namespace

void TDesignerForm::Create(TComponent* owner) {
    CreateNew(owner);
    SetCaption(kCaption);
    SetBounds(GetLeft(), GetTop(), 900, 560);
    CreateToolbar();
    auto& left = Put<TPanel>(*this, alLeft, 260);
    CreatePalette(left);
    CreateInspector(*this);
    // Comes last because it ends in Refresh, which writes to the lists, the value box and the file
    // label made by the calls above.
    NewRoot(NewForm1(), "");
}

void TDesignerForm::Destroy() {
    // The editors refer to the form's components, which go with the root.
    component_editor_.reset();
    rows_.clear();
    // The designer was made for the root, so it goes before the root does.
    designer_.reset();
    root_.reset();
    inherited::Destroy();
}

void TDesignerForm::CreateToolbar() {
    auto& bar = Put<TPanel>(*this, alTop, 38);
    PutButton(bar, "New", 6, {this, &TDesignerForm::NewClick});
    PutButton(bar, "Open ...", 100, {this, &TDesignerForm::OpenClick});
    PutButton(bar, "Save", 194, {this, &TDesignerForm::SaveClick});
    PutButton(bar, "Save As ...", 288, {this, &TDesignerForm::SaveAsClick});
    file_label_ = New<TLabel>(&bar).release();
    file_label_->SetParent(&bar);
    file_label_->SetBounds(392, 12, 480, 20);
}

void TDesignerForm::CreatePalette(TWinControl& parent) {
    palette_ = &Put<TPageControl>(parent, alTop, 220);
    // The sheets, palette_lists_ and PalettePages() share one order, and the items of a list
    // follow the order of the page's classes. ChosenPaletteClass relies on both to get from
    // positions back to a class.
    for (const TPalettePage& page : PalettePages()) {
        TTabSheet& sheet = *New<TTabSheet>(palette_).release();
        sheet.SetPageControl(palette_);
        sheet.SetCaption(page.Name);
        auto& list = Put<TListBox>(sheet, alClient);
        for (TComponentClass type : page.Classes) list.GetItems().Add(type->ClassName());
        list.OnDblClick = {this, &TDesignerForm::AddClick};
        list.OnClick = [this](TObject&) { ShowPaletteImage(); };
        palette_lists_.push_back(&list);
    }
    auto& bar = Put<TPanel>(parent, alTop, 38);
    PutButton(bar, "Add", 6, {this, &TDesignerForm::AddClick});
    palette_image_ = New<TImage>(&bar).release();
    palette_image_->SetParent(&bar);
    palette_image_->SetBounds(110, 7, 24, 24);
    component_list_ = &Put<TListBox>(parent, alClient);
    // The form comes first, then what it holds.
    component_list_->OnClick = [this](TObject&) {
        // The index is -1 when no line is chosen, which ends in Select(nullptr).
        const int index = component_list_->GetItemIndex();
        const auto& components = root_->GetComponents();
        Select(index == 0                                     ? root_.get()
               : index > 0 && index <= std::ssize(components) ? components[index - 1]
                                                              : nullptr);
    };
    component_list_->OnDblClick = [this](TObject&) { EditComponent(); };
}

void TDesignerForm::CreateInspector(TWinControl& parent) {
    verb_list_ = &Put<TListBox>(parent, alRight, 220);
    verb_list_->OnDblClick = [this](TObject&) { ExecuteVerb(verb_list_->GetItemIndex()); };
    auto& bar = Put<TPanel>(parent, alBottom, 38);
    value_box_ = New<TComboBox>(&bar).release();
    value_box_->SetParent(&bar);
    value_box_->SetBounds(6, 7, 300, 24);
    // Choosing a value from the list sets it at once.
    value_box_->OnClick = [this](TObject&) {
        // ChosenProperty is null unless the index falls within rows_, so the lookup by index is
        // done only for an existing row.
        if (ChosenProperty()) SetProperty(rows_[property_list_->GetItemIndex()].name, value_box_->GetText());
    };
    PutButton(bar, "Set", 312, [this](TObject&) {
        const int index = property_list_->GetItemIndex();
        if (index >= 0) SetProperty(rows_[index].name, value_box_->GetText());
    });
    dialog_button_ = &PutButton(bar, "...", 406, [this](TObject&) {
        const int index = property_list_->GetItemIndex();
        if (index >= 0) EditProperty(rows_[index].name);
    });
    property_list_ = &Put<TListBox>(parent, alClient);
    property_list_->OnClick = [this](TObject&) { ShowValue(); };
    property_list_->OnDblClick = [this](TObject&) {
        const int index = property_list_->GetItemIndex();
        if (index >= 0) EditProperty(rows_[index].name);
    };
}

// Takes over a root that is fully built. The source is the text it was read from, or empty for a
// new form, and that emptiness later tells SaveForm to write the whole form.
void TDesignerForm::NewRoot(Owned<TComponent> root, std::string source) {
    // Drops the component editor and, through Refresh, the rows while the old root and designer
    // still exist. On the first call there is no designer yet and Refresh returns at once.
    Select(nullptr);
    designer_.reset();
    root_ = std::move(root);
    // The baseline is what WriteForm makes of the form just read, not the source itself.
    // Differences in layout between the file and WriteForm's output therefore do not count as
    // changes when saving.
    written_ = source.empty() ? std::string() : WriteForm(*root_);
    source_ = std::move(source);
    designer_ = std::make_unique<TFormDesigner>(*root_);
    // An editor may still be running: the rows, and so the editors, are made again only once it has returned.
    designer_->OnModified = [this] { ShowFileName(); };
    Refresh();
}

TComponent& TDesignerForm::AddComponent(TComponentClass type) {
    Owned<TComponent> component = type.New(root_.get());
    // The name is set before the component is shown or chosen, since the lists display it.
    component->SetName(FreeName(*root_, *type));
    // Controls live in the form's window, and the form file holds them inside it.
    auto* control = As<TControl>(component.get());
    if (auto* form = As<TWinControl>(root_.get()); control && form) control->SetParent(form);
    // The root was passed as the owner, so the component is released to it. Until this point an
    // exception would still destroy the new component.
    TComponent& added = *component.release();
    Select(&added);
    // Marks the form as changed after the selection is in place; OnModified then puts the star on
    // the file label.
    designer_->Modified();
    return added;
}

// Replaces the component editor, which Refresh alone does not do. A verb or double click that runs
// through Guard thus keeps its editor while the property rows are rebuilt.
void TDesignerForm::Select(TComponent* component) {
    selected_ = component;
    component_editor_.reset();
    if (component) component_editor_ = GetComponentEditor(*component, *designer_);
    Refresh();
}

// Rebuilds the lists from the root and the chosen component. It destroys the property editors, so
// it must not run while one of them is still at work.
void TDesignerForm::Refresh() {
    if (!designer_) return;
    // Remembers the row by position, so the same line stays chosen after its value is set. When
    // the new list is too short for that position, nothing is chosen.
    const int chosen = property_list_ ? property_list_->GetItemIndex() : -1;
    component_list_->Clear();
    component_list_->GetItems().Add(root_->GetName() + ": " + root_->ClassName());
    for (TComponent* component : root_->GetComponents()) {
        component_list_->GetItems().Add(component->GetName() + ": " + component->ClassName());
    }
    const auto& components = root_->GetComponents();
    const auto found = std::ranges::find(components, selected_);
    component_list_->SetItemIndex(selected_ == root_.get()    ? 0
                                  : found == components.end() ? -1
                                                              : static_cast<int>(found - components.begin()) + 1);

    rows_.clear();
    if (selected_) {
        // The editors handed over live only during the call: each row gets one of its own.
        std::function<void(TPropertyEditor&, const std::string&)> keep = [&](TPropertyEditor& editor,
                                                                             const std::string& prefix) {
            const std::string name = prefix + editor.GetName();
            std::vector<TPersistent*> objects;
            // A part's editor may work on other objects than the chosen component, so the objects
            // are taken from the editor itself.
            for (int i = 0; i < editor.PropCount(); ++i) objects.push_back(editor.GetComponent(i));
            rows_.push_back({name, CreatePropertyEditor(*designer_, objects, editor.GetPropInfo())});
            if (editor.GetAttributes().Contains(paSubProperties)) {
                editor.GetProperties([&](TPropertyEditor& part) { keep(part, name + "."); });
            }
        };
        GetComponentProperties(*designer_, {selected_}, [&](TPropertyEditor& editor) { keep(editor, ""); });
    }
    property_list_->Clear();
    for (Row& row : rows_) property_list_->GetItems().Add(row.name + " = " + ShownValue(*row.editor));
    property_list_->SetItemIndex(chosen < std::ssize(rows_) ? chosen : -1);
    // Called directly so that the value box also follows when the list is filled by code and not
    // by a click.
    ShowValue();

    verb_list_->Clear();
    for (const std::string& verb : Verbs()) verb_list_->GetItems().Add(verb);
    ShowFileName();
}

void TDesignerForm::ShowFileName() {
    // The star stands for unsaved changes: a changed new form shows "(new form) *".
    file_label_->SetCaption((file_name_.empty() ? std::string("(new form)") : file_name_) +
                            (designer_->GetModified() ? " *" : ""));
}

// Fills the value box and sets the ellipsis button for the chosen row; with no row chosen both are
// emptied or disabled.
void TDesignerForm::ShowValue() {
    TPropertyEditor* editor = ChosenProperty();
    value_box_->Clear();
    if (!editor) {
        value_box_->SetText("");
        value_box_->SetEnabled(false);
        dialog_button_->SetEnabled(false);
        return;
    }
    const TPropertyAttributes attributes = editor->GetAttributes();
    if (attributes.Contains(paValueList)) {
        // Not through `Guard`: it shows the value again, which would fill the list again.
        Attempt([&] { editor->GetValues([&](const std::string& value) { value_box_->GetItems().Add(value); }); });
    }
    value_box_->SetText(ShownValue(*editor));
    // A read-only property that offers a value list stays enabled, because its value can still be
    // picked from the list.
    value_box_->SetEnabled(!attributes.Contains(paReadOnly) || attributes.Contains(paValueList));
    dialog_button_->SetEnabled(attributes.Contains(paDialog));
}

TPropertyEditor* TDesignerForm::ChosenProperty() const {
    const int index = property_list_->GetItemIndex();
    return index >= 0 && index < std::ssize(rows_) ? rows_[index].editor.get() : nullptr;
}

std::vector<std::string> TDesignerForm::PropertyNames() const {
    std::vector<std::string> names;
    for (const Row& row : rows_) names.push_back(row.name);
    return names;
}

// The pointer belongs to the row and is valid until the next Refresh, which SetProperty and
// EditProperty both cause through Guard.
TPropertyEditor* TDesignerForm::Property(const std::string& name) const {
    const auto found = std::ranges::find(rows_, name, &Row::name);
    return found == rows_.end() ? nullptr : found->editor.get();
}

void TDesignerForm::SetProperty(const std::string& name, const std::string& value) {
    // An unknown name does nothing. The name may be a reference into rows_, so it is used only for
    // the lookup, before Guard rebuilds the rows.
    if (TPropertyEditor* editor = Property(name)) Guard([&] { editor->SetValue(value); });
}

void TDesignerForm::EditProperty(const std::string& name) {
    if (TPropertyEditor* editor = Property(name)) Guard([&] { editor->Edit(); });
}

std::vector<std::string> TDesignerForm::Verbs() const {
    std::vector<std::string> verbs;
    if (component_editor_) {
        for (int i = 0; i < component_editor_->GetVerbCount(); ++i) verbs.push_back(component_editor_->GetVerb(i));
    }
    return verbs;
}

void TDesignerForm::ExecuteVerb(int index) {
    // The index comes from the verb list and is -1 when no line is chosen there.
    if (component_editor_ && index >= 0 && index < component_editor_->GetVerbCount()) {
        Guard([&] { component_editor_->ExecuteVerb(index); });
    }
}

void TDesignerForm::EditComponent() {
    if (component_editor_) Guard([&] { component_editor_->Edit(); });
}

// Reads into a separate root and calls NewRoot only after ReadForm has succeeded. An exception
// before that leaves the root, the file name and the source text untouched.
void TDesignerForm::OpenForm(const std::string& fileName) {
    Guard([&] {
        std::string text = ReadFileBytes(fileName);
        Owned<TComponent> root;
        try {
            const TComponentClass type = GetClass(FormClassName(text));
            root = type ? type.New(nullptr) : Owned<TComponent>(New<TForm>(nullptr));
            // Set before ReadForm so that the root is already in the designing state while its
            // properties are read.
            root->SetDesigning(true);
            ReadForm(text, *root);
        } catch (EFormError& error) {
            // The exception is caught by reference, so the rethrown one carries the file name when
            // Guard has it shown.
            error.SetFileName(fileName);
            throw;
        }
        file_name_ = fileName;
        NewRoot(std::move(root), std::move(text));
    });
}

bool TDesignerForm::SaveForm(const std::string& fileName) {
    return Guard([&] {
        const std::string written = WriteForm(*root_);
        // Compares the form's present output with the baseline and applies the difference to the
        // source text. With no source, the output itself becomes the file.
        std::string text = source_.empty() ? written : ApplyFormChanges(source_, written_, written);
        // Written before the fields below change. If writing fails, the baseline, the file name
        // and the modified mark stay as they were, and a later save still finds the same changes.
        WriteFileBytes(fileName, text);
        file_name_ = fileName;
        source_ = std::move(text);
        written_ = written;
        designer_->SetModified(false);
    });
}

void TDesignerForm::NewForm() {
    if (!ConfirmDiscard()) return;
    // Cleared only after the user has agreed, because ConfirmDiscard may save under this name.
    file_name_.clear();
    NewRoot(NewForm1(), "");
}

bool TDesignerForm::ConfirmDiscard() {
    if (!designer_->GetModified()) return true;
    const std::string name = file_name_.empty() ? std::string("the new form") : file_name_;
    switch (Application().MessageBox(Format(kSaveChangesFmt, name), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        // Save answers false when the write fails or the file dialog is cancelled, so the caller
        // keeps the form in both cases.
        case IDYES: return Save();
        case IDNO: return true;
        default: return false;
    }
}

// The inherited check comes first; if it refuses, the user is not asked about saving.
bool TDesignerForm::CloseQuery() { return inherited::CloseQuery() && ConfirmDiscard(); }

bool TDesignerForm::Guard(const std::function<void()>& action) {
    const bool done = Attempt(action);
    // Runs after a failure too, since the action may have changed part of the form before it
    // threw.
    Refresh();
    return done;
}

// Catches the library's Exception type; anything else passes through to the caller.
// HandleException is called inside the handler, while the exception is still current.
bool TDesignerForm::Attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Exception&) {
        Application().HandleException(this);
        return false;
    }
}

TComponentClass TDesignerForm::ChosenPaletteClass() const {
    const TTabSheet* page = palette_->GetActivePage();
    const auto pages = palette_->GetPages();
    const auto found = std::ranges::find(pages, page);
    if (found == pages.end()) return {};
    // The position of the active page picks both its list and its entry in PalettePages(). With no
    // active page or no chosen item the class returned is empty, which callers test for.
    const TListBox& list = *palette_lists_[found - pages.begin()];
    const int index = list.GetItemIndex();
    return index < 0 ? TComponentClass() : PalettePages()[found - pages.begin()].Classes[index];
}

void TDesignerForm::ShowPaletteImage() {
    const TComponentClass type = ChosenPaletteClass();
    const std::string name = type ? PaletteImageName(*type) : std::string();
    if (name.empty()) {
        // Clears the picture, so the image of an earlier choice does not remain beside a class
        // that has none.
        palette_image_->GetPicture().SetGraphic(nullptr);
    } else {
        palette_image_->GetPicture().GetBitmap().LoadFromResourceName(name);
    }
    palette_image_->Invalidate();
}

void TDesignerForm::NewClick(TObject&) { NewForm(); }

void TDesignerForm::OpenClick(TObject&) {
    // Asked before the file dialog opens, so cancelling here leaves the form as it is and shows no
    // dialog.
    if (!ConfirmDiscard()) return;
    Owned<TOpenDialog> dialog = New<TOpenDialog>(nullptr);
    dialog->SetFilter(kFormFilter);
    dialog->SetDefaultExt("form");
    dialog->SetOptions({ofHideReadOnly, ofFileMustExist, ofEnableSizing});
    if (dialog->Execute()) OpenForm(dialog->GetFileName());
}

// A form without a file name has to go through the dialog; the result tells ConfirmDiscard whether
// it may go on.
bool TDesignerForm::Save() { return file_name_.empty() ? SaveAs() : SaveForm(file_name_); }

bool TDesignerForm::SaveAs() {
    Owned<TSaveDialog> dialog = New<TSaveDialog>(nullptr);
    dialog->SetFilter(kFormFilter);
    dialog->SetDefaultExt("form");
    dialog->SetFileName(file_name_);
    dialog->SetOptions({ofHideReadOnly, ofOverwritePrompt, ofEnableSizing});
    // SaveForm takes over the chosen name only once the file is written, so cancelling the dialog
    // or a failed write keeps the old one.
    return dialog->Execute() && SaveForm(dialog->GetFileName());
}

void TDesignerForm::SaveClick(TObject&) { Save(); }

void TDesignerForm::SaveAsClick(TObject&) { SaveAs(); }

void TDesignerForm::AddClick(TObject&) {
    // Does nothing when no class is chosen. Guard shows an error thrown while the component is
    // made or placed.
    if (const TComponentClass type = ChosenPaletteClass()) Guard([&] { AddComponent(type); });
}

}  // namespace qx::designer
