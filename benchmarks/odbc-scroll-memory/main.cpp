// Opens a scrolling recordset on 1,000,000 rows of an SQLite file, each of two integers, a double and two short
// texts. Prints the peak of the memory that the process took for it, in bytes a row, over 400.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "benchmarks/support/odbc_read.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr double kBudgetPerRow = 400;

/// A line of the process's status in bytes, such as "VmRSS:".
long long StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name)) return std::atoll(line.c_str() + name.size()) * 1024;
    return 0;
}

}  // namespace

int main() try {
    using namespace qx;
    const auto file = std::filesystem::temp_directory_path() / "odbc-scroll-memory.db";
    std::filesystem::remove(file);
    const std::string connectionString = "DRIVER=SQLite3;Database=" + file.string();
    bench::MakeOdbcTable(connectionString, kRows);

    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString(connectionString);
    connection->Open();
    std::ofstream("/proc/self/clear_refs") << "5";  // The peak starts again from here.
    const long long before = StatusBytes("VmRSS:");
    const auto rows = New<TQXOdbcRecordset>(nullptr);
    rows->SetODBCConnection(connection.get());
    rows->GetSQL().GetSQLText().SetText(bench::kOdbcSelect);
    rows->Open();
    rows->MoveToLast();
    const long long peak = StatusBytes("VmHWM:");
    if (rows->GetCount() != kRows || rows->GetFieldValue("id").AsInteger() != kRows) {
        std::fprintf(stderr, "the recordset shows %d rows\n", rows->GetCount());
        return 1;
    }
    const double perRow = static_cast<double>(peak - before) / kRows;
    std::fprintf(stderr, "%.0f bytes a row at the peak\n", perRow);
    std::printf("%.2f\n", perRow / kBudgetPerRow);
    std::filesystem::remove(file);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
