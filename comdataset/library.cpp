/*
 * Registers the library's field classes for streaming, so that a form file can name one and get an
 * object of it.
 */
#include "platform/rtl/library.h"

#include "comdataset/fields/blob_fields.h"
#include "comdataset/fields/typed_fields.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {
namespace {

void RegisterFieldClasses() {
    RegisterClasses({Class<TQXDBStringField>(), Class<TQXDBDateTimeField>(), Class<TQXDBSmallintField>(),
                     Class<TQXDBIntegerField>(), Class<TQXDBLargeIntField>(), Class<TQXDBWideStringField>(),
                     Class<com::TQXDBField>(), Class<TQXDBBooleanField>(), Class<TQXDBFloatField>(),
                     Class<TQXDBBCDField>(), Class<TQXDBCurrencyField>(), Class<TQXDBAutoIncField>(),
                     Class<TQXDBBlobField>(), Class<TQXDBMemoField>(), Class<TQXDBGraphicField>()});
}

// Hands the routine to the library object during static initialization; nothing else here calls
// it.
const Library kLibrary{{RegisterFieldClasses}};

}  // namespace
}  // namespace qx
