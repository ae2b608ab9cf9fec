#pragma once

// Appends 2,000 records to a table through a DAO dataset, against bare SQLite inserting the same rows into a table of
// the shape that the engine gives it (its internal key and the index of the primary key) with one prepared statement,
// and with the log and syncing that the engine uses. Either all rows go in one
// transaction, or each is committed on its own.

#include <sqlite3.h>

#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "dao/dao_dataset.h"
#include "platform/rtl/text/format.h"

namespace qx::bench {

class DaoAppend {
public:
    explicit DaoAppend(bool inOneTransaction) : in_one_transaction_(inOneTransaction) {}

    int Run() const {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        MakeFiles();
        return PrintRatio([this] { return Append(); }, [this] { return Insert(); }, 5);
    }

private:
    static constexpr char kFile[] = "bench-dao-append.mdb";
    static constexpr char kReference[] = "bench-dao-append-reference.db";
    static constexpr int kRows = 2000;

    static void MakeFiles() {
        for (const char* file : {kFile, kReference}) std::filesystem::remove(file);
        const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO35);
        engine->CreateDatabase(kFile, dao::dbLangGeneral)
            ->Execute("CREATE TABLE T (Id LONG PRIMARY KEY, Name TEXT(40), City TEXT(40), Qty LONG)");
        sqlite3* db = nullptr;
        sqlite3_open(kReference, &db);
        Run(db,
            "CREATE TABLE T (row INTEGER PRIMARY KEY AUTOINCREMENT, Id INTEGER, Name TEXT, City TEXT, Qty INTEGER)");
        Run(db, "CREATE UNIQUE INDEX PrimaryKey ON T (Id)");
        sqlite3_close(db);
    }

    std::int64_t Append() const {
        const auto database = New<TQXDaoDataBase>(nullptr);
        database->SetDatabaseFile(kFile);
        database->Open();
        database->Execute("DELETE FROM T", 0);
        const auto rows = New<TQXDaoDataset>(nullptr);
        rows->SetDAODatabase(database.get());
        rows->SetTableName("T");
        rows->Open();
        if (in_one_transaction_) database->BeginTrans();
        for (int row = 1; row <= kRows; ++row)
            rows->AppendRecord({row, Format("name %d", row), Format("city %d", row % 97), row % 1000});
        if (in_one_transaction_) database->CommitTrans(0);
        rows->Close();
        return database->OpenRecordset("SELECT count(*) FROM T", {}, {}, {})->GetCollect(0).AsInteger();
    }

    static void Run(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    /// The same work as the engine's: open, empty the table, insert, count and close.
    std::int64_t Insert() const {
        sqlite3* db = nullptr;
        sqlite3_open(kReference, &db);
        Run(db, "PRAGMA journal_mode = WAL");
        Run(db, "PRAGMA synchronous = NORMAL");
        Run(db, "DELETE FROM T");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T VALUES (NULL, ?, ?, ?, ?)", -1, &insert, nullptr);
        if (in_one_transaction_) Run(db, "BEGIN");
        for (int row = 1; row <= kRows; ++row) {
            const std::string name = Format("name %d", row);
            const std::string city = Format("city %d", row % 97);
            sqlite3_bind_int(insert, 1, row);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, city.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, row % 1000);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        if (in_one_transaction_) Run(db, "COMMIT");
        sqlite3_finalize(insert);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &count, nullptr);
        const std::int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
        sqlite3_close(db);
        return rows;
    }

    bool in_one_transaction_;
};

}  // namespace qx::bench
