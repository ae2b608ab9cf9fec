// Walks a table of 200,000 rows through a DAO dataset and reads five fields of each, against SQLite reading the same
// rows of the same file directly.

#include <sqlite3.h>

#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "dao/dao_dataset.h"
#include "platform/rtl/text/format.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench-dao.mdb";
constexpr int kRows = 200000;

bool MakeFile() {
    // A file left by an earlier run goes first, so the table is created in a new database.
    std::filesystem::remove(kFile);
    const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO35);
    const Ref<dao::Database> database = engine->CreateDatabase(kFile, dao::dbLangGeneral);
    database->Execute("CREATE TABLE T (Id LONG PRIMARY KEY, Name TEXT(40), City TEXT(40), Qty LONG, Score LONG)");
    // One transaction holds all the inserts; otherwise each of the 200,000 rows would be committed
    // on its own.
    database->BeginTrans();
    for (int row = 1; row <= kRows; ++row) {
        // %0:d goes back to the first argument, and the next %d carries on from the second. Row
        // 1000 becomes (1000, 'name 1000', 'city 30', 0, 6).
        database->Execute(
            Format("INSERT INTO T VALUES (%d, 'name %0:d', 'city %d', %d, %d)", row, row % 97, row % 1000, row % 7));
    }
    database->CommitTrans();
    return true;
}

std::int64_t ReadWithComponents() {
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDatabaseFile(kFile);
    const auto rows = New<TQXDaoDataset>(nullptr);
    // The dataset gets a plain pointer. The database is declared first and is therefore destroyed
    // after the dataset.
    rows->SetDAODatabase(database.get());
    rows->SetTableName("T");
    rows->Open();
    // The fields are looked up by name once, before the loop; the same references then give the
    // values of whichever row is current.
    TField& id = rows->FieldByName("Id");
    TField& name = rows->FieldByName("Name");
    TField& city = rows->FieldByName("City");
    TField& qty = rows->FieldByName("Qty");
    TField& score = rows->FieldByName("Score");
    std::int64_t sum = 0;
    for (rows->First(); !rows->GetEOF(); rows->Next()) {
        // Reads all five fields into the sum. Row 1000 adds 1000 + 9 + 7 here and 0 + 6 below,
        // 1022 in all.
        sum += id.GetAsInteger() + std::ssize(name.GetAsString()) + std::ssize(city.GetAsString());
        sum += qty.GetAsInteger() + score.GetAsInteger();
    }
    return sum;
}

std::int64_t ReadDirectly() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFile, &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Name, City, Qty, Score FROM T ORDER BY Id", -1, &statement, nullptr);
    std::int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The byte counts equal the string lengths on the other side because the names and cities
        // are plain ASCII.
        sum += sqlite3_column_int(statement, 0) + sqlite3_column_bytes(statement, 1) +
               sqlite3_column_bytes(statement, 2) + sqlite3_column_int(statement, 3) + sqlite3_column_int(statement, 4);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return sum;
}

}  // namespace

int main() {
    // kFile is a relative name, so the folder must be set before the file is made or opened by
    // either side.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return MakeFile() ? bench::PrintRatio(ReadWithComponents, ReadDirectly, 3) : 1;
}
