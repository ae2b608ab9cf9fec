// What qxbase does when it is loaded and unloaded. It stands in the topmost of its three folders, which sees them all.

#include "platform/rtl/library.h"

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

const Library library{
    {QXInitProfileStrBufSize, QXFreeTimerList},
    {RegisterStorageClasses, ReleaseRSACryptProvider},
    {RegisterRecordsetClasses},
};

}  // namespace

}  // namespace qx
