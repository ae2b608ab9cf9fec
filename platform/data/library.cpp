/*
 * Hands the data source and the concrete field classes to RegisterClasses by way of a Library
 * constant. Base classes such as TNumericField and the value-less column classes such as TADTField
 * are not listed.
 */
#include "platform/rtl/library.h"

#include "platform/data/blob_field.h"
#include "platform/data/data_source.h"
#include "platform/data/typed_fields.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {
namespace {

void RegisterDataClasses() {
    RegisterClasses({Class<TDataSource>(), Class<TStringField>(), Class<TIntegerField>(), Class<TSmallintField>(),
                     Class<TLargeintField>(), Class<TFloatField>(), Class<TBCDField>(), Class<TDateTimeField>(),
                     Class<TBooleanField>(), Class<TBlobField>()});
}

const Library kLibrary{{RegisterDataClasses}};

}  // namespace
}  // namespace qx
