// What qxdao does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "dao/dao_dataset.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

void ReleaseSeekDispIDs();

namespace {

void RegisterDaoClasses() {
    RegisterClasses({Class<TQXDaoEngine>(), Class<TQXDaoWorkspace>(), Class<TQXDaoDataBase>(), Class<TQXDaoDataset>()});
}

const Library library{{RegisterDaoClasses}, {InitializeDaoEngines, [] {
                                                 FinalizeDaoEngines();
                                                 ReleaseSeekDispIDs();
                                             }}};

}  // namespace

}  // namespace qx
