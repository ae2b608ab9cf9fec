// 100,000 random Seeks on the primary key of a table of 1,000,000 rows, each reading a field of the row found, against
// a prepared SQLite statement that finds the same rows in the same file.

#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <vector>

#include "benchmarks/support/jet_tables.h"
#include "benchmarks/support/ratio.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench-seek.mdb";
constexpr int kRows = 1'000'000;
constexpr int kSeeks = 100'000;

std::vector<int> RandomKeys() {
    // The fixed seed gives the same keys in every run of the program.
    std::mt19937 random(1);
    // Both ends are included, so keys run from 1 to 1,000,000. Some may come up more than once.
    std::uniform_int_distribution<int> key(1, kRows);
    std::vector<int> keys(kSeeks);
    for (int& value : keys) value = key(random);
    return keys;
}

// The recordset is shared by reference count, but the keys are captured by reference: the vector
// must outlive the returned work.
bench::Work Seeking(const Ref<dao::Recordset>& rows, const std::vector<int>& keys) {
    return [rows, &keys] {
        std::int64_t sum = 0;
        for (const int key : keys) {
            const Variant wanted = key;
            // The key is passed as a span of one value, which points at the local variable.
            rows->Seek("=", {&wanted, 1});
            // Tells about the Seek just made, so it is asked before any field is read. A key not
            // found adds nothing; a row with Id 42 and a name of 7 characters adds 49.
            if (!rows->GetNoMatch())
                sum += rows->GetCollect(0).AsInteger() + std::ssize(rows->GetCollect(1).AsString());
        }
        return sum;
    };
}

bench::Work Selecting(sqlite3* db, const std::vector<int>& keys) {
    return [db, &keys] {
        sqlite3_stmt* statement = nullptr;
        // Prepared once for all the keys of a run. The persistent flag tells SQLite that the
        // statement will be kept and used many times.
        if (sqlite3_prepare_v3(db, "SELECT Id, Name, Amount, Note FROM Rows WHERE Id = ?", -1,
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        std::int64_t sum = 0;
        for (const int key : keys) {
            sqlite3_bind_int(statement, 1, key);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                sum += sqlite3_column_int(statement, 0) + sqlite3_column_bytes(statement, 1);
            }
            // Needed before the next key: SQLite refuses to bind to a statement that has been
            // stepped and not reset.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        return sum;
    };
}

}  // namespace

int main() try {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = bench::JetEngine();
    const Ref<dao::Database> db = bench::JetTable(*engine, kFile, kRows);
    const Ref<dao::Recordset> rows = db->OpenRecordset("Rows", dao::dbOpenTable);
    // Seek searches the current index of a table recordset, so the index must be chosen before the
    // first Seek.
    rows->SetIndex("PrimaryKey");
    sqlite3* direct = nullptr;
    if (sqlite3_open_v2(kFile, &direct, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    // One list serves both sides, so they look up the same rows in the same order.
    const std::vector<int> keys = RandomKeys();
    const int status = bench::PrintRatio(Seeking(rows, keys), Selecting(direct, keys));
    sqlite3_close(direct);
    return status;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
