#pragma once

#include <string>

#include "controls/dialogs/standard_dialogs.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/lists.h"
#include "platform/jet/dao.h"

// The dialog that asks for a workgroup user, for a new user with a password, or for a user's new password.

namespace qx {

/// What the user dialog asks and answers. With `Users` the first row lists them and the password rows are disabled.
class TQXDaoUserData : public TPersistent {
    QX_CLASS(TQXDaoUserData, TPersistent);

public:
    /// A user's name, or the current password when the first row asks for that.
    const std::string& GetUserPassword() const { return user_password_; }
    void SetUserPassword(const std::string& value) { user_password_ = value; }
    const std::string& GetPassword() const { return password_; }
    void SetPassword(const std::string& value) { password_ = value; }
    const std::string& GetDlgCaption() const { return dlg_caption_; }
    void SetDlgCaption(const std::string& value) { dlg_caption_ = value; }
    const Ref<dao::Users>& GetUsers() const { return users_; }
    void SetUsers(dao::Users* value) { users_ = value; }
    /// Empty: the first row asks for a user's name.
    const std::string& GetLabelUserPwdCaption() const { return label_user_pwd_caption_; }
    void SetLabelUserPwdCaption(const std::string& value) { label_user_pwd_caption_ = value; }

    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXDaoUserData> published);

protected:
    void Create(const std::string& userPassword = {}, const std::string& password = {},
                const std::string& dlgCaption = {}, dao::Users* users = nullptr,
                const std::string& labelUserPwdCaption = {});

private:
    std::string user_password_;
    std::string password_;
    std::string dlg_caption_;
    Ref<dao::Users> users_;
    std::string label_user_pwd_caption_;
};

/// Edits a holder, which it does not own: the first row above a splitter, the password and its confirmation below.
/// OK is refused while both password edits are enabled and differ.
class TQXDaoUserDlg : public TQXStandardDlg {
    QX_CLASS(TQXDaoUserDlg, TQXStandardDlg);

public:
    TLabel& GetUserLabel() const { return *labels_[0]; }
    /// Exactly one of these two exists: the list with the holder's `Users`, else the edit.
    TComboBox* GetUserBox() const { return user_box_; }
    TEdit* GetUserEdit() const { return user_edit_; }
    TEdit& GetPasswordEdit() const { return *password_edits_[0]; }
    TEdit& GetConfirmationEdit() const { return *password_edits_[1]; }
    TSplitter& GetSplitter() const { return *splitter_; }

    void SplitterMoved(TObject& sender);
    void LoadData();
    void StoreData();
    void FormCloseQuery(TObject& sender, bool& canClose);

protected:
    /// The dialog belongs to `Application()`.
    void Create(TQXDaoUserData* data);
    void Resize() override;

private:
    TWinControl& FirstRowControl() const;

    TQXDaoUserData* data_ = nullptr;
    TBevel* top_bevel_ = nullptr;
    TSplitter* splitter_ = nullptr;
    TBevel* password_bevel_ = nullptr;
    std::array<TLabel*, 3> labels_{};  // First row, password, confirmation.
    std::array<TEdit*, 2> password_edits_{};
    TComboBox* user_box_ = nullptr;
    TEdit* user_edit_ = nullptr;
};

/// Lets the user pick one of `users`, with `userName` chosen when it is among them. On OK answers true and sets
/// `userName` to the choice, empty when none; otherwise answers false and leaves it.
bool QueryUserToAdd(dao::Users* users, std::string& userName, const std::string& caption);
/// Asks for a new user's name and password, starting with these. On OK answers true and sets both.
bool QueryForNewUser(std::string& userName, std::string& password);
/// Asks for the user's current and new password and gives the user the new one. Does nothing without a user. Every
/// failure is raised again as an EQXDBError of `raisor`.
void SetNewPasswordForUser(dao::User* user, const TComponent* raisor);

}  // namespace qx
