// Edits one field of each of 10,000 rows of an SQLite file in one transaction through a recordset, against one
// prepared UPDATE.

#include <filesystem>

#include "benchmarks/support/odbc_write.h"

int main() {
    const auto file = std::filesystem::temp_directory_path() / "odbc-update.db";
    std::filesystem::remove(file);
    const int result = qx::bench::RunOdbcUpdate("DRIVER=SQLite3;Database=" + file.string());
    std::filesystem::remove(file);
    return result;
}
