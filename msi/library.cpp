// What qxmsi does when it is loaded.

#include "platform/rtl/library.h"

#include "msi/msi_recordset.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

namespace {

void RegisterMsiClasses() {
    RegisterClasses({Class<TQXMsiDatabase>(), Class<TQXMsiStatement>(), Class<TQXMsiRecordset>()});
}

const Library library{{RegisterMsiClasses}};

}  // namespace

}  // namespace qx
