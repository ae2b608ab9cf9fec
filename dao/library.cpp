// What qxdao does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "dao/dao_dataset.h"
#include "dao/dialogs/database_operations_dialog.h"
#include "dao/dialogs/workspace_admin_dialog.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

void ReleaseSeekDispIDs();

namespace {

void RegisterDaoClasses() {
    RegisterClasses({Class<TQXDaoEngine>(), Class<TQXDaoWorkspace>(), Class<TQXDaoDataBase>(), Class<TQXDaoDataset>()});
}

void RegisterDaoDialogs() {
    RegisterClasses({Class<TWorkspaceAdminDlg>()});
    QXRegisterDaoDlgBtnImages();
}

const Library library{{RegisterDaoClasses},
                      {InitializeDaoEngines,
                       [] {
                           FinalizeDaoEngines();
                           ReleaseSeekDispIDs();
                       }},
                      {RegisterDaoDialogs, QXFreeDaoDlgBtnImages}};

}  // namespace

}  // namespace qx
