// What qxdbctrls does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "dbcontrols/data_grid.h"
#include "dbcontrols/db_edit.h"
#include "dbcontrols/framed_controls.h"
#include "dbcontrols/grid_images.h"
#include "dbcontrols/lookup_controls.h"
#include "dbcontrols/media_player.h"
#include "dbcontrols/ole_container.h"
#include "foundation/system/environment.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/system/module.h"

namespace qx {

void QXDBStartControlList();
void QXDBFreeControlList();

// lookup_controls.cpp declares this function by hand too, so a new signature has to be repeated
// there.
std::string QXDBControlsAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

namespace {

void RegisterControlClasses() {
    // Form files name their controls by class; a class left out here cannot be found by that name.
    RegisterClasses({Class<TQXDBEdit>(), Class<TQXDBDataGrid>(), Class<TQXDBSearchEdit>(), Class<TQXDBMemo>(),
                     Class<TQXDBRichEdit>(), Class<TQXDBImage>(), Class<TQXDBLookupListBox>(),
                     Class<TQXDBLookupComboBox>(), Class<TQXDBWinMMPlayer>(), Class<TQXDBOleContainer>()});
}

// A namespace-scope object, so its constructor runs during static initialisation and receives the
// three groups of functions without a call from elsewhere.
const Library library{
    {QXDBStartControlList, QXDBFreeControlList},
    {QXRegisterGridImages},
    {RegisterControlClasses},
};

}  // namespace
}  // namespace qx
