// Inserts 10,000 rows into an SQLite file in one transaction through a recordset, against one prepared INSERT.

#include <filesystem>

#include "benchmarks/support/odbc_write.h"

int main() {
    const auto file = std::filesystem::temp_directory_path() / "odbc-insert.db";
    std::filesystem::remove(file);
    const int result = qx::bench::RunOdbcInsert("DRIVER=SQLite3;Database=" + file.string());
    std::filesystem::remove(file);
    return result;
}
