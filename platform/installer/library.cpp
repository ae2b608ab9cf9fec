// What qxinstaller does when it is loaded: it makes the texts of its error codes known.

#include "platform/rtl/library.h"
#include "platform/installer/installer.h"
#include "platform/system/module.h"

namespace qx {

namespace {

constexpr ModuleMessage kMessages[] = {
    {MSI_ERROR_ACCESS_DENIED, "The database cannot be changed."},
    {MSI_ERROR_OPEN_FAILED, "The installer database could not be opened."},
    {MSI_ERROR_BAD_QUERY_SYNTAX, "The SQL is invalid or unsupported."},
    {MSI_ERROR_FUNCTION_FAILED, "The installer function failed."},
    {MSI_ERROR_INVALID_TABLE, "The table is unknown."},
    {MSI_ERROR_DATATYPE_MISMATCH, "The value does not suit its column."},
};

const Library library{{[] { RegisterModuleMessages(CMsiModuleName, kMessages); }}};

}  // namespace

}  // namespace qx
