/*
 * Builds a database file with a filled table by letting the engine multiply a small helper table
 * with itself. JetEngine creates the engine that JetTable needs, and the database that JetTable
 * returns is still open.
 */
#pragma once

#include <filesystem>
#include <string>

#include "platform/com/class_table.h"
#include "platform/jet/dao.h"
#include "platform/rtl/text/format.h"

namespace qx::bench {

/// A new database file at `path` whose table Rows holds `count` rows, numbered from 1 in its key Id.
inline Ref<dao::Database> JetTable(dao::DBEngine& engine, const std::string& path, int count) {
    std::filesystem::remove(path);
    const Ref<dao::Database> db = engine.CreateDatabase(path, dao::dbLangGeneral);
    db->Execute("CREATE TABLE Digits (N LONG)");
    db->Execute(
        "CREATE TABLE Rows (Id LONG CONSTRAINT PrimaryKey PRIMARY KEY, Name TEXT(30), Amount DOUBLE, Note MEMO)");
    // One transaction around the 1,000 inserts spares a commit for each digit.
    db->BeginTrans();
    for (int n = 0; n < 1000; ++n) db->Execute(Format("INSERT INTO Digits VALUES (%d)", n));
    db->CommitTrans();
    const int thousands = count / 1000;
    // For a count of 5000, a.N runs from 0 to 4 and b.N from 0 to 999, so Id runs from 0 * 1000 +
    // 0 + 1 = 1 to 4 * 1000 + 999 + 1 = 5000.
    db->Execute(
        Format("INSERT INTO Rows (Id, Name, Amount, Note) SELECT a.N * 1000 + b.N + 1, 'Name ' & b.N, "
               "a.N / 7, 'A note about row ' & a.N FROM Digits AS a, Digits AS b WHERE a.N < %d",
               thousands));
    return db;
}

inline Ref<dao::DBEngine> JetEngine() {
    Ref<dao::DBEngine> engine;
    if (CoCreateInstance(dao::Class_DAO36_DBEngine, engine) != S_OK) throw std::runtime_error("no engine");
    return engine;
}

}  // namespace qx::bench
