/*
 * Counts and searches rows through recordsets on the drivers in kAllDbms, with a small table made
 * for each case. The counting tests set the count strategies between Make and Open, then compare
 * GetCount with a known number of rows. The searching tests hand match lists to LocateValues,
 * which moves the cursor, and to PositionOfValues, which answers through its last argument. Both
 * searches depend on the ORDER BY of the statement, and both first save an insert that is still
 * pending.
 */
#include "recordset/named_value_lists.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Searches = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Searches, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

// The list returned is a temporary in the calls below; it lives to the end of the full expression,
// so the pointer from get() holds for the whole search call.
Owned<TQXNameAndValueMatchList> Matches(const std::vector<TNameAndValueMatch>& matches) {
    return New<TQXNameAndValueMatchList>(matches);
}

TEST_P(Searches, CountTheSameUnderEachStrategy) {
    // 256 and 257 lie on both sides of a power of two, where a count that doubles or halves its
    // steps is easily off by one. With 0 rows there is no row to stand on, so the position checks
    // are skipped.
    for (const int size : {0, 256, 257}) {
        MakeTable("counted", size);
        for (const TRecordCountStrategies strategies :
             {TQXOdbcRecordsetBase::kDefaultCountStrategies, TRecordCountStrategies{csUseSelectCountStatement},
              TRecordCountStrategies{csCountByLogarithmicPositioning},
              TRecordCountStrategies{csUseCountFromODBCDriver, csCountByLogarithmicPositioning}}) {
            TQXOdbcRecordset& rows = Make("SELECT id, name FROM counted ORDER BY id");
            rows.SetRecordCountStrategies(strategies);
            rows.Open();
            if (size > 0) rows.SetPosition(5);
            // Listening starts after the move to row 5, so the log holds only what GetCount itself
            // sets off, and that has to be nothing.
            Listen(rows);
            heard.clear();
            EXPECT_EQ(rows.GetCount(), size) << size << " " << strategies.Bits();
            EXPECT_EQ(heard, Log{});
            if (size > 0) {
                EXPECT_EQ(rows.GetPosition(), 5);
                EXPECT_EQ(rows.GetFieldValue("id"), Variant(5));
            }
            rows.Free();
        }
    }
}

TEST_P(Searches, CountWhatTheStatementItselfSelects) {
    MakeTable("grouped", 10);
    const auto count = [&](const std::string& sql, LongWord most = 0) {
        TQXOdbcRecordset& rows = Make(sql);
        rows.SetRecordCountStrategies({csUseSelectCountStatement});
        rows.SetMaxRecordsReturned(most);
        rows.Open();
        return rows.GetCount();
    };
    EXPECT_EQ(count("SELECT id, name FROM grouped WHERE id > 3 ORDER BY name"), 7);
    // The result is one row holding the number 10, and GetCount must give the 1, not the 10.
    EXPECT_EQ(count("SELECT COUNT(*) FROM grouped"), 1);
    EXPECT_EQ(count("SELECT amount % 40, COUNT(*) FROM grouped GROUP BY amount % 40"), 4);
    EXPECT_EQ(count("SELECT DISTINCT amount % 40 FROM grouped"), 4);
    EXPECT_EQ(count("SELECT id FROM grouped", 6), 6);

    // Without a way to count, the cursor goes by its last fetch.
    TQXOdbcRecordset& rows = Make("SELECT id FROM grouped ORDER BY id");
    rows.SetRecordCountStrategies({});
    rows.Open();
    EXPECT_EQ(rows.GetCount(), -1);
    EXPECT_FALSE(rows.IsEmpty());
    EXPECT_FALSE(rows.GetEOF());
    rows.MoveToNext();
    EXPECT_EQ(rows.GetFieldValue("id"), Variant(2));
}

TEST_P(Searches, LocateInSortedRows) {
    MakeTable("located", 20);
    Run("UPDATE located SET amount = 70 WHERE id BETWEEN 7 AND 9");
    TQXOdbcRecordset& rows = Open("SELECT * FROM located ORDER BY id");
    Listen(rows);
    heard.clear();
    EXPECT_TRUE(rows.LocateValues(Matches({NameAndValueMatch("id", 13)}).get()));
    EXPECT_EQ(rows.GetPosition(), 13);
    EXPECT_EQ(heard, (Log{"moving", "moved"}));
    heard.clear();
    EXPECT_FALSE(rows.LocateValues(Matches({NameAndValueMatch("id", 99)}).get()));
    EXPECT_EQ(rows.GetPosition(), 13);
    int position = 0;
    // 0 lies before the first id and 1 is the first id itself, so the search is tried just outside
    // and just inside the lower end.
    EXPECT_FALSE(rows.PositionOfValues(Matches({NameAndValueMatch("id", 0)}).get(), position));
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(rows.PositionOfValues(Matches({NameAndValueMatch("id", 1)}).get(), position));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(rows.GetPosition(), 13);
    EXPECT_EQ(ThrownMessage([&] { rows.LocateValues(Matches({NameAndValueMatch("name", "n1")}).get()); }),
              "The Recordset is not sorted by Field: 'name'");

    TQXOdbcRecordset& down = Open("SELECT * FROM located ORDER BY amount DESC, id");
    EXPECT_TRUE(down.LocateValues(Matches({NameAndValueMatch("amount", 70)}).get()));
    EXPECT_EQ(down.GetFieldValue("id"), Variant(7));  // The first of the equal rows.
    EXPECT_TRUE(down.LocateValues(Matches({NameAndValueMatch("amount", 105, mkNearestMatch)}).get()));
    EXPECT_EQ(down.GetFieldValue("amount"), Variant(100));

    MakeTable("void_rows", 0);
    TQXOdbcRecordset& empty = Open("SELECT * FROM void_rows ORDER BY id");
    EXPECT_FALSE(empty.PositionOfValues(Matches({NameAndValueMatch("id", 1, mkNearestMatch)}).get(), position));
    EXPECT_EQ(position, -1);
}

TEST_P(Searches, SaveAPendingInsertOnlyOnce) {
    MakeTable("pending", 3);
    TQXOdbcRecordset& rows = Open("SELECT * FROM pending ORDER BY id");
    rows.Insert(nullptr);
    rows.SetFieldValue("id", 4);
    rows.SetFieldValue("name", "new");
    int position = 0;
    EXPECT_TRUE(rows.PositionOfValues(Matches({NameAndValueMatch("id", 2)}).get(), position));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(rows.GetState(), Ord(rsBrowsing));
    rows.Insert(nullptr);
    rows.SetFieldValue("id", 5);
    EXPECT_TRUE(rows.LocateValues(Matches({NameAndValueMatch("id", 1)}).get()));
    rows.Close();
    // 3 rows made at the start, plus ids 4 and 5 saved by the two searches, give 5.
    EXPECT_EQ(Read("SELECT COUNT(*) FROM pending")[0][0], Variant(5));
}

}  // namespace
}  // namespace qx::test
