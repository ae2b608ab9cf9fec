/*
 * Drives the user dialogs and the workspace administration form with clicks and keys, as a person
 * would, and then checks the outcome in the engine itself. The calls under test block in a modal
 * loop, so the answers are armed beforehand as steps that run while the loop waits. The
 * administration test works in order on one workgroup file: the first round creates accounts,
 * logins confirm them, and the second round removes some, so its later expectations rest on the
 * earlier steps.
 */
#include <filesystem>

#include "comdataset/db_error.h"
#include "dao/dao_database.h"
#include "dao/dialogs/user_dialog.h"
#include "dao/dialogs/workspace_admin_dialog.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/text/text.h"
#include "tests/dao/dialogs/dialog_steps.h"

namespace qx::test {
namespace {

// Another form on top makes the cast null, which becomes an exception with a clear text instead of
// a null dereference inside a step.
TQXDaoUserDlg& UserDialog() {
    auto* dialog = As<TQXDaoUserDlg>(ModalForm());
    if (!dialog) throw Exception("the user dialog is not open");
    return *dialog;
}

TPoint Middle(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

// The click gives the edit the focus, Ctrl+A selects what is there and Delete removes it. Deleting
// is a separate step because typing an empty text would otherwise leave the old contents in place.
void TypeInto(const TControl& edit, const std::string& text) {
    Click(edit);
    PressKey('A', {ssCtrl});
    PressKey(VK_DELETE);
    Type(text);
}

/// Fills the user dialog's edits that are enabled, and clicks OK.
DialogStep AnswerUser(const std::string& first, const std::string& password, const std::string& confirmation) {
    // The texts are captured by copy, since the step runs after this function has returned.
    return OnForm<TQXDaoUserDlg>([=] {
        TQXDaoUserDlg& dialog = UserDialog();
        // There is no user edit when the dialog offers a list of users instead. While a password
        // is being set, this edit takes the current password, so the first text means that.
        if (dialog.GetUserEdit()) TypeInto(*dialog.GetUserEdit(), first);
        TypeInto(dialog.GetPasswordEdit(), password);
        TypeInto(dialog.GetConfirmationEdit(), confirmation);
        Click(*dialog.GetOkBtn());
    });
}

struct Workgroup : DaoFiles {
    Workgroup() {
        engine->Open();
        workspace->SetName("Admins");
    }

    std::vector<std::string> Items(const TListBox& list) { return list.GetItems().GetLines(); }

    /// Whether the user gets into a workspace of a fresh engine with that password.
    bool LogsIn(const std::string& user, const std::string& password) {
        // Closing everything first, the fixture's workspace included, lets the reopened engine
        // start fresh. A test that needs the workspace afterwards has to open it again.
        CloseAllDAOComponents(dlDAO35);
        engine->Open();
        const auto other = New<TQXDaoWorkspace>(nullptr);
        other->SetName("Login");
        other->SetUserName(user);
        other->SetPassword(password);
        try {
            other->Open();
            return true;
        } catch (const Exception&) {
            return false;
        }
    }

    Owned<TQXDaoWorkspace> workspace = New<TQXDaoWorkspace>(nullptr);
};

// Sorts the names, so that an expectation does not depend on the order in which the engine lists
// its accounts.
template <class Collection>
std::string Names(const Ref<Collection>& items) {
    std::vector<std::string> names;
    for (int i = 0; i < items->GetCount(); ++i) names.push_back(items->GetItem(i)->GetName());
    std::sort(names.begin(), names.end());
    return Join(names, ",");
}

TEST_F(Workgroup, UserDialogsAskAndAnswer) {
    {
        const auto bare = New<TQXDaoUserDlg>(nullptr);
        EXPECT_EQ(bare->GetCaption(), "User Dialog");
        EXPECT_EQ(bare->GetUserLabel().GetCaption(), "Username:");
        EXPECT_TRUE(bare->GetUserEdit() && !bare->GetUserBox());
    }
    std::string name = "Zed";
    std::string password = "old";
    std::string message;
    {
        // One call uses up these steps in order: the differing passwords, the message about them,
        // and the same dialog again, which stays open after the message and must be cancelled for
        // the call to return.
        const DialogSteps steps({OnForm<TQXDaoUserDlg>([&] {
                                     TQXDaoUserDlg& dialog = UserDialog();
                                     EXPECT_EQ(dialog.GetCaption(), "New User");
                                     EXPECT_EQ(dialog.GetUserLabel().GetCaption(), "Username:");
                                     ASSERT_TRUE(dialog.GetUserEdit());
                                     EXPECT_EQ(dialog.GetUserEdit()->GetText(), "Zed");
                                     EXPECT_EQ(dialog.GetUserEdit()->GetPasswordChar(), 0);
                                     EXPECT_EQ(dialog.GetPasswordEdit().GetPasswordChar(), '*');
                                     EXPECT_EQ(dialog.GetConfirmationEdit().GetText(), "old");
                                     Screenshot("new_user", &dialog);
                                     // Dragging the splitter down moves the first row with the middle of its larger
                                     // band.
                                     const int top = dialog.GetUserEdit()->GetTop();
                                     Drag(dialog.GetSplitter(), {40, 1}, {0, 20});
                                     EXPECT_EQ(dialog.GetUserEdit()->GetTop(), top + 10);
                                     EXPECT_GT(dialog.GetPasswordEdit().GetTop(), dialog.GetSplitter().GetTop());
                                     // Runs the step's action at once, because the dialog is
                                     // already open here. The passwords differ only in case, so
                                     // the comparison has to be case-sensitive.
                                     AnswerUser("Bob", "one", "One").act();
                                 }),
                                 OnDialog([&] {
                                     message = MessageBoxText();
                                     ClickDialogButton("OK");
                                 }),
                                 OnForm<TQXDaoUserDlg>([&] { Click(*UserDialog().GetCancelBtn()); })});
        // Cancelling returns false and leaves both variables as they were, although Bob had been
        // typed and OK clicked before.
        EXPECT_FALSE(QueryForNewUser(name, password));
    }
    EXPECT_EQ(message, "The Password and it's Confirmation are not identical.");
    EXPECT_EQ(name, "Zed");
    EXPECT_EQ(password, "old");
    {
        const WhenBlocked step(AnswerUser("Bob", "", "").act);
        EXPECT_TRUE(QueryForNewUser(name, password));
    }
    EXPECT_EQ(name, "Bob");
    EXPECT_EQ(password, "");

    // Picking from the workgroup's users: the password rows take no part.
    workspace->Open();
    const Ref<dao::Users> users = workspace->Users();
    // This name is not among the workgroup's users, so the box starts with nothing chosen. OK is
    // accepted even so: the call returns true and empties the name, so a caller has to check the
    // name as well as the result.
    name = "Nobody";
    {
        const WhenBlocked step([&] {
            TQXDaoUserDlg& dialog = UserDialog();
            EXPECT_EQ(dialog.GetCaption(), "Pick one");
            ASSERT_TRUE(dialog.GetUserBox());
            EXPECT_FALSE(dialog.GetUserEdit());
            EXPECT_EQ(dialog.GetUserBox()->GetItems().GetLines(), std::vector<std::string>{"Admin"});
            EXPECT_EQ(dialog.GetUserBox()->GetItemIndex(), -1);
            EXPECT_FALSE(dialog.GetPasswordEdit().GetEnabled());
            Screenshot("user_to_add", &dialog);
            Click(*dialog.GetOkBtn());
        });
        EXPECT_TRUE(QueryUserToAdd(users.get(), name, "Pick one"));
    }
    EXPECT_EQ(name, "");
    name = "Admin";
    {
        const WhenBlocked step([&] {
            EXPECT_EQ(UserDialog().GetUserBox()->GetText(), "Admin");
            Click(*UserDialog().GetOkBtn());
        });
        EXPECT_TRUE(QueryUserToAdd(users.get(), name, "Pick one"));
    }
    EXPECT_EQ(name, "Admin");

    // The holder publishes all it holds, the collection too.
    std::vector<std::string> published;
    for (const PropInfo& info : TQXDaoUserData::StaticClass().Properties()) published.push_back(info.name);
    EXPECT_EQ(published,
              (std::vector<std::string>{"UserPassword", "Password", "DlgCaption", "Users", "LabelUserPwdCaption"}));
    const auto data = New<TQXDaoUserData>();
    const PropInfo& usersProperty = *GetPropInfo(data.get(), "Users");
    usersProperty.SetValue(*data, Variant(users.get()));
    EXPECT_EQ(data->GetUsers().get(), users.get());
    // COM guarantees a stable pointer per object only for IUnknown, so both sides are compared
    // through that interface.
    EXPECT_EQ(usersProperty.GetValue(*data).AsUnknown().get(), Query<IUnknown>(users).get());
    usersProperty.SetValue(*data, Variant());
    EXPECT_FALSE(data->GetUsers());

    // A wrong current password comes back as the library's error.
    SetNewPasswordForUser(nullptr, workspace.get());
    {
        const WhenBlocked step([&] {
            TQXDaoUserDlg& dialog = UserDialog();
            EXPECT_EQ(dialog.GetCaption(), "Set Password for User: Admin");
            EXPECT_EQ(dialog.GetUserLabel().GetCaption(), "Current Password:");
            EXPECT_EQ(dialog.GetUserEdit()->GetPasswordChar(), '*');
            Screenshot("set_password", &dialog);
            AnswerUser("wrong", "new", "new").act();
        });
        try {
            SetNewPasswordForUser(users->GetItem("Admin"), workspace.get());
            ADD_FAILURE() << "a wrong password was taken";
        } catch (const EQXDBError& error) {
            EXPECT_EQ(error.GetRoutineName(), "SetNewPasswordForUser");
            EXPECT_EQ(error.GetRaisorName(), "Admins");
        }
    }
}

TEST_F(Workgroup, AdministrationChangesTheWorkgroupFile) {
    // No step is armed here, so a null workspace has to make the call return at once; a form shown
    // now would block the test.
    ExecuteDAOWorkspaceDlg(nullptr);
    {
        // Without a workgroup file the lists stay empty.
        const auto form = New<TWorkspaceAdminDlg>(workspace.get());
        EXPECT_EQ(form->GetCaption(), "Workspace: Admins");
        EXPECT_TRUE(Items(*form->ListBoxUsers).empty());
        EXPECT_TRUE(workspace->GetActive());
    }
    EXPECT_FALSE(workspace->GetActive());  // Closed again, as it was.

    std::string header;
    // Runs the steps while the form is modal and then clicks Close, without which the call at the
    // end would not return.
    const auto administer = [&](std::vector<std::function<void()>> steps) {
        const WhenBlocked step([&] {
            for (const auto& each : steps) each();
            auto* form = As<TWorkspaceAdminDlg>(ModalForm());
            ASSERT_TRUE(form);
            Click(*form->BtnClose);
        });
        ExecuteDAOWorkspaceDlg(workspace.get());
    };
    // Looks the form up at each use, because an inner dialog is the modal form while it is open,
    // and the second round has a new form.
    const auto form = [] { return As<TWorkspaceAdminDlg>(ModalForm()); };
    const auto page = [&](TTabSheet* sheet) {
        Click(*form()->PageControl1, Middle(form()->PageControl1->TabRect(*sheet)));
    };
    // The answers are armed before the click, as the click does not return until the dialogs it
    // opens are closed. An empty list is for a button that asks nothing. The button comes as a
    // pointer to member, so the form is looked up only at the moment of clicking.
    const auto clickWith = [&](TBitBtn* TWorkspaceAdminDlg::*button, std::vector<DialogStep> answers) {
        const DialogSteps inner(std::move(answers));
        Click(*(form()->*button));
    };
    // A missing name gives the index -1, and the assertion then leaves this lambda before the
    // click. It does not end the calling step, which goes on with the next action.
    const auto select = [](TListBox& list, const std::string& name) {
        const int index = list.GetItems().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        Click(list, Middle(list.ItemRect(index)));
    };

    administer({[&] {
        EXPECT_EQ(form()->PageControl1->GetActivePage(), form()->TabSheetMembership);
        page(form()->TabSheetUsers);
        // Zed is entered before Bob, so the order of creation differs from the sorted order of the
        // list. A handler that took a list position for an engine position could then reach the
        // wrong account.
        clickWith(&TWorkspaceAdminDlg::BtnNewUser, {AnswerUser("Zed", "zed", "zed")});
        clickWith(&TWorkspaceAdminDlg::BtnNewUser, {AnswerUser("Bob", "", "")});
        // Without a workgroup file the lists started empty; the first change made the file.
        EXPECT_EQ(Items(*form()->ListBoxUsers), (std::vector<std::string>{"Bob", "Zed"}));
        EXPECT_EQ(form()->ListBoxUsers->GetItemIndex(), 0);  // The new one is chosen.
        Screenshot("workspace_users", form());
        page(form()->TabSheetGroups);
        clickWith(&TWorkspaceAdminDlg::BtnAddGroup, {OnForm<TForm>([] {
            EXPECT_EQ(DialogCaption(), "Enter Name for new Group");
            Type("Staff");
            Screenshot("new_group", ModalForm());
            PressKey(VK_RETURN);
        })});
        EXPECT_EQ(Items(*form()->ListBoxGroups), std::vector<std::string>{"Staff"});
        EXPECT_EQ(form()->ListBoxUserGroups->GetItemIndex(), 0);
        Screenshot("workspace_groups", form());

        // The list shows Bob second and the engine lists him last: the password goes to him by name.
        page(form()->TabSheetUsers);
        select(*form()->ListBoxUsers, "Bob");
        // The first text is Bob's current password, still the empty one he was created with.
        clickWith(&TWorkspaceAdminDlg::BtnSetUserPassword, {AnswerUser("", "bobs", "bobs")});

        page(form()->TabSheetMembership);
        select(*form()->ListBoxUserGroups, "Staff");
        clickWith(&TWorkspaceAdminDlg::BtnAddUserToGroup, {OnForm<TQXDaoUserDlg>([] {
            TQXDaoUserDlg& dialog = UserDialog();
            EXPECT_EQ(dialog.GetCaption(), "Select a User to be added to Group: Staff");
            EXPECT_EQ(dialog.GetUserBox()->GetText(), "Admin");
            dialog.GetUserBox()->SetItemIndex(dialog.GetUserBox()->GetItems().IndexOf("Bob"));
            Click(*dialog.GetOkBtn());
        })});
        header = form()->PanelUsersInGroupHeader->GetCaption();
        EXPECT_EQ(Items(*form()->ListBoxUsersInGroup), std::vector<std::string>{"Bob"});
        Screenshot("workspace_memberships", form());
    }});
    EXPECT_EQ(header, " Users in Group: Staff");
    // The result is 20 characters long in both cases: "Bob" is filled up with 17 X's, and the
    // longer name is cut after its twentieth character.
    EXPECT_EQ(AccountPID("Bob"), "Bob" + std::string(17, 'X'));
    EXPECT_EQ(AccountPID("A name that is far too long"), "A name that is far t");

    // The workgroup file holds it all.
    workspace->Open();
    EXPECT_EQ(workspace->Groups()->GetItem("Staff")->GetUsers()->GetItem(0)->GetName(), "Bob");
    workspace->Close();
    // The new password works and the empty one no longer does, while Zed and Admin keep theirs, so
    // the change reached Bob alone.
    EXPECT_TRUE(LogsIn("Bob", "bobs"));
    EXPECT_FALSE(LogsIn("Bob", ""));
    EXPECT_TRUE(LogsIn("Zed", "zed"));
    EXPECT_TRUE(LogsIn("Admin", ""));

    // Taking Bob out of the group, and deleting Zed: the neighbour takes the selection.
    ShownErrors shown;
    administer({[&] {
        EXPECT_EQ(form()->ListBoxUserGroups->GetItemIndex(), 0);  // The first group, Admins.
        EXPECT_EQ(form()->PanelUsersInGroupHeader->GetCaption(), " Users in Group: Admins");
        // The click also puts the focus on the list, so that the Down key below moves from Admins
        // to the next group, Staff.
        select(*form()->ListBoxUserGroups, "Admins");
        PressKey(VK_DOWN);  // The keyboard too shows the users of the group it chooses.
        Settle();
        EXPECT_EQ(form()->PanelUsersInGroupHeader->GetCaption(), " Users in Group: Staff");
        EXPECT_EQ(Items(*form()->ListBoxUsersInGroup), std::vector<std::string>{"Bob"});
        select(*form()->ListBoxUsersInGroup, "Bob");
        clickWith(&TWorkspaceAdminDlg::BtnDeleteUserFromGroup, {});
        EXPECT_TRUE(Items(*form()->ListBoxUsersInGroup).empty());
        EXPECT_FALSE(form()->BtnDeleteUserFromGroup->GetEnabled());
        page(form()->TabSheetUsers);
        select(*form()->ListBoxUsers, "Zed");
        clickWith(&TWorkspaceAdminDlg::BtnDeleteUser, {});
        EXPECT_EQ(Items(*form()->ListBoxUsers), (std::vector<std::string>{"Admin", "Bob"}));
        // Zed stood last, at index 2 of Admin, Bob, Zed. With nobody after him, the selection
        // falls back to Bob at index 1.
        EXPECT_EQ(form()->ListBoxUsers->GetItemIndex(), 1);
        page(form()->TabSheetGroups);
        select(*form()->ListBoxGroups, "Staff");
        clickWith(&TWorkspaceAdminDlg::BtnDeleteGroup, {});
        EXPECT_EQ(Items(*form()->ListBoxGroups), (std::vector<std::string>{"Admins", "Users"}));
        EXPECT_EQ(Items(*form()->ListBoxUserGroups), (std::vector<std::string>{"Admins", "Users"}));
        EXPECT_EQ(form()->ListBoxGroups->GetItemIndex(), 1);  // Users moved into its place.
        EXPECT_EQ(form()->ListBoxUserGroups->GetItemIndex(), 1);
        page(form()->TabSheetUsers);
        // A name the engine refuses leaves the list as it was, and the error names the handler.
        clickWith(&TWorkspaceAdminDlg::BtnNewUser, {AnswerUser("Bob", "", "")});
        EXPECT_EQ(Items(*form()->ListBoxUsers), (std::vector<std::string>{"Admin", "Bob"}));
    }});
    // Comparing the whole list also shows that nothing else in the second round raised an error.
    EXPECT_EQ(shown.messages, std::vector<std::string>{"BtnNewUserClick: Account name 'Bob' already exists."});
    workspace->Open();
    EXPECT_EQ(Names(workspace->Groups()), "Admins,Users");
    workspace->Close();

    // A workspace that cannot be opened shows no form.
    workspace->SetPassword("wrong");
    EXPECT_THROW(ExecuteDAOWorkspaceDlg(workspace.get()), EQXDBError);
    EXPECT_FALSE(workspace->GetActive());
    workspace->SetPassword("");
    workspace->Open();
    // Read from the reopened workspace: Zed is gone for good, and the refused entry left a single
    // Bob.
    EXPECT_EQ(Names(workspace->Users()), "Admin,Bob");
}

}  // namespace
}  // namespace qx::test
