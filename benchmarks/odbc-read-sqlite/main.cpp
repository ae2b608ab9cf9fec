// Reads 200,000 rows of an SQLite file forward, against a bare ODBC loop.

#include <filesystem>

#include "benchmarks/support/odbc_read.h"

int main() {
    const auto file = std::filesystem::temp_directory_path() / "odbc-read.db";
    std::filesystem::remove(file);
    return qx::bench::RunOdbcRead("DRIVER=SQLite3;Database=" + file.string());
}
