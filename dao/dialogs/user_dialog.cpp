/*
 * Asks for a user and a password in one dialog that serves three tasks: picking an existing user,
 * entering a new one and changing a password. What the holder contains selects the form: a user
 * collection turns the first row into a list and disables the password rows, while a label caption
 * turns it into a masked entry. The functions at the end fill a holder, run the dialog and use the
 * holder's values after OK. The dialog writes to the holder while closing, once the passwords
 * agree.
 */
#include "dao/dialogs/user_dialog.h"

#include "comdataset/db_error.h"
#include "controls/helpers/control_trees.h"
#include "dao/dialogs/dao_dialog_texts.h"
#include "dao/dialogs/dialog_controls.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/gui/controls/application.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr int kSpace = kDaoDlgSpace;
constexpr int kWidth = 300;
constexpr int kHeight = 170;

/// Shows the dialog for the holder; true when it closed with OK.
bool Run(TQXDaoUserData& data) {
    const auto dialog = New<TQXDaoUserDlg>(&data);
    return dialog->ShowModal() == mrOk;
}

}  // namespace

// UserPassword carries whatever the first row holds: a user name in the two query functions, the
// current password in SetNewPasswordForUser.
void TQXDaoUserData::Publish(Publisher<TQXDaoUserData> published) {
    published.Property("UserPassword", &ThisClass::user_password_);
    published.Property("Password", &ThisClass::password_);
    published.Property("DlgCaption", &ThisClass::dlg_caption_);
    // An interface, read and written by name; no form file can hold a live collection.
    published
        .Property(
            "Users", [](const TQXDaoUserData& self) { return self.users_ ? Variant(self.users_.get()) : Variant(); },
            [](TQXDaoUserData& self, const Variant& value) { self.users_ = Query<dao::Users>(value.AsUnknown()); })
        .Stored(false);
    published.Property("LabelUserPwdCaption", &ThisClass::label_user_pwd_caption_);
}

void TQXDaoUserData::Create(const std::string& userPassword, const std::string& password, const std::string& dlgCaption,
                            dao::Users* users, const std::string& labelUserPwdCaption) {
    inherited::Create();
    user_password_ = userPassword;
    password_ = password;
    dlg_caption_ = dlgCaption;
    users_ = users;
    label_user_pwd_caption_ = labelUserPwdCaption;
}

void TQXDaoUserData::Assign(TPersistent* source) {
    const auto* other = As<TQXDaoUserData>(source);
    if (!other) return inherited::Assign(source);
    user_password_ = other->user_password_;
    password_ = other->password_;
    dlg_caption_ = other->dlg_caption_;
    // Both holders then refer to the same collection; its users are not duplicated.
    users_ = other->users_;
    label_user_pwd_caption_ = other->label_user_pwd_caption_;
}

void TQXDaoUserDlg::Create(TQXDaoUserData* data) {
    inherited::Create(&Application(), {bnOk, bnCancel});
    data_ = data;
    SetWidth(kWidth);
    SetHeight(kHeight);
    GetConstraints().SetMinWidth(kWidth);
    GetConstraints().SetMinHeight(kHeight);
    // A holder's caption is used even when it is empty; the general title appears when there is no
    // holder.
    SetCaption(data_ ? data_->GetDlgCaption() : RStrUserDialog.str());

    // The standard bevel gives way to two of the dialog's own, one for the first row and one for
    // the passwords, with a splitter between them.
    client_bevel_->SetVisible(false);
    TWinControl& panel = GetClientPanel();
    top_bevel_ = &MakeDaoDlgControl<TBevel>(panel);
    top_bevel_->SetAlign(alTop);
    top_bevel_->SetHeight(35);
    splitter_ = &MakeDaoDlgControl<TSplitter>(panel);
    splitter_->SetAlign(alTop);
    // The top of 35 places the splitter below the top bevel, which is aligned to the same edge.
    splitter_->SetBounds(0, top_bevel_->GetHeight(), panel.GetClientWidth(), 3);
    splitter_->OnMoved = TNotifyEvent(this, &ThisClass::SplitterMoved);
    password_bevel_ = &MakeDaoDlgControl<TBevel>(panel);
    password_bevel_->SetAlign(alClient);

    const std::string captions[] = {RStrUsername.str() + ":", RStrPassword.str() + ":",
                                    RStrConfirm.str() + " " + RStrPassword.str() + ":"};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = &MakeDaoDlgControl<TLabel>(panel);
        labels_[i]->SetCaption(captions[i]);
        labels_[i]->SetLeft((i == 0 ? top_bevel_ : password_bevel_)->GetLeft() + kSpace);
    }
    for (auto& edit : password_edits_) {
        edit = &MakeDaoDlgControl<TEdit>(panel);
        edit->SetPasswordChar('*');
    }
    // Exactly one of user_box_ and user_edit_ is created, and the other stays null; later methods
    // tell the two forms apart by that. The list is closed, so a name outside the collection can't
    // be typed.
    if (data_ && data_->GetUsers()) {
        for (int i = 1; i < 3; ++i) labels_[i]->SetEnabled(false);
        for (TEdit* edit : password_edits_) edit->SetEnabled(false);
        user_box_ = &MakeDaoDlgControl<TComboBox>(panel);
        user_box_->SetStyle(csDropDownList);
        dao::Users& users = *data_->GetUsers();
        for (int i = 0, count = users.GetCount(); i < count; ++i)
            user_box_->GetItems().Add(users.GetItem(i)->GetName());
    } else {
        user_edit_ = &MakeDaoDlgControl<TEdit>(panel);
    }
    // Has to come before the entries are positioned, because the new caption may change the
    // label's width. A list has no mask character, so masking applies to the edit alone.
    if (data_ && !data_->GetLabelUserPwdCaption().empty()) {
        GetUserLabel().SetCaption(data_->GetLabelUserPwdCaption());
        if (user_edit_) user_edit_->SetPasswordChar('*');
    }
    // One left edge serves all three rows, although they lie on two bevels. With labels at 10 and
    // widths of 60, 55 and 110, the entries start at 10 + 110 + 10 = 130.
    int entryLeft = 0;
    for (const TLabel* label : labels_) entryLeft = std::max(entryLeft, label->GetLeft() + label->GetWidth() + kSpace);
    FirstRowControl().SetLeft(entryLeft);
    for (TEdit* edit : password_edits_) edit->SetLeft(entryLeft);

    OnCloseQuery = TCloseQueryEvent(this, &ThisClass::FormCloseQuery);
    LoadData();
    // Called explicitly, as the size was set before the controls existed and those calls could not
    // place them.
    Resize();
}

// Requires that Create has made the list or the edit; before that, the reference would come from a
// null pointer.
TWinControl& TQXDaoUserDlg::FirstRowControl() const {
    return user_box_ ? static_cast<TWinControl&>(*user_box_) : *user_edit_;
}

void TQXDaoUserDlg::Resize() {
    inherited::Resize();
    // Resizing can happen during Create. The first-row control is the last one made there, so once
    // it exists the labels, edits and bevels do too.
    if (!top_bevel_ || (!user_box_ && !user_edit_)) return;
    const auto place = [](TControl& control, const TRect& bevel, int count, int row) {
        control.SetTop(bevel.Top + QXDistributePositions(bevel.Height(), control.GetHeight(), count, row, -1));
    };
    const auto fitRight = [](TControl& control, const TRect& bevel) {
        control.SetWidth(std::max(bevel.Right - kSpace - control.GetLeft(), 0));
    };
    const TRect top = top_bevel_->GetBoundsRect();
    place(GetUserLabel(), top, 1, 0);
    place(FirstRowControl(), top, 1, 0);
    fitRight(FirstRowControl(), top);
    const TRect rest = password_bevel_->GetBoundsRect();
    for (int row = 0; row < 2; ++row) {
        // Label 0 belongs to the first row, hence the offset: row 0 pairs label 1 with the
        // password, row 1 pairs label 2 with its confirmation.
        place(*labels_[row + 1], rest, 2, row);
        place(*password_edits_[row], rest, 2, row);
        fitRight(*password_edits_[row], rest);
    }
}

// Dragging the splitter changes the bevels but not the size of the dialog, so the rows have to be
// placed again from here.
void TQXDaoUserDlg::SplitterMoved(TObject&) { Resize(); }

void TQXDaoUserDlg::LoadData() {
    if (!data_) return;
    for (TEdit* edit : password_edits_) edit->SetText(data_->GetPassword());
    if (user_edit_) user_edit_->SetText(data_->GetUserPassword());
    // A name that is not in the list gives index -1, which leaves the list without a selection.
    if (user_box_) user_box_->SetItemIndex(user_box_->GetItems().IndexOf(data_->GetUserPassword()));
}

void TQXDaoUserDlg::StoreData() {
    if (!data_) return;
    data_->SetPassword(GetPasswordEdit().GetText());
    data_->SetUserPassword(user_edit_ ? user_edit_->GetText() : user_box_->GetText());
}

void TQXDaoUserDlg::FormCloseQuery(TObject&, bool& canClose) {
    if (GetModalResult() != mrOk) return;
    // The comparison is skipped when the password rows are disabled, as they are when choosing
    // from a collection.
    if (GetPasswordEdit().GetEnabled() && GetConfirmationEdit().GetEnabled() &&
        GetPasswordEdit().GetText() != GetConfirmationEdit().GetText()) {
        canClose = false;
        QXMessageBox(RStrPasswordsDiffer, svWarning, 0);
    }
    if (canClose) StoreData();
}

// `userName` is both the initial selection and the result, and it is unchanged after a cancel.
// With a null `users` the name is typed freely, and a password entered then is not handed back.
bool QueryUserToAdd(dao::Users* users, std::string& userName, const std::string& caption) {
    const auto data = New<TQXDaoUserData>(userName, "", caption, users, "");
    if (!Run(*data)) return false;
    userName = data->GetUserPassword();
    return true;
}

// The null collection gives the free name entry and enables the password rows. Both arguments
// prefill the dialog and are overwritten after OK.
bool QueryForNewUser(std::string& userName, std::string& password) {
    const auto data = New<TQXDaoUserData>(userName, password, RStrNewUser, nullptr, "");
    if (!Run(*data)) return false;
    userName = data->GetUserPassword();
    password = data->GetPassword();
    return true;
}

void SetNewPasswordForUser(dao::User* user, const TComponent* raisor) {
    if (!user) return;
    try {
        // The last argument relabels and masks the first row, so GetUserPassword returns the
        // current password and GetPassword the new one, in the order NewPassword takes them.
        const auto data =
            New<TQXDaoUserData>("", "", RStrSetPasswordForUser.str() + user->GetName(), nullptr, RStrCurrentPassword);
        if (Run(*data)) user->NewPassword(data->GetUserPassword(), data->GetPassword());
    } catch (...) {
        // Gives the database layer the chance to raise its own error, with `raisor` as the source.
        // If that call returns, the original exception travels on.
        QXDBRaiseLastError(raisor, "SetNewPasswordForUser");
        throw;
    }
}

}  // namespace qx
