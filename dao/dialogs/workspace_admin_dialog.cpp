#include "dao/dialogs/workspace_admin_dialog.h"

#include <filesystem>

#include "comdataset/db_error.h"
#include "dao/dialogs/dao_dialog_texts.h"
#include "dao/dialogs/user_dialog.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/widgets/input_query.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/properties.h"

namespace qx {
namespace {

constexpr std::string_view kForm =
#include "dao/dialogs/workspace_admin_dialog.form.inc"
    ;

constexpr std::size_t kPIDLength = 20;
constexpr int kMinTrackSize = 180;

template <class Control>
Control* Find(TComponent& form, std::string_view name) {
    auto* control = As<Control>(form.FindComponent(name));
    if (!control) throw EComponentError("The form file lacks " + std::string(name));
    return control;
}

bool HasSelection(const TListBox& list) {
    return list.GetItemIndex() >= 0 && list.GetItemIndex() < list.GetItems().GetCount();
}

/// Selects the entry at `index`, at most the last one; nothing when the list is empty.
void SelectNear(TListBox& list, int index) {
    if (list.GetItems().GetCount() > 0) list.SetItemIndex(std::min(index, list.GetItems().GetCount() - 1));
}

template <class Collection>
void AddNames(TListBox& list, Collection& items) {
    for (int i = 0, count = items.GetCount(); i < count; ++i) list.GetItems().Add(items.GetItem(i)->GetName());
}

}  // namespace

std::string AccountPID(const std::string& name) {
    std::string pid = name.substr(0, kPIDLength);
    pid.resize(kPIDLength, 'X');
    return pid;
}

void TWorkspaceAdminDlg::Publish(Publisher<TWorkspaceAdminDlg> published) {
    published.Method("BtnAddGroupClick", &ThisClass::BtnAddGroupClick);
    published.Method("BtnDeleteGroupClick", &ThisClass::BtnDeleteGroupClick);
    published.Method("BtnNewUserClick", &ThisClass::BtnNewUserClick);
    published.Method("BtnDeleteUserClick", &ThisClass::BtnDeleteUserClick);
    published.Method("BtnSetUserPasswordClick", &ThisClass::BtnSetUserPasswordClick);
    published.Method("BtnAddUserToGroupClick", &ThisClass::BtnAddUserToGroupClick);
    published.Method("BtnDeleteUserFromGroupClick", &ThisClass::BtnDeleteUserFromGroupClick);
    published.Method("ListBoxUserGroupsKeyUp", &ThisClass::ListBoxUserGroupsKeyUp);
    published.Method("ListBoxUserGroupsMouseUp", &ThisClass::ListBoxUserGroupsMouseUp);
    published.Method("BtnCloseClick", &ThisClass::BtnCloseClick);
}

void TWorkspaceAdminDlg::Create(TQXDaoWorkspace* workspace) {
    CreateNew(&Application());
    ReadForm(kForm, *this);
    PageControl1 = Find<TPageControl>(*this, "PageControl1");
    TabSheetGroups = Find<TTabSheet>(*this, "TabSheetGroups");
    ListBoxGroups = Find<TListBox>(*this, "ListBoxGroups");
    BtnAddGroup = Find<TBitBtn>(*this, "BtnAddGroup");
    BtnDeleteGroup = Find<TBitBtn>(*this, "BtnDeleteGroup");
    TabSheetUsers = Find<TTabSheet>(*this, "TabSheetUsers");
    ListBoxUsers = Find<TListBox>(*this, "ListBoxUsers");
    BtnNewUser = Find<TBitBtn>(*this, "BtnNewUser");
    BtnDeleteUser = Find<TBitBtn>(*this, "BtnDeleteUser");
    BtnSetUserPassword = Find<TBitBtn>(*this, "BtnSetUserPassword");
    TabSheetMembership = Find<TTabSheet>(*this, "TabSheetMembership");
    ListBoxUserGroups = Find<TListBox>(*this, "ListBoxUserGroups");
    BtnAddUserToGroup = Find<TBitBtn>(*this, "BtnAddUserToGroup");
    BtnDeleteUserFromGroup = Find<TBitBtn>(*this, "BtnDeleteUserFromGroup");
    PanelUsersInGroupHeader = Find<TPanel>(*this, "PanelUsersInGroupHeader");
    ListBoxUsersInGroup = Find<TListBox>(*this, "ListBoxUsersInGroup");
    QXSizeGrip1 = Find<TQXSizeGrip>(*this, "QXSizeGrip1");
    BtnClose = Find<TBitBtn>(*this, "BtnClose");
    BtnAddUserToGroup->SetAlign(alTop);
    BtnDeleteUserFromGroup->SetAlign(alTop);
    // The form file's own size may be below this while it is read.
    GetConstraints().SetMinWidth(kMinTrackSize);
    GetConstraints().SetMinHeight(kMinTrackSize);

    if (!workspace) {
        SetCaption(GetCaption() + RStrUnknownWorkspace.str());
        return;
    }
    workspace_ = workspace;
    SetCaption(GetCaption() + workspace->GetName());
    was_open_ = workspace->GetActive();
    if (!was_open_) workspace->Open();
    const Ref<dao::DBEngine> engine = workspace->COMEngine();
    std::error_code ignored;
    if (engine && std::filesystem::exists(engine->GetSystemDB(), ignored)) {
        SetupGroupLists();
        SetupUserList();
    }
}

void TWorkspaceAdminDlg::Destroy() {
    TryFinally(
        [this] {
            if (workspace_ && !was_open_ && workspace_->GetActive()) workspace_->Close();
        },
        [this] { inherited::Destroy(); });
}

void TWorkspaceAdminDlg::StoreListState(const TListBox& list) {
    stored_text_ = SelectedText(list);
    stored_index_ = list.GetItemIndex();
}

void TWorkspaceAdminDlg::RestoreListState(TListBox& list) {
    if (list.GetItems().GetCount() == 0) return;
    if (stored_index_ < 0) return list.SetItemIndex(0);
    const int found = list.GetItems().IndexOf(stored_text_);
    found >= 0 ? list.SetItemIndex(found) : SelectNear(list, stored_index_);
}

void TWorkspaceAdminDlg::DoListInsert(TListBox& list, const std::string& text, TObject* object) {
    list.SetItemIndex(list.GetItems().AddObject(text, object));
}

void TWorkspaceAdminDlg::DoListDeleteCurrent(TListBox& list) {
    const int index = list.GetItemIndex();
    if (!HasSelection(list)) return;
    list.GetItems().Delete(index);
    SelectNear(list, index);
}

std::string TWorkspaceAdminDlg::SelectedText(const TListBox& list) {
    return HasSelection(list) ? list.GetItems().Get(list.GetItemIndex()) : std::string();
}

template <class Body>
void TWorkspaceAdminDlg::Guarded(std::string_view handler, Body&& body) {
    try {
        body();
    } catch (...) {
        QXDBRaiseLastError(this, handler);
        throw;
    }
}

void TWorkspaceAdminDlg::SetupGroupLists() {
    ListBoxGroups->Clear();
    ListBoxUserGroups->Clear();
    if (const Ref<dao::Groups> groups = workspace_ ? workspace_->Groups() : nullptr) {
        groups->Refresh();
        AddNames(*ListBoxGroups, *groups);
        AddNames(*ListBoxUserGroups, *groups);
    }
    for (TListBox* list : {ListBoxGroups, ListBoxUserGroups}) SelectNear(*list, 0);
    ShowUsersInGroup();
}

void TWorkspaceAdminDlg::SetupUserList() {
    ListBoxUsers->Clear();
    if (const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr) {
        users->Refresh();
        AddNames(*ListBoxUsers, *users);
    }
    SelectNear(*ListBoxUsers, 0);
}

void TWorkspaceAdminDlg::ShowUsersInGroup() {
    const std::string group = SelectedText(*ListBoxUserGroups);
    const Ref<dao::Groups> groups = workspace_ && !group.empty() ? workspace_->Groups() : nullptr;
    if (groups) {
        StoreListState(*ListBoxUsersInGroup);
        ListBoxUsersInGroup->Clear();
        AddNames(*ListBoxUsersInGroup, *groups->GetItem(group)->GetUsers());
        RestoreListState(*ListBoxUsersInGroup);
    }
    PanelUsersInGroupHeader->SetCaption(RStrUsersInGroup.str() + group);
    SetUserGroupButtons();
}

void TWorkspaceAdminDlg::SetGroupButtons() { BtnDeleteGroup->SetEnabled(HasSelection(*ListBoxGroups)); }

void TWorkspaceAdminDlg::SetUserButtons() {
    const bool selected = HasSelection(*ListBoxUsers);
    BtnDeleteUser->SetEnabled(selected);
    BtnSetUserPassword->SetEnabled(selected);
}

void TWorkspaceAdminDlg::SetUserGroupButtons() {
    const bool group = HasSelection(*ListBoxUserGroups);
    BtnAddUserToGroup->SetEnabled(group);
    BtnDeleteUserFromGroup->SetEnabled(group && HasSelection(*ListBoxUsersInGroup));
}

void TWorkspaceAdminDlg::BtnAddGroupClick(TObject&) {
    const Ref<dao::Groups> groups = workspace_ ? workspace_->Groups() : nullptr;
    if (!groups) return;
    std::string name;
    if (!InputQuery(RStrNewGroupCaption, RStrNewGroupPrompt, name)) return;
    Guarded("BtnAddGroupClick", [&] {
        groups->Append(workspace_->CreateGroup(name, AccountPID(name)));
        DoListInsert(*ListBoxGroups, name, nullptr);
        DoListInsert(*ListBoxUserGroups, name, nullptr);
        ShowUsersInGroup();
        SetGroupButtons();
    });
}

void TWorkspaceAdminDlg::BtnDeleteGroupClick(TObject&) {
    const Ref<dao::Groups> groups = workspace_ ? workspace_->Groups() : nullptr;
    if (!groups || !HasSelection(*ListBoxGroups)) return;
    Guarded("BtnDeleteGroupClick", [&] {
        const std::string name = SelectedText(*ListBoxGroups);
        groups->Delete(name);
        DoListDeleteCurrent(*ListBoxGroups);
        const int index = ListBoxUserGroups->GetItems().IndexOf(name);
        if (index == ListBoxUserGroups->GetItemIndex()) {
            DoListDeleteCurrent(*ListBoxUserGroups);
        } else if (index >= 0) {
            const std::string selected = SelectedText(*ListBoxUserGroups);
            ListBoxUserGroups->GetItems().Delete(index);
            ListBoxUserGroups->SetItemIndex(ListBoxUserGroups->GetItems().IndexOf(selected));
        }
        ShowUsersInGroup();
        SetGroupButtons();
    });
}

void TWorkspaceAdminDlg::BtnNewUserClick(TObject&) {
    const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr;
    if (!users) return;
    std::string name;
    std::string password;
    if (!QueryForNewUser(name, password)) return;
    Guarded("BtnNewUserClick", [&] {
        users->Append(workspace_->CreateUser(name, AccountPID(name), password));
        DoListInsert(*ListBoxUsers, name, nullptr);
        SetUserButtons();
    });
}

void TWorkspaceAdminDlg::BtnDeleteUserClick(TObject&) {
    const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr;
    if (!users || !HasSelection(*ListBoxUsers)) return;
    Guarded("BtnDeleteUserClick", [&] {
        users->Delete(SelectedText(*ListBoxUsers));
        DoListDeleteCurrent(*ListBoxUsers);
        SetUserButtons();
    });
}

void TWorkspaceAdminDlg::BtnSetUserPasswordClick(TObject&) {
    const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr;
    if (!users || !HasSelection(*ListBoxUsers)) return;
    // By name: the sorted list need not show the users in the collection's order.
    Ref<dao::User> user;
    try {
        user = users->GetItem(SelectedText(*ListBoxUsers));
    } catch (...) {
        QXDBRaiseLastError(this, "SetNewPasswordForUser");
        throw;
    }
    SetNewPasswordForUser(user.get(), this);
}

void TWorkspaceAdminDlg::BtnAddUserToGroupClick(TObject&) {
    const Ref<dao::Groups> groups = workspace_ ? workspace_->Groups() : nullptr;
    const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr;
    if (!groups || !users || !HasSelection(*ListBoxUserGroups)) return;
    const std::string group = SelectedText(*ListBoxUserGroups);
    std::string name = "Admin";
    if (!QueryUserToAdd(users.get(), name, RStrSelectUserForGroup.str() + group)) return;
    Guarded("BtnAddUserToGroupClick", [&] {
        groups->GetItem(group)->GetUsers()->Append(workspace_->CreateUser(name, AccountPID(name), ""));
        DoListInsert(*ListBoxUsersInGroup, name, nullptr);
        SetUserGroupButtons();
    });
}

void TWorkspaceAdminDlg::BtnDeleteUserFromGroupClick(TObject&) {
    const Ref<dao::Groups> groups = workspace_ ? workspace_->Groups() : nullptr;
    const Ref<dao::Users> users = workspace_ ? workspace_->Users() : nullptr;
    if (!groups || !users || !HasSelection(*ListBoxUserGroups) || !HasSelection(*ListBoxUsersInGroup)) return;
    Guarded("BtnDeleteUserFromGroupClick", [&] {
        groups->GetItem(SelectedText(*ListBoxUserGroups))->GetUsers()->Delete(SelectedText(*ListBoxUsersInGroup));
        DoListDeleteCurrent(*ListBoxUsersInGroup);
        SetUserGroupButtons();
    });
}

void TWorkspaceAdminDlg::ListBoxUserGroupsKeyUp(TObject&, Word&, TShiftState) { ShowUsersInGroup(); }

void TWorkspaceAdminDlg::ListBoxUserGroupsMouseUp(TObject&, TMouseButton, TShiftState, int, int) { ShowUsersInGroup(); }

void TWorkspaceAdminDlg::BtnCloseClick(TObject&) {
    if (HandleAllocated()) PostMessage(GetHandle(), WM_CLOSE);
}

void ExecuteDAOWorkspaceDlg(TQXDaoWorkspace* workspace) {
    if (!workspace) return;
    const auto form = New<TWorkspaceAdminDlg>(workspace);
    form->ShowModal();
}

}  // namespace qx
