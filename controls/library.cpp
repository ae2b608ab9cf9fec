// What qxbase does when it is loaded and unloaded. It stands in the topmost of its three folders, which sees them all.

#include "platform/rtl/library.h"

#include "controls/buttons/graphic_button.h"
#include "controls/buttons/push_button.h"
#include "controls/buttons/size_grip.h"
#include "controls/buttons/standard_images.h"
#include "controls/dialogs/exception_dialog.h"
#include "controls/helpers/application_hooks.h"
#include "controls/media/media_player.h"
#include "foundation/encryption/crypt_objects.h"
#include "foundation/storage/data_storage.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/system/environment.h"
#include "foundation/system/timer.h"
#include "platform/rtl/forms/form_file.h"
#include "recordset/links/qualified_links.h"
#include "recordset/named_values_container.h"

namespace qx {

namespace {

void RegisterStorageClasses() { RegisterClasses({Class<TQXDataStorage>(), Class<TQXPersistentData>()}); }

void RegisterRecordsetClasses() {
    RegisterClasses({Class<TQXNamedValuesContainer>(), Class<TQXInterfaceSourceLink>(),
                     Class<TQXInterfaceMultiSourceLink>(), Class<TQXInterfaceGroupSourceLink>()});
}

void RegisterControlClasses() {
    RegisterClasses({Class<TQXButton>(), Class<TQXGraphicButton>(), Class<TQXSizeGrip>(), Class<TQXWinMMPlayer>()});
}

const Library library{
    {QXInitProfileStrBufSize, QXFreeTimerList},
    {RegisterStorageClasses, ReleaseRSACryptProvider},
    {RegisterRecordsetClasses},
    {QXInstallApplicationHooks, QXFreeShadeBitmap},
    {QXRegisterStandardBtnImages, QXFreeStandardBtnImages},
    {RegisterControlClasses},
    {QXInitDialogs, QXDoneDialogs},
};

}  // namespace

std::string QXBaseAboutCaption() { return QXAboutModuleCaption(ThisModule()); }

}  // namespace qx
