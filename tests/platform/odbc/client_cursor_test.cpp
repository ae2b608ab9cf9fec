/*
 * Checks a cursor that keeps the rows of a query on the client and writes changes back to the
 * server, against SQLite, PostgreSQL and MariaDB. The cursor under test works on one connection,
 * while a second one creates tables, makes competing changes and reads what was committed. Most
 * cases compare the rows that the cursor shows with those of a freshly opened one, so values that
 * the server altered count as right. Writes are tried in auto-commit mode and inside a transaction
 * of the caller, which a refused write must leave usable. Positions follow the order shown, while
 * writes address slots.
 */
#include "platform/odbc/client_cursor.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "tests/support/database_server.h"

namespace qx::odbc {
namespace {

class ClientCursors : public ::testing::TestWithParam<test::Dbms> {
protected:
    // The server is shared, so a table left by an earlier test has to be dropped first. The
    // alternatives given to Pick are in the order SQLite, PostgreSQL, MariaDB.
    ClientCursors() {
        Connect(mine, server.ConnectionString());
        Connect(theirs, server.ConnectionString());
        Run("DROP TABLE IF EXISTS items");
        Run(Format("CREATE TABLE items (id %s, name VARCHAR(20), amount INTEGER DEFAULT 7, seen %s, note %s, data %s)",
                   server.Pick("INTEGER PRIMARY KEY", "SERIAL PRIMARY KEY", "INTEGER PRIMARY KEY AUTO_INCREMENT"),
                   server.Pick("TIMESTAMP", "TIMESTAMP", "DATETIME(3)"), server.Pick("TEXT", "TEXT", "LONGTEXT"),
                   server.Pick("BLOB", "BYTEA", "LONGBLOB")));
        // Naming no other column gives the rows the ids 1 to 3 and the default amount 7, with null
        // in the remaining columns.
        Run("INSERT INTO items (name) VALUES ('a'), ('b'), ('c')");
    }

    // Works on the other connection, which no test takes out of auto-commit, so its changes are
    // committed at once and the cursor is not told of them.
    void Run(const std::string& sql) { Execute(OwnedHandle(SQL_HANDLE_STMT, theirs), sql); }

    // The statement is executed before the cursor receives it, and this local handle ends with the
    // function, before the caller uses the cursor.
    static ClientCursor Open(SQLHDBC connection, const std::string& sql) {
        const OwnedHandle statement(SQL_HANDLE_STMT, connection);
        Execute(statement, sql);
        return {connection, statement, sql};
    }

    // Positions run from 0 to Count() - 1 without deleted rows. SlotAt turns each into the slot
    // that ValuesAt, Update and Delete take.
    static std::vector<Values> Shown(const ClientCursor& cursor) {
        std::vector<Values> rows;
        for (int i = 0; i < cursor.Count(); ++i) rows.push_back(cursor.ValuesAt(cursor.SlotAt(i)));
        return rows;
    }

    // Gives the SQLSTATE of the first diagnostic record, or "none" if the steps succeed.
    // Exceptions of other types pass through and fail the test.
    template <class Steps>
    static std::string FailureState(Steps steps) try {
        steps();
        return "none";
    } catch (const EOdbcFailure& failure) {
        return failure.Records[0].State;
    }

    test::DatabaseServer& server = test::DatabaseServer::Shared(GetParam());
    // Members are destroyed in reverse order, so both connections go before the environment they
    // were allocated from, as ODBC requires.
    OwnedHandle environment{SQL_HANDLE_ENV};
    OwnedHandle mine{SQL_HANDLE_DBC, environment};
    OwnedHandle theirs{SQL_HANDLE_DBC, environment};
};

INSTANTIATE_TEST_SUITE_P(Drivers, ClientCursors, ::testing::ValuesIn(test::kAllDbms),
                         ::testing::PrintToStringParamName());

TEST_P(ClientCursors, ShowTheirOwnChangesAsTheServerHasThem) {
    // Large enough to need more than one piece in a typical transfer, and full of zero bytes and
    // other values that text handling would damage. The generator has its default seed, so each
    // run uses the same bytes.
    std::string data(200'000, '\0');
    std::generate(data.begin(), data.end(), std::minstd_rand());
    // The repeated text mixes characters of two and three bytes with a quote and a backslash, so
    // wrong escaping, or a character cut at a buffer's edge, changes the result.
    std::string note;
    while (note.size() < 100'000) note += "é€'\\";
    const TDateTime seen = ComposeDateTime(EncodeDate(2020, 2, 29), EncodeTime(23, 59, 58, 250));
    // The star gives columns 0 to 5, and column 6 is computed by the server. After a write it has
    // to be read again, because the client has no value for it.
    const std::string sql = "SELECT i.*, amount + 1 AS next FROM items AS i WHERE id > 0 ORDER BY id";
    ClientCursor cursor = Open(mine, sql);

    // Neither id nor amount is given, so the cursor must learn both from the server: the new key
    // 4, the default 7, and from that 8 in the computed column.
    const int slot = cursor.Insert({{1, "Grüße €"}, {3, seen}, {4, note}, {5, Variant::Bytes(data)}});
    EXPECT_TRUE(cursor.ValuesAt(slot) == (Values{4, "Grüße €", 7, seen, note, Variant::Bytes(data), 8}));
    // This changes the key from 4 to 9 along with the amount. The next update has to find the row
    // under its new key, and writes a value already stored, which must not be taken for a missing
    // row.
    cursor.Update(slot, {{0, 9}, {2, 1}});
    cursor.Update(slot, {{2, 1}});
    // An empty text and a null are different values and must stay so on the way to the server and
    // back.
    cursor.Update(0, {{1, Null}, {4, ""}, {5, Null}});
    cursor.Delete(1);
    // The slot from Insert remains valid after another row was deleted, although the position of
    // its row has moved.
    EXPECT_TRUE(cursor.ValuesAt(slot) == (Values{9, "Grüße €", 1, seen, note, Variant::Bytes(data), 2}));
    EXPECT_TRUE(cursor.ValuesAt(0) == (Values{1, Null, 7, Null, "", Null, 8}));
    EXPECT_TRUE(Shown(cursor) == Shown(Open(theirs, sql)));
    // Counted by the server, "Grüße €" has 7 characters, though 11 bytes in UTF-8. Any other
    // number would mean that the text was stored in a wrong encoding, which reading it back
    // through the same driver could hide. MariaDB's length counts bytes, hence char_length.
    EXPECT_EQ(
        Open(theirs, Format("SELECT %s(name) FROM items WHERE id = 9", server.Pick("length", "length", "char_length")))
            .ValuesAt(0)[0],
        7);
    EXPECT_EQ(NeedsClientCursor(mine), GetParam() != test::Dbms::PostgreSql);
}

// What the server does to a row on its own: the cursor shows the row as it was stored, not as it was sent.
TEST_P(ClientCursors, ShowWhatTheServerMadeOfTheirWrites) {
    struct Case {
        const char* what;
        std::vector<const char*> schema;  // For SQLite, PostgreSQL and MariaDB: statements between "|".
        Variant amount, newAmount;
    };
    // The parameter's numeric value is the index into schema, so the three entries must keep the
    // order in which Dbms declares its databases.
    const auto pick = [&](const Case& shape) { return shape.schema[static_cast<int>(GetParam())]; };
    // In each shape the stored row can differ from the values sent: upper-cased names, a computed
    // twice, "1.50" kept as a number, or 0.1 rounded to the four bytes of PostgreSQL's REAL and
    // MariaDB's FLOAT.
    const std::vector<Case> cases = {
        {"a trigger",
         {"CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER)|"
          "CREATE TRIGGER shaped_added AFTER INSERT ON shaped BEGIN "
          "UPDATE shaped SET name = upper(name) WHERE id = NEW.id; END|"
          "CREATE TRIGGER shaped_changed AFTER UPDATE OF amount ON shaped BEGIN "
          "UPDATE shaped SET name = upper(name) WHERE id = NEW.id; END",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER)|"
          "CREATE FUNCTION shaped_upper() RETURNS trigger LANGUAGE plpgsql AS "
          "'BEGIN UPDATE shaped SET name = upper(name) WHERE id = NEW.id AND name <> upper(name); RETURN NULL; END'|"
          "CREATE TRIGGER shaped_upper AFTER INSERT OR UPDATE OF amount ON shaped FOR EACH ROW "
          "EXECUTE FUNCTION shaped_upper()",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER)|"
          "CREATE TRIGGER shaped_added BEFORE INSERT ON shaped FOR EACH ROW SET NEW.name = UPPER(NEW.name)|"
          "CREATE TRIGGER shaped_changed BEFORE UPDATE ON shaped FOR EACH ROW SET NEW.name = UPPER(NEW.name)"},
         1,
         2},
        {"a generated column",
         {"CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER, "
          "twice INTEGER GENERATED ALWAYS AS (amount * 2))",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER, "
          "twice INTEGER GENERATED ALWAYS AS (amount * 2) STORED)",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER, "
          "twice INTEGER AS (amount * 2) PERSISTENT)"},
         1,
         2},
        {"a column that turns text into numbers",
         {"CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount NUMERIC)",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount NUMERIC(6, 3))",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount DECIMAL(6, 3))"},
         "1.50",
         "2.50"},
        {"a column that turns numbers into text",
         {"CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount VARCHAR(20))",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount VARCHAR(20))",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount VARCHAR(20))"},
         1.5,
         2},
        {"a column of another size",
         {"CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount REAL)",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount REAL)",
          "CREATE TABLE shaped (id INTEGER PRIMARY KEY, name VARCHAR(20), amount FLOAT)"},
         0.1,
         1.0 / 3},
    };
    const std::string sql = "SELECT * FROM shaped ORDER BY id";
    for (const Case& shape : cases) {
        SCOPED_TRACE(shape.what);
        Run("DROP TABLE IF EXISTS shaped");
        // Only after the table is gone, since PostgreSQL refuses to drop a function that a trigger
        // still uses. The other databases do not have this function.
        if (GetParam() == test::Dbms::PostgreSql) Run("DROP FUNCTION IF EXISTS shaped_upper");
        // On the cursor's connection: SQLite's driver describes the columns of a table that another one has just made
        // as they were before.
        for (const std::string& statement : Split(pick(shape), '|'))
            Execute(OwnedHandle(SQL_HANDLE_STMT, mine), statement);
        ClientCursor cursor = Open(mine, sql);
        // The same cursor goes through both modes, so the second round starts with the row that
        // the first one committed.
        for (const bool own : {true, false}) {
            SetAutoCommit(mine, own);
            const int key = own ? 1 : 2;  // In the order that the cursor shows new rows.
            const int slot = cursor.Insert({{0, key}, {1, "grüße"}, {2, shape.amount}});
            // Read through the cursor's own connection, because in the second round the row is not
            // committed yet and the other connection would not see it.
            EXPECT_TRUE(Shown(cursor) == Shown(Open(mine, sql))) << "inserted";
            cursor.Update(slot, {{2, shape.newAmount}});
            EXPECT_TRUE(Shown(cursor) == Shown(Open(mine, sql))) << "amount updated";
            // With the triggers, the databases differ here: those of SQLite and PostgreSQL react
            // to a change of amount only and leave "abc", while MariaDB's reacts to every update
            // and stores "ABC". The comparison with a fresh cursor covers both.
            cursor.Update(slot, {{1, "abc"}});
            EXPECT_TRUE(Shown(cursor) == Shown(Open(mine, sql))) << "name updated";
            if (!own) EndTransaction(mine, SQL_COMMIT);
        }
        SetAutoCommit(mine, true);
        EXPECT_TRUE(Shown(cursor) == Shown(Open(theirs, sql)));
    }
}

TEST_P(ClientCursors, RefuseWhatWouldLoseData) {
    // The aliases swap the two names: column 0 is called id but holds name, and column 1 holds the
    // key. A cursor that went by the shown names would write to the wrong column.
    ClientCursor cursor = Open(mine, "SELECT name AS id, id AS name, amount * 2 FROM items ORDER BY 2");
    Run("UPDATE items SET name = 'x' WHERE id = 1");
    Run("DELETE FROM items WHERE id = 2");
    EXPECT_EQ(FailureState([&] { cursor.Update(0, {{0, "y"}}); }), kConflictState);
    EXPECT_EQ(FailureState([&] { cursor.Delete(1); }), kConflictState);
    // Row 3 would get the key 1, which is taken; the next line tries to write a computed column.
    EXPECT_NE(FailureState([&] { cursor.Update(2, {{1, 1}}); }), "none");
    EXPECT_NE(FailureState([&] { cursor.Update(2, {{2, 1}}); }), "none");
    // Refused writes must not leave the connection in a transaction that the caller did not start.
    EXPECT_TRUE(IsAutoCommit(mine));
    // Refresh reports whether the row still exists. Afterwards the cursor holds the current name,
    // so the update refused above goes through, and the deleted row is no longer shown.
    EXPECT_TRUE(cursor.Refresh(0));
    EXPECT_FALSE(cursor.Refresh(1));
    cursor.Update(0, {{0, "y"}});
    EXPECT_TRUE(Shown(cursor) == (std::vector<Values>{{"y", 1, 14}, {"c", 3, 14}}));

    // In none of these can a shown row be traced to exactly one table row by its key: the key is
    // absent or computed, two tables are involved, or DISTINCT or UNION merges rows.
    for (const char* sql :
         {"SELECT name FROM items", "SELECT a.id, b.name FROM items a, items b", "SELECT id + 1 AS id, name FROM items",
          "SELECT a.id, b.name FROM items a JOIN items b ON a.id <> b.id", "SELECT DISTINCT id FROM items",
          "SELECT id FROM items WHERE id > 0 UNION SELECT 5"}) {
        EXPECT_EQ(FailureState([&] { Open(mine, sql).Delete(0); }), "HY092") << sql;
    }
}

// Another connection changes or deletes a row after the cursor has read it: a write of a column that they changed is
// refused, whatever the column holds, and leaves the caller's transaction as it was; a write of another column goes
// ahead and shows their change.
TEST_P(ClientCursors, RefuseToOverwriteWhatAnotherChanged) {
    Run("DROP TABLE IF EXISTS guarded");
    Run(
        Format("CREATE TABLE guarded (id INTEGER PRIMARY KEY, amount INTEGER, price %s, name VARCHAR(20), note %s, "
               "data %s, seen %s, flag INTEGER)",
               server.Pick("REAL", "DOUBLE PRECISION", "DOUBLE"), server.Pick("TEXT", "TEXT", "LONGTEXT"),
               server.Pick("BLOB", "BYTEA", "LONGBLOB"), server.Pick("TIMESTAMP", "TIMESTAMP", "DATETIME(3)")));
    // Both long values exceed 65,536 bytes. The changed versions differ from them only by a full
    // stop at the end or a missing first byte, so comparing just a leading part of the text would
    // miss the change.
    std::string longNote;
    while (longNote.size() < 70'000) longNote += "€ und ü, ";
    std::string longData(70'000, '\0');
    std::generate(longData.begin(), longData.end(), std::minstd_rand());
    const TDateTime seen = ComposeDateTime(EncodeDate(2020, 2, 29), EncodeTime(23, 59, 58, 250));
    // The cursor reads the value before, and the other connection then replaces it with theirs.
    // The pairs include changes to and from null, and null against 0 or an empty text, which a
    // careless comparison takes as equal.
    struct Case {
        int column;
        Variant before, theirs;
    };
    const std::vector<Case> cases = {
        {1, 5, 6},
        {1, Null, 0},
        {2, 0.1, 1.0 / 3},
        {2, 2.5, Null},
        {3, "grüße", "grüsse"},
        {3, "", Null},
        {4, longNote, longNote + "."},
        {4, Null, longNote},
        {5, Variant::Bytes(longData), Variant::Bytes(longData.substr(1))},
        {5, Variant::Bytes("\x01\x00\x02"), Null},
        {6, seen, ComposeDateTime(EncodeDate(2021, 3, 1), EncodeTime(0, 0, 0, 0))},
    };
    const std::string sql = "SELECT id, amount, price, name, note, data, seen, flag FROM guarded ORDER BY id";
    // Writes one value through the other connection. The names must stand in the order of the
    // query above, since the same column number also addresses the cursor. Binary data and times
    // get an explicit parameter type.
    const auto set = [&](int id, int column, const Variant& value) {
        const std::vector<const char*> names = {"id", "amount", "price", "name", "note", "data", "seen", "flag"};
        const OwnedHandle statement(SQL_HANDLE_STMT, theirs);
        const SQLSMALLINT type = column == 5 ? SQL_LONGVARBINARY : column == 6 ? SQL_TYPE_TIMESTAMP : SQL_UNKNOWN_TYPE;
        Execute(statement, Format("UPDATE guarded SET %s = ? WHERE id = ?", names[column]), {{value, type}, {id}});
    };
    for (const Case& shape : cases) {
        for (const bool own : {true, false}) {
            SCOPED_TRACE(Format("column %d, %s", shape.column, own ? "auto-commit" : "in a transaction"));
            Run("DELETE FROM guarded");
            // Row 1 will be changed by the other connection, row 2 deleted, and row 3 left alone
            // to show that ordinary writes still work.
            Run("INSERT INTO guarded (id, flag) VALUES (1, 0), (2, 0), (3, 0)");
            for (const int id : {1, 2, 3}) set(id, shape.column, shape.before);
            ClientCursor cursor = Open(mine, sql);
            set(1, shape.column, shape.theirs);
            Run("DELETE FROM guarded WHERE id = 2");
            SetAutoCommit(mine, own);
            // Written before the refused updates: in the round with a transaction, this change
            // must survive them until the commit.
            cursor.Update(2, {{7, 3}});

            // The value sent is the one the cursor already shows. It still has to be refused,
            // since writing it would undo the other connection's change.
            EXPECT_EQ(FailureState([&] { cursor.Update(0, {{shape.column, shape.before}}); }), kConflictState);
            EXPECT_EQ(FailureState([&] { cursor.Update(1, {{shape.column, shape.before}}); }), kConflictState);
            // Even a column that nobody else touched cannot be written here, because the row
            // itself is gone.
            EXPECT_EQ(FailureState([&] { cursor.Update(1, {{7, 1}}); }), kConflictState);
            cursor.Update(0, {{7, 1}});
            if (!own) EndTransaction(mine, SQL_COMMIT);
            SetAutoCommit(mine, true);
            // Rows 1 and 3 remain, so stored[1] is the row with id 3.
            const auto stored = Shown(Open(theirs, sql));
            ASSERT_EQ(stored.size(), 2u);
            EXPECT_FALSE(stored[0][shape.column] == shape.before);
            EXPECT_EQ(stored[0][7], 1);
            EXPECT_EQ(stored[1][7], 3);
            EXPECT_TRUE(cursor.ValuesAt(0) == stored[0]);
        }
    }
}

// A row that the server leaves unwritten without an error is refused, not shown as written.
TEST_P(ClientCursors, RefuseAWriteThatTheServerSkipped) {
    if (GetParam() == test::Dbms::MariaDb) GTEST_SKIP() << "MariaDB cannot skip a row without an error";
    Run("DROP TABLE IF EXISTS skipping");
    if (GetParam() == test::Dbms::Sqlite) {
        // A new row with a key that is taken is left out, and so is a change to a name that is taken.
        Run("CREATE TABLE skipping (id INTEGER PRIMARY KEY ON CONFLICT IGNORE, name VARCHAR(20) UNIQUE ON CONFLICT "
            "IGNORE)");
        Run("INSERT INTO skipping VALUES (1, 'a'), (2, 'taken')");
    } else {
        Run("CREATE TABLE skipping (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        // Inserted before the trigger exists; with it in place, both rows would be skipped.
        Run("INSERT INTO skipping VALUES (1, 'a'), (2, 'taken')");
        // The function outlives the dropped table, so a second run has to replace it. Returning
        // NULL from a BEFORE row trigger makes PostgreSQL skip the row silently. AND binds more
        // tightly than OR, so the id matters only for inserts.
        Run("CREATE OR REPLACE FUNCTION skipping_ignored() RETURNS trigger LANGUAGE plpgsql AS "
            "'BEGIN IF NEW.name = ''taken'' OR NEW.id = 1 AND TG_OP = ''INSERT'' THEN RETURN NULL; END IF; "
            "RETURN NEW; END'");
        Run("CREATE TRIGGER skipping_ignored BEFORE INSERT OR UPDATE ON skipping FOR EACH ROW "
            "EXECUTE FUNCTION skipping_ignored()");
    }
    const std::string sql = "SELECT id, name FROM skipping ORDER BY id";
    ClientCursor cursor = Open(mine, sql);
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "auto-commit" : "in a transaction");
        SetAutoCommit(mine, own);
        // The server reports success in both cases, so the cursor can notice only by checking
        // whether its row was really written.
        EXPECT_NE(FailureState([&] { cursor.Insert({{0, 1}, {1, "again"}}); }), "none");
        EXPECT_NE(FailureState([&] { cursor.Update(0, {{1, "taken"}}); }), "none");
        if (!own) EndTransaction(mine, SQL_COMMIT);
    }
    SetAutoCommit(mine, true);
    EXPECT_TRUE(Shown(cursor) == Shown(Open(theirs, sql)));
    EXPECT_TRUE(Shown(cursor) == (std::vector<Values>{{1, "a"}, {2, "taken"}}));
}

// Another connection changes a text into one that the column's collation takes as the same: a write of another column
// shows their text as it is stored.
TEST_P(ClientCursors, ShowATextThatAnotherChangedIntoAnEqualOne) {
    const std::string sql = "SELECT id, name, amount FROM collated ORDER BY id";
    // NOCASE and RTRIM are collations built into SQLite; the other databases create the column
    // without a COLLATE clause.
    for (const auto& [collation, before, changed] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"NOCASE", "abc", "ABC"}, {"RTRIM", "abc", "abc  "}}) {
        SCOPED_TRACE(collation);
        Run("DROP TABLE IF EXISTS collated");
        Run(Format("CREATE TABLE collated (id INTEGER PRIMARY KEY, name VARCHAR(20)%s, amount INTEGER)",
                   GetParam() == test::Dbms::Sqlite ? " COLLATE " + collation : std::string()));
        Run(Format("INSERT INTO collated VALUES (1, '%s', 0)", before));
        ClientCursor cursor = Open(mine, sql);
        Run(Format("UPDATE collated SET name = '%s'", changed));
        // Only amount is written, yet the name has to be read again: a check in SQL that the old
        // name still matches would succeed and leave "abc" on display.
        cursor.Update(0, {{2, 1}});
        EXPECT_TRUE(Shown(cursor) == Shown(Open(theirs, sql)));
        EXPECT_EQ(cursor.ValuesAt(0)[1], Variant(changed));
    }
}

TEST_P(ClientCursors, FollowARollback) {
    ClientCursor cursor = Open(mine, "SELECT id, name FROM items ORDER BY id");
    const auto before = Shown(cursor);
    SetAutoCommit(mine, false);
    cursor.Update(0, {{0, 8}});
    cursor.Delete(1);
    // Key 3 is taken. This failure in the middle must not prevent the next insert, which reuses
    // the key 2 freed by the delete.
    EXPECT_NE(FailureState([&] { cursor.Insert({{0, 3}}); }), "none");
    cursor.Insert({{0, 2}, {1, "again"}});
    EndTransaction(mine, SQL_ROLLBACK);
    // The transaction is ended through the connection, so the cursor is then asked to read again
    // the rows it wrote. The changed key, the deleted row and the added row must all return to
    // their former state.
    cursor.RefreshWritten();
    EXPECT_TRUE(Shown(cursor) == before);
}

// A failed write inside the caller's transaction leaves that transaction usable, with what it had written before.
TEST_P(ClientCursors, KeepTheCallersTransactionThroughAFailedWrite) {
    // PostgreSQL's driver undoes a failed statement on its own only when it is set to.
    std::vector<std::string> settings = {""};
    if (GetParam() == test::Dbms::PostgreSql) settings = {"", ";Protocol=7.4-0", ";Protocol=7.4-2"};
    for (const std::string& setting : settings) {
        SCOPED_TRACE(setting);
        // The setting is part of the connection string, so each one needs a connection of its own.
        const OwnedHandle connection(SQL_HANDLE_DBC, environment);
        Connect(connection, server.ConnectionString() + setting);
        ClientCursor cursor = Open(connection, "SELECT id, name FROM items ORDER BY id");
        SetAutoCommit(connection, false);
        cursor.Insert({{0, 10}, {1, "kept"}});
        // One insert and one key change both collide with the new key 10. PostgreSQL rejects every
        // further statement in a transaction after an error unless the failed one is undone, so
        // the insert of 11 shows that this has happened.
        EXPECT_NE(FailureState([&] { cursor.Insert({{0, 10}, {1, "twice"}}); }), "none");
        EXPECT_NE(FailureState([&] { cursor.Update(0, {{0, 10}}); }), "none");
        EXPECT_EQ(FailureState([&] { cursor.Insert({{0, 11}, {1, "after"}}); }), "none");
        EndTransaction(connection, SQL_COMMIT);
        SetAutoCommit(connection, true);
        EXPECT_TRUE(Shown(Open(theirs, "SELECT id, name FROM items WHERE id >= 10 ORDER BY id")) ==
                    (std::vector<Values>{{10, "kept"}, {11, "after"}}));
        // Frees the keys 10 and 11 for the next setting.
        Run("DELETE FROM items WHERE id >= 10");
    }
}

}  // namespace
}  // namespace qx::odbc
