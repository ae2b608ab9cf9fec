// What qxbase does when it is loaded and unloaded.

#include "platform/rtl/library.h"

#include "foundation/encryption/crypt_objects.h"
#include "foundation/storage/data_storage.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/system/environment.h"
#include "foundation/system/timer.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

namespace {

void RegisterStorageClasses() { RegisterClasses({Class<TQXDataStorage>(), Class<TQXPersistentData>()}); }

const Library library{
    {QXInitProfileStrBufSize, QXFreeTimerList},
    {RegisterStorageClasses, ReleaseRSACryptProvider},
};

}  // namespace

}  // namespace qx
