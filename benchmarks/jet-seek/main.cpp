// Seeks 100,000 random keys of a table of 1,000,000 rows by its primary index, against a prepared SQLite statement
// that reads the same rows of the same file.

#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "benchmarks/support/jet_table.h"
#include "benchmarks/support/ratio.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench-seek.mdb";
constexpr int kRows = 1000000;
constexpr int kSeeks = 100000;

std::vector<int> Keys() {
    std::mt19937 random(7);
    std::vector<int> keys(kSeeks);
    for (int& key : keys) key = 1 + static_cast<int>(random() % kRows);
    return keys;
}

std::int64_t SeekWithTheEngine(dao::DBEngine& engine) {
    const Ref<dao::Database> database = engine.OpenDatabase(kFile);
    const Ref<dao::Recordset> rows = database->OpenRecordset("T", dao::dbOpenTable);
    rows->SetIndex(rows->GetIndexes()->GetItem(0)->GetName());
    std::int64_t sum = 0;
    for (const int key : Keys()) {
        const Variant value[] = {key};
        rows->Seek("=", value);
        if (!rows->GetNoMatch()) sum += rows->GetCollect(0).AsInteger();
    }
    return sum;
}

std::int64_t SelectWithSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFile, &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Name FROM T WHERE Id = ?", -1, &statement, nullptr);
    std::int64_t sum = 0;
    for (const int key : Keys()) {
        sqlite3_bind_int(statement, 1, key);
        if (sqlite3_step(statement) == SQLITE_ROW) sum += sqlite3_column_int(statement, 0);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return sum;
}

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO36);
    if (!bench::MakeJetTable(*engine, kFile, kRows)) return 1;
    return bench::PrintRatio([&] { return SeekWithTheEngine(*engine); }, SelectWithSqlite, 3);
}
