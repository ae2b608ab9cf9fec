/*
 * Edits a list of texts in a modal dialog and hands the result to the edited objects. The form
 * only shows and collects the lines; nothing reaches the objects unless the dialog is closed with
 * OK.
 */
#include "platform/ide/string_list_editor.h"

#include "platform/gui/widgets/containers.h"
#include "platform/rtl/string_list.h"

namespace qx {

void TStringListEditForm::Create(TStrings& lines, const std::string& caption) {
    CreateNew(nullptr);
    SetCaption(caption);
    SetPosition(poScreenCenter);
    SetBounds(GetLeft(), GetTop(), 480, 320);
    auto* bar = New<TPanel>(this).release();
    bar->SetParent(this);
    bar->SetAlign(alBottom);
    bar->SetHeight(40);
    ok_ = New<TButton>(this).release();
    ok_->SetParent(bar);
    ok_->SetCaption("OK");
    ok_->SetModalResult(mrOk);
    // The buttons span 290 to 375 and 385 to 470: 10 apart, and 10 short of the 480 set as the
    // form's width.
    ok_->SetBounds(290, 8, 85, 25);
    auto* cancel = New<TButton>(this).release();
    cancel->SetParent(bar);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetBounds(385, 8, 85, 25);
    memo_ = New<TMemo>(this).release();
    memo_->SetParent(this);
    memo_->SetAlign(alClient);
    memo_->GetLines().Assign(&lines);
}

void TStringListProperty::Edit() {
    auto* lines = As<TStrings>(GetObjectValue());
    if (!lines) return;
    Owned<TStringListEditForm> form = New<TStringListEditForm>(*lines, GetName() + " Editor");
    if (form->ShowModal() != mrOk) return;
    // This list is freed when Edit returns, so a setter below has to copy the lines and not keep
    // the pointer.
    Owned<TStringList> edited = New<TStringList>();
    edited->Assign(&form->GetMemo().GetLines());
    for (int i = 0; i < PropCount(); ++i) {
        // A list without a setter is changed in place, as form files do.
        if (GetPropInfo().IsWritable()) {
            GetPropInfo().SetObject(*GetComponent(i), edited.get());
        } else if (auto* own = As<TStrings>(GetPropInfo().GetObject(*GetComponent(i)))) {
            own->Assign(edited.get());
        }
    }
    Modified();
}

}  // namespace qx
