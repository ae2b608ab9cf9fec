#pragma once

#include <string>

#include "controls/buttons/size_grip.h"
#include "dao/dao_workspace.h"
#include "platform/gui/widgets/buttons.h"
#include "platform/gui/widgets/containers.h"
#include "platform/gui/widgets/lists.h"
#include "platform/gui/widgets/page_control.h"

// The form that administers the users and groups of a workspace's workgroup. Its controls come from a form file.

namespace qx {

/// Lists, creates and deletes the groups and users of the workgroup behind a workspace component, sets passwords, and
/// makes users members of groups. It opens the workspace when that is closed, and closes it again when it goes.
class TWorkspaceAdminDlg : public TForm {
    QX_CLASS(TWorkspaceAdminDlg, TForm);

public:
    // The controls of the form file.
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheetGroups = nullptr;
    TListBox* ListBoxGroups = nullptr;
    TBitBtn* BtnAddGroup = nullptr;
    TBitBtn* BtnDeleteGroup = nullptr;
    TTabSheet* TabSheetUsers = nullptr;
    TListBox* ListBoxUsers = nullptr;
    TBitBtn* BtnNewUser = nullptr;
    TBitBtn* BtnDeleteUser = nullptr;
    TBitBtn* BtnSetUserPassword = nullptr;
    TTabSheet* TabSheetMembership = nullptr;
    TListBox* ListBoxUserGroups = nullptr;
    TBitBtn* BtnAddUserToGroup = nullptr;
    TBitBtn* BtnDeleteUserFromGroup = nullptr;
    TPanel* PanelUsersInGroupHeader = nullptr;
    TListBox* ListBoxUsersInGroup = nullptr;
    TQXSizeGrip* QXSizeGrip1 = nullptr;
    TBitBtn* BtnClose = nullptr;

    void SetupGroupLists();
    void SetupUserList();
    void ShowUsersInGroup();
    void SetGroupButtons();
    void SetUserButtons();
    void SetUserGroupButtons();

    // The handlers that the form file names.
    void BtnAddGroupClick(TObject& sender);
    void BtnDeleteGroupClick(TObject& sender);
    void BtnNewUserClick(TObject& sender);
    void BtnDeleteUserClick(TObject& sender);
    void BtnSetUserPasswordClick(TObject& sender);
    void BtnAddUserToGroupClick(TObject& sender);
    void BtnDeleteUserFromGroupClick(TObject& sender);
    void ListBoxUserGroupsKeyUp(TObject& sender, Word& key, TShiftState shift);
    void ListBoxUserGroupsMouseUp(TObject& sender, TMouseButton button, TShiftState shift, int x, int y);
    void BtnCloseClick(TObject& sender);

    static void Publish(Publisher<TWorkspaceAdminDlg> published);

protected:
    /// The form belongs to `Application()`. A workspace that is closed is opened here, and a failure to open it
    /// leaves the constructor.
    void Create(TQXDaoWorkspace* workspace);
    void Destroy() override;

private:
    // Keeping a list's selection while it is filled again.
    void StoreListState(const TListBox& list);
    void RestoreListState(TListBox& list);
    static void DoListInsert(TListBox& list, const std::string& text, TObject* object);
    static void DoListDeleteCurrent(TListBox& list);
    static std::string SelectedText(const TListBox& list);

    /// Runs a handler's change, turning any failure into an EQXDBError of the form that names the handler.
    template <class Body>
    void Guarded(std::string_view handler, Body&& body);

    TQXDaoWorkspace* workspace_ = nullptr;
    bool was_open_ = false;
    std::string stored_text_;
    int stored_index_ = -1;
};

/// A personal identifier for a new user or group: the name cut or padded with "X" to 20 characters.
std::string AccountPID(const std::string& name);

/// Shows the administration form for the workspace modally; does nothing without one.
void ExecuteDAOWorkspaceDlg(TQXDaoWorkspace* workspace);

}  // namespace qx
