// What qxodbc does when it is loaded.

#include "platform/rtl/library.h"

#include "odbc/fields.h"
#include "odbc/recordset.h"
#include "odbc/schema_recordset.h"
#include "odbc/settings.h"
#include "platform/rtl/forms/form_file.h"

namespace qx {

namespace {

void RegisterOdbcClasses() {
    QXOdbcFillNameTables();
    QXOdbcFillFieldClasses();
    RegisterClasses({Class<TQXOdbcEnvironment>(), Class<TQXOdbcConnection>(), Class<TQXOdbcStatement>(),
                     Class<TQXOdbcRecordset>(), Class<TQXOdbcGroupSlaveRS>(), Class<TQXOdbcSchemaRecordset>()});
}

const Library library{{RegisterOdbcClasses, QXOdbcClearNameTables}};

}  // namespace

}  // namespace qx
