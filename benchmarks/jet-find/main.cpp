// FindFirst on the key of a row near the end of a dynaset of 1,000,000 rows, against SQLite finding the same row in the
// same file through the key's index.

#include <sqlite3.h>

#include "benchmarks/support/jet_tables.h"
#include "benchmarks/support/ratio.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench-find.mdb";
constexpr int kRows = 1'000'000;
// Row 999,990: a search that walked from the first row would pass nearly the whole table.
constexpr int kKey = kRows - 10;

// The work keeps its own reference to the recordset. FindFirst starts from the beginning wherever
// the last run ended, so the runs are alike.
bench::Work Finding(const Ref<dao::Recordset>& rows) {
    return [rows] {
        rows->FindFirst(Format("Id = %d", kKey));
        // A miss gives 0 and a hit gives the Id, by the same rule as in Selecting.
        return rows->GetNoMatch() ? std::int64_t{0} : rows->GetCollect(0).AsInteger();
    };
}

bench::Work Selecting(sqlite3* db) {
    // The statement is prepared and finalized within the work, so each run includes parsing the
    // SQL.
    return [db] {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Id, Name FROM Rows WHERE Id = ?", -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        // Parameters are numbered from 1, but result columns from 0.
        sqlite3_bind_int(statement, 1, kKey);
        const std::int64_t found = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        return found;
    };
}

}  // namespace

int main() try {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = bench::JetEngine();
    const Ref<dao::Database> db = bench::JetTable(*engine, kFile, kRows);
    const Ref<dao::Recordset> rows = db->OpenRecordset("SELECT * FROM Rows ORDER BY Id", dao::dbOpenDynaset);
    sqlite3* direct = nullptr;
    // The table is complete by now; this second, read-only connection reads the same file.
    if (sqlite3_open_v2(kFile, &direct, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    const int status = bench::PrintRatio(Finding(rows), Selecting(direct), 3);
    // Selecting holds the bare pointer, so the connection is closed only after the measuring is
    // over.
    sqlite3_close(direct);
    return status;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
