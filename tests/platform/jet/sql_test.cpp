/*
 * Runs SQL text through the database object of the Jet fixture and compares columns, rows, counts
 * and error messages with literal expectations. The cases move from single expressions over whole
 * queries and refused queries to data changes, table definitions and relations. They build on the
 * People rows that the fixture supplies, and several add an Orders table that refers to those
 * people by Id. Where a test changes data, its statements form a sequence: later expectations
 * contain the ids, defaults and deletions left by earlier ones, so moving a statement changes the
 * results after it.
 */
#include "tests/platform/jet/fixture.h"

namespace qx::dao {
namespace {

class Sql : public JetTest {
protected:
    // The reference text goes directly behind the type of Id, so a caller can make that column a
    // foreign key; RelationsAreEnforced does so with a constraint named Buyer.
    void AddOrders(const std::string& reference = "") {
        db->Execute("CREATE TABLE Orders (No LONG PRIMARY KEY, Id LONG " + reference +
                    ", Total CURRENCY, Day DATETIME)");
        // Person 1 gets two orders, person 2 gets one, and persons 3 and 4 get none, which the
        // outer join and NOT EXISTS cases depend on. The totals 0.1 and 0.2 add up to exactly 0.3
        // because the column is CURRENCY, not a binary fraction.
        for (const char* row : {"1, 1, 0.1, #1/2/2020#", "2, 1, 0.2, #2020-03-04 13:14:15#", "3, 2, 10, NULL"}) {
            db->Execute(Format("INSERT INTO Orders VALUES (%s);", row));
        }
    }
};

// Each expression is checked for its type as well as its value, since one can be right without the
// other: IIf(Age > 40, 1, 2.5) picks 1, yet is a double because of the branch not taken.
TEST_F(Sql, ExpressionsHaveTheDialectsValuesAndTypes) {
    // Precedence decides several results. In 7\2 + 7 MOD 4 * 1, both divisions come before the
    // sum, so it is 3 + 3 = 6, and -2^2 negates the power, giving -4. True counts as -1, so (1 <
    // 2) + True is -2. The sum ending in .5807 is the largest value a currency can hold.
    const struct {
        const char* expression;
        const char* value;
        int type;
    } cases[] = {
        {"7/2", "3.5", dbDouble},
        {"7\\2 + 7 MOD 4 * 1", "6", dbLong},
        {"Age--5", "47", dbLong},
        {"-2^2", "-4", dbDouble},
        {"'a' & NULL & 1 & \"it\"\"s\" & 'o''k'", "a1it\"so'k", dbText},
        {"'a' + NULL", "null", dbText},
        {"1 < 2", "yes", dbBoolean},
        {"(1 < 2) + True", "-2", dbLong},
        {"NULL = NULL", "null", dbBoolean},
        {"'é' = 'É' AND NOT 'a' > 'B' AND (True XOR False)", "yes", dbBoolean},
        {"#12/31/1999 23:59:58# + 1", "2000-01-01 23:59:58", dbDate},
        {"#1/2/1800 6:00 PM#", "1800-01-02 18:00:00", dbDate},
        {"#3/1/2020# - #2/1/2020#", "29", dbDouble},
        {"DateAdd('m', 1, #1/31/2020 10:00#)", "2020-02-29 10:00:00", dbDate},
        {"DateDiff('d', #1/1/2020 23:00#, #1/2/2020 1:00#)", "1", dbLong},
        {"CCur(0.1) * 3 + 1", "1.3", dbCurrency},
        {"922337203685477.5806 + CCur(0.0001)", "922337203685477.5807", dbCurrency},
        {"IIf(Age > 40, 1, 2.5)", "1", dbDouble},
        {"UCase(Mid('émile', 1, 2)) & Right(Name, 2) & Len('é')", "ÉMth1", dbText},
        {"Abs(-Age)", "42", dbLong},
        {"Age BETWEEN 42 AND '50' AND Name IN ('x', 'SMITH') AND Id NOT IN (2, 3)", "yes", dbBoolean},
        {"'50%_' LIKE '5#%_' AND 'ab' NOT LIKE 'a%' AND 'aXb*' LIKE '[a-c]?[!a]*[*]' AND 'abab' LIKE '*AB'", "yes",
         dbBoolean},
        {"(SELECT Max(Name) FROM People)", "Émile", dbText},
    };
    for (const auto& [expression, value, type] : cases) {
        SCOPED_TRACE(expression);
        // The filter leaves one row, with Age 42, so every expression gives a single value. The
        // column has no alias and is therefore found under the generated name Expr1000.
        const auto rows = db->OpenRecordset(Format("SELECT %s FROM People WHERE Id = 1;", expression));
        EXPECT_EQ(rows->GetFields()->GetItem("Expr1000")->GetType(), type);
        EXPECT_EQ(Rest(rows), value);
    }
}

TEST_F(Sql, QueriesFindTheirRows) {
    AddOrders();
    // A stored query whose name has a space; one of the joins below uses it in brackets like a
    // table.
    db->CreateQueryDef("Old People", "SELECT * FROM People WHERE Age > 40");
    // Rows are separated by bars and columns by commas. In the grouped outer join, person 1 sums
    // to 0.3 and persons 3 and 4 to null; descending order puts the nulls last, and the second key
    // sorts them by Id. The UNION takes its column name from the first SELECT, so ORDER BY Id
    // sorts the totals too.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT Id FROM People ORDER BY Name, Age DESC", "2|4|1|3"},
        {"SELECT Id FROM People WHERE ([Name] LIKE 'smi*') AND ([Age] >= 43)", "4"},
        {"SELECT Id FROM People WHERE Age = NULL", ""},
        {"SELECT TOP 2 Id, Age * 2 AS Twice FROM People ORDER BY Twice DESC", "4,100|1,84"},
        {"SELECT Count(*) FROM (SELECT DISTINCT Name & '' FROM People)", "3"},
        {"SELECT UCase(Name), Count(*), Avg(Age) FROM People GROUP BY Name HAVING Count(*) > 1", "SMITH,2,46"},
        {"SELECT p.Id, Sum(Total) FROM People AS p LEFT JOIN Orders o ON p.Id = o.Id GROUP BY p.Id ORDER BY 2 DESC, 1",
         "2,10|1,0.3|3,null|4,null"},
        {"SELECT o.No FROM (People INNER JOIN Orders AS o ON People.Id = o.Id) INNER JOIN [Old People] ON [Old "
         "People]!Id = o.Id ORDER BY No",
         "1|2"},
        {"SELECT DISTINCTROW Name FROM People, Orders WHERE People.Id = Orders.Id ORDER BY Name", "ann|Smith"},
        {"SELECT No FROM Orders WHERE Total = 0.1 OR Day = #03/04/2020 13:14:15# OR Total > 9.99999", "1|2|3"},
        {"SELECT Id FROM People WHERE NOT EXISTS (SELECT * FROM Orders WHERE Orders.Id = People.Id)", "3|4"},
        {"SELECT No FROM Orders WHERE Total IN (SELECT Age - 20 FROM People)", "3"},
        {"SELECT Id FROM People WHERE Id < 3 UNION SELECT Total FROM Orders WHERE No > 1 ORDER BY Id DESC",
         "10|2|1|0.2"},
    };
    for (const auto& [sql, rows] : cases) EXPECT_EQ(Rows(db, sql), rows) << sql;
    // Two columns may carry the same name in one result: the star brings People's Id, and
    // Orders.Id follows without being renamed.
    EXPECT_EQ(Names(db->OpenRecordset("SELECT People.*, Orders.Id FROM People, Orders")->GetFields()),
              "Id,Name,Age,Id");

    // A flat chain of 396 comparisons has to work, although FaultyQueriesFail expects 5000 open
    // parentheses to be refused as too complex. A limit on depth must leave room for long
    // conditions like this one.
    std::string chain = "SELECT Id FROM People WHERE Id = 4";
    for (int i = 5; i < 400; ++i) chain += Format(" OR Id = %d", i);
    EXPECT_EQ(Rows(db, chain), "4");
}

TEST_F(Sql, FaultyQueriesFail) {
    // The query is created with a valid text and then pointed at itself. Storing that text
    // succeeds; the failure is expected when the query is opened by name in the last but one case.
    db->CreateQueryDef("Loop", "SELECT * FROM People")->SetSQL("SELECT * FROM Loop");
    // The first member is a std::string because the last statement is built at run time. Some of
    // these fail only once rows are read: 1 / (Age - 42) divides by zero just for person 1.
    const std::pair<std::string, const char*> cases[] = {
        {"SELECT * FROM People WHERE Id = :x", "Syntax error"},
        {"SELECT * FROM People WHERE Name = 'open", "Syntax error"},
        {"SELECT * FROM People; DROP TABLE People", "Syntax error"},
        {"SELECT Nmae FROM People", "Too few parameters. Expected 1: Nmae."},
        {"SELECT * FROM [qx$settings]", "cannot find the table"},
        {"SELECT Id FROM People, People AS b", "more than one table"},
        {"SELECT Name, Count(*) FROM People", "'Name' as part of an aggregate"},
        {"SELECT * FROM People WHERE Name = 5", "type mismatch"},
        {"SELECT 1 / (Age - 42) FROM People", "Division by zero"},
        {"SELECT 2000000000 + 2000000000", "Overflow"},
        {"SELECT (SELECT Id FROM People)", "At most one record"},
        {"SELECT #13/13/2000#", "in date"},
        {"SELECT load_extension('x')", "Undefined function"},
        {"DELETE FROM People", "does not return records"},
        {"Loop", "refers to itself"},
        {"SELECT " + std::string(5000, '(') + "1", "too complex"},
    };
    for (const auto& test : cases) EXPECT_FAILS(Rows(db, test.first), test.second) << test.first;
}

TEST_F(Sql, ChangesHappenWhollyOrNotAtAll) {
    AddOrders();
    const std::string before = Rows(db, "People");
    // Several of these fail on some rows only. Age * 700 is 29400 for person 1 but 35000 for
    // person 4, and 'ann' grows to 9 characters where 'Smith' grows to 11. The insert from Orders
    // offers the ids 5, 4 and 3, of which only 5 is free. Rows that would have fitted must not
    // stay behind.
    const std::pair<const char*, const char*> refused[] = {
        {"UPDATE People SET Age = Age * 700", "Overflow"},
        {"UPDATE People SET Name = Name & 'xxxxxx'", "too small"},
        {"UPDATE People SET Age = Name", "conversion error"},
        {"UPDATE People SET Id = Id + 10", "cannot be updated"},
        {"INSERT INTO People (Age) VALUES (1)", "'People.Name' cannot contain a Null"},
        {"INSERT INTO People (Id, Name) SELECT 6 - No, 'x' FROM Orders", "duplicate values"},
        {"INSERT INTO Orders (Id) VALUES (1)", "'Orders.No' cannot contain a Null"},
        {"DELETE FROM MSysObjects", "read-only"},
        {"SELECT * FROM People", "Cannot execute a select query"},
    };
    for (const auto& test : refused) EXPECT_FAILS(db->Execute(test.first), test.second) << test.first;
    // One comparison after the whole list is enough, since a trace left by any refused statement
    // would still show here.
    EXPECT_EQ(Rows(db, "People"), before);

    // Person 1 matches two orders but is changed and counted once, so the count is 2 and the Age
    // goes from 42 to 43, not 44.
    EXPECT_EQ(db->ExecuteSQL("UPDATE People INNER JOIN Orders ON People.Id = Orders.Id SET Age = Age + 1"), 2);
    EXPECT_EQ(db->ExecuteSQL("DELETE People.* FROM People LEFT JOIN Orders ON People.Id = Orders.Id WHERE No IS NULL"),
              2);
    // The statement reads the table it adds to. It must see just the two rows that were there
    // before, and the new ids continue at 5 and 6 although 3 and 4 have been deleted.
    EXPECT_EQ(db->ExecuteSQL("INSERT INTO People (Name) SELECT Name & '2' FROM People"), 2);
    EXPECT_EQ(db->ExecuteSQL("SELECT * INTO Copy FROM People"), 4);
    EXPECT_EQ(Rows(db, "Copy"), "1,Smith,43|2,ann,31|5,Smith2,null|6,ann2,null");
    EXPECT_EQ(db->OpenRecordset("People")->GetRecordCount(), 4);
}

TEST_F(Sql, DefinitionsChangeTables) {
    // COUNTER(10, 5) starts at 10 and steps by 5, so the two rows below get 10 and 15. The default
    // of Note is an expression, stored as "ab".
    db->Execute(
        "CREATE TABLE T (N COUNTER(10, 5), Flag BIT, Note TEXT(5) DEFAULT 'a' & 'b', G GUID, CONSTRAINT U UNIQUE (G))");
    db->Execute("INSERT INTO T (G) VALUES ({0a0b0c0d-0000-0000-0000-00000000000f})");
    // An explicit NULL is kept and not replaced by the default, unlike in the row before, which
    // leaves Note out.
    db->Execute("INSERT INTO T (Flag, Note) VALUES (True, NULL)");
    // Rows that already exist get the default of the new column too; the 7 in both is what makes
    // the unique index on Extra fail below.
    db->Execute("ALTER TABLE T ADD COLUMN Extra LONG DEFAULT 7");
    EXPECT_EQ(Rows(db, "T"), "10,no,ab,{0A0B0C0D-0000-0000-0000-00000000000F},7|15,yes,null,null,7");
    EXPECT_EQ(Rows(db, "SELECT N FROM T WHERE ([G] >= {0a0b0c0d-0000-0000-0000-00000000000f})"), "10");

    EXPECT_FAILS(db->Execute("ALTER TABLE T DROP COLUMN G"), "part of the index 'U'");
    EXPECT_FAILS(db->Execute("CREATE UNIQUE INDEX E ON T (Extra)"), "duplicate values");
    EXPECT_FAILS(db->Execute("CREATE TABLE people (A LONG)"), "already exists");
    EXPECT_FAILS(db->Execute("CREATE TABLE V (A TEXT(256))"), "too long");
    // The column G can go only after the index that contains it.
    db->Execute("DROP INDEX U ON T");
    db->Execute("ALTER TABLE T DROP COLUMN G");
    EXPECT_EQ(Names(OpenElsewhere()->GetTableDefs()->GetItem("t")->GetFields()), "N,Flag,Note,Extra");
    db->Execute("DROP TABLE T");
    // Neither T nor anything of the refused CREATE TABLE statements may remain in the list.
    EXPECT_EQ(Names(db->GetTableDefs()), "MSysObjects,People");
}

TEST_F(Sql, RelationsAreEnforced) {
    // Buyer has no cascade, so it blocks changes, while the relation from Lines passes them on:
    // renumbering order 1 turns its line into 7, and deleting order 2 removes its line, which
    // leaves "7|3".
    AddOrders("CONSTRAINT Buyer REFERENCES People");
    db->Execute(
        "CREATE TABLE Lines (No LONG, FOREIGN KEY (No) REFERENCES Orders (No) ON UPDATE CASCADE ON DELETE CASCADE)");
    db->Execute("INSERT INTO Lines SELECT No FROM Orders");
    EXPECT_FAILS(db->Execute("UPDATE Orders SET Id = 9"), "related record is required in table 'People'");
    EXPECT_FAILS(db->Execute("DELETE FROM People"), "'Orders' includes related records");
    EXPECT_FAILS(db->Execute("DROP TABLE People"), "relation 'Buyer'");
    db->Execute("UPDATE Orders SET No = 7 WHERE No = 1");
    db->Execute("DELETE FROM Orders WHERE No = 2");
    EXPECT_EQ(Rows(db, "Lines"), "7|3");
    db->Execute("ALTER TABLE Orders DROP CONSTRAINT Buyer");
    EXPECT_EQ(db->ExecuteSQL("DELETE * FROM People"), 4);
    // Adding a relation checks the rows already there. The remaining orders still name persons 1
    // and 2, who were deleted once the old constraint was gone.
    EXPECT_FAILS(db->Execute("ALTER TABLE Orders ADD FOREIGN KEY (Id) REFERENCES People"),
                 "related record is required");
}

}  // namespace
}  // namespace qx::dao
