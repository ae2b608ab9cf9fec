/*
 * Builds a modal form in code, runs it, and writes the user's choice back into the caller's
 * structure. One pair of radio buttons decides which controls are seen, what OK demands and which
 * members are filled at the end. The list box rows and the class vector share their order, which
 * ties the chosen row to its class id. The controls belong to the form, and the handlers capture
 * local variables by reference, so everything has to stay within this one call.
 */
#include "dbcontrols/insert_object_dialog.h"

#include <vector>

#include "dbcontrols/ole_objects.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/form.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/displays.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/gui/widgets/lists.h"

namespace qx {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 320;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

template <class Control>
Control& Make(TWinControl& parent, const char* name, int left, int top, int width, int height) {
    // The parent is also the owner and destroys the control, which is why the smart pointer gives
    // it up here.
    Control& control = *New<Control>(&parent).release();
    control.SetName(name);
    control.SetParent(&parent);
    control.SetBounds(left, top, width, height);
    return control;
}

}  // namespace

// The form's controls are named, so that a script or test can find them.
bool QXInsertObjectDialog(TWinControl*, TQXInsertObject& choice) {
    const std::vector<TOleClass> classes = InsertableOleClasses();
    const auto form = New<TForm>(&Application());
    form->SetCaption(RStrInsertObjectTitle.str());
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);

    auto& createNew = Make<TRadioButton>(*form, "CreateNew", kMargin, kMargin, 120, 20);
    createNew.SetCaption(RStrInsertCreateNew.str());
    auto& fromFile = Make<TRadioButton>(*form, "CreateFromFile", kMargin + 160, kMargin, 130, 20);
    fromFile.SetCaption(RStrInsertCreateFromFile.str());

    auto& typeLabel = Make<TLabel>(*form, "TypeLabel", kMargin, 36, kWidth, 16);
    typeLabel.SetCaption(RStrInsertObjectType.str());
    auto& types = Make<TListBox>(*form, "ObjectTypes", kMargin, 54, kWidth, 110);
    for (const TOleClass& oleClass : classes) types.GetItems().Add(oleClass.UserName);
    // Without this no row is selected, and OK would do nothing until the user picks one.
    if (!classes.empty()) types.SetItemIndex(0);

    // Shares its place with the list box; show() makes one or the other visible.
    auto& fileName = Make<TEdit>(*form, "FileName", kMargin, 54, kWidth - kButtonWidth - kMargin, 23);
    fileName.SetText(choice.FileName);
    auto& browse = Make<TButton>(*form, "Browse", kMargin + kWidth - kButtonWidth, 53, kButtonWidth, kButtonHeight);
    browse.SetCaption(RStrInsertBrowse.str());
    auto& link = Make<TCheckBox>(*form, "Link", kMargin, 86, 100, 20);
    link.SetCaption(RStrInsertLink.str());
    link.SetChecked((choice.Flags & IOF_CHECKLINK) != 0);

    // The buttons start below the list box: 54 + 110 + 12 = 176, which makes the client height 176
    // + 25 + 8 = 209.
    const int buttonTop = 54 + 110 + 12;
    auto& ok = Make<TButton>(*form, "OK", kMargin + kWidth - 2 * kButtonWidth - kMargin, buttonTop, kButtonWidth,
                             kButtonHeight);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    auto& cancel =
        Make<TButton>(*form, "Cancel", kMargin + kWidth - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    cancel.SetCaption("Cancel");
    cancel.SetModalResult(mrCancel);
    cancel.SetCancel(true);
    form->SetClientWidth(kWidth + 2 * kMargin);
    form->SetClientHeight(buttonTop + kButtonHeight + kMargin);

    // Each way shows its own controls; OK needs a class, or a file name.
    const auto show = [&] {
        const bool isNew = createNew.GetChecked();
        typeLabel.SetVisible(isNew);
        types.SetVisible(isNew);
        fileName.SetVisible(!isNew);
        browse.SetVisible(!isNew);
        link.SetVisible(!isNew);
    };
    createNew.OnClick = [&](TObject&) { show(); };
    fromFile.OnClick = [&](TObject&) { show(); };
    browse.OnClick = [&](TObject&) {
        const auto dialog = New<TOpenDialog>(nullptr);
        dialog->SetFilter("All Files (*.*)|*.*");
        if (dialog->Execute()) fileName.SetText(dialog->GetFileName());
    };
    ok.OnClick = [&](TObject&) {
        // An incomplete choice sets no modal result, so the form simply stays open.
        const bool ready = createNew.GetChecked() ? types.GetItemIndex() >= 0 : !fileName.GetText().empty();
        if (ready) form->SetModalResult(mrOk);
    };
    // With no class to offer, the file way is chosen whatever the flags say, and the other button
    // is disabled below.
    const bool startNew = (choice.Flags & IOF_SELECTCREATEFROMFILE) == 0 && !classes.empty();
    (startNew ? createNew : fromFile).SetChecked(true);
    createNew.SetEnabled(!classes.empty());
    // Sets the first layout directly, without relying on a click.
    show();

    // Nothing has been written to the choice yet, so cancelling leaves it as the caller passed it.
    if (form->ShowModal() != mrOk) return false;
    if (createNew.GetChecked()) {
        choice.Flags = IOF_SELECTCREATENEW;
        choice.ClassId = classes[static_cast<std::size_t>(types.GetItemIndex())].ClassId;
    } else {
        // The flags are replaced, not merged: a linked file gives 0x0008 | 0x0010 = 0x0018.
        // ClassId keeps its old value here, as FileName does in the other branch.
        choice.Flags = IOF_SELECTCREATEFROMFILE | (link.GetChecked() ? IOF_CHECKLINK : 0);
        choice.FileName = fileName.GetText();
    }
    return true;
}

}  // namespace qx
