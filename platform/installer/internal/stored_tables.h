#pragma once

// The tables of a database as its file stores them. libmsi trusts them: a reference to a text that the string pool
// lacks, or a column that the catalogue names badly, is read through a null pointer at the first query. So they are
// checked here, once, before any query.

#include <gsf/gsf-infile.h>

#include <string>

namespace qx::installer {

/// Throws EInstallerError "FILE is damaged: ..." naming what is wrong with the string pool, the catalogue of tables
/// and columns, or the rows of a table. A database to be written must also list every table that it stores.
void CheckStoredTables(GsfInfile* root, const std::string& fileName, bool forWriting);

}  // namespace qx::installer
