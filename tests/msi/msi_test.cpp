/*
 * Runs the database, recordset and statement classes on real installer files that msibuild makes
 * in a temporary folder, and mostly judges them by what msiinfo exports, so that the file itself
 * counts and not the components' own view of it. The fixture builds a table T of three rows and
 * hands each test a closed database that names the file. Changes go in through field values,
 * record operations or plain SQL, and reach the file by a commit that is either implied or asked
 * for. Tests that kill a writer or use up its descriptors do so in a child process.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "foundation/operations.h"
#include "msi/msi_recordset.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/text.h"
#include "recordset/record_operations.h"
#include "tests/support/child_process.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

// Gathers the names that EnumerateValues reports, in the order in which they come; the other two
// arguments are ignored.
class TNames : public Implements<TObject, IQXTellEnumString> {
    QX_CLASS(TNames, TObject);

public:
    void TellEnumString(IUnknown*, int, const std::string& value) override { names.push_back(value); }
    Log names;
};

// Writes into the test's own log, so that its calls can be ordered against the recordset's events.
// `log` must be set before the sink is connected, as both methods use it unchecked; `cookie` is
// filled in on connecting and needed to disconnect.
class TPositionLog : public Implements<TObject, IQXPositionChangeNotifications> {
    QX_CLASS(TPositionLog, TObject);

public:
    void BeforePositionChange() override { log->push_back("sink before"); }
    void AfterPositionChange() override { log->push_back("sink after"); }
    Log* log = nullptr;
    int cookie = 0;
};

/// A file made by msibuild, whose tables msiinfo reads back.
class Msi : public testing::Test {
protected:
    // The rows of T in the form that Exported gives: a comma between fields, a bar after each row,
    // and nothing for a null. Row 2 has no QTY and so reads "2,b,|".
    static constexpr char kRows[] = "1,a,10|2,b,|3,,-5|";

    Msi() {
        Build({"CREATE TABLE T (ID SHORT NOT NULL, NAME CHAR(20), QTY LONG PRIMARY KEY ID)",
               "INSERT INTO T (ID, NAME, QTY) VALUES (1, 'a', 10)", "INSERT INTO T (ID, NAME) VALUES (2, 'b')",
               "INSERT INTO T (ID, QTY) VALUES (3, -5)"});
        // Only the name is set here. The database stays closed until a test uses it, so access
        // mode and attributes can still be chosen.
        database.SetMsiDBFileName(file);
    }

    // Adds to the file if it exists already, which is how tests put further tables beside T. Each
    // statement stands in double quotes for the shell, which would run text between backticks as a
    // command, so those are escaped. A double quote or a dollar sign in a statement is not.
    void Build(std::initializer_list<std::string> statements) {
        std::string command = "msibuild " + file;
        for (const std::string& sql : statements) command += " -q \"" + ReplaceAll(sql, "`", "\\`") + '"';
        ASSERT_EQ(RunCommand(command).status, 0);
    }

    // The export starts with three lines of column names, types and table name with keys; `tail`
    // drops them. Tabs then become commas and line ends bars, so an empty table gives an empty
    // string.
    std::string Exported(const std::string& table = "T") const {
        return RunCommand("msiinfo export " + file + " " + table + " | tail -n +4 | tr -d '\\r' | tr '\\t\\n' ',|'")
            .output;
    }

    // The recordset stays closed, so that parameters and events can be set before it opens. The
    // owner frees it unless the test does so earlier.
    TQXMsiRecordset& Make(const std::string& sql) {
        auto& rows = *New<TQXMsiRecordset>(owner).release();
        rows.SetMsiDatabase(&database);
        rows.GetSQL().GetSQLText().SetText(sql);
        return rows;
    }

    TQXMsiRecordset& Open(const std::string& sql = "SELECT * FROM T") {
        TQXMsiRecordset& rows = Make(sql);
        rows.Open();
        return rows;
    }

    static Log Enumerate(TQXMsiRecordset& rows, TQXEnumId id) {
        const auto sink = New<TNames>();
        rows.EnumerateValues(Ord(id), sink);
        return sink->names;
    }

    // Members are destroyed in reverse order: the owner goes before the folder, so the database
    // and its recordsets are freed while the folder object still exists.
    const TempFolder folder;
    const std::string file = folder / "test.msi";
    const Owned<TComponent> owner = New<TComponent>(nullptr);
    TQXMsiDatabase& database = *New<TQXMsiDatabase>(owner).release();
};

TEST_F(Msi, ARecordsetOpensItsDatabaseAndReadsTypedRows) {
    // The statement mixes a tab, a line break, parameters and a closing semicolon. With `least` at
    // -1 all three IDs qualify, and the count of 3 shows that row 2, whose QTY is null, passes as
    // well. `name` is left without a value.
    TQXMsiRecordset& rows = Make("SELECT *\tFROM T\nWHERE ID > :least AND (QTY <> 7 OR NAME = :name);");
    rows.GetSQL().GetSQLParameter().GetParameter("least").AssignValue(-1);
    Log types;
    // Called for each column as the recordset opens, so it has to be set before that. A question
    // mark stands for a column that may be null.
    rows.OnCreateField = [&](auto& name, auto& column) {
        types.push_back(name + " " + CQXFieldDataTypeNames[column.DataType].str() +
                        (column.NullValuesAllowed == nvNullValuesAllowed ? "?" : ""));
    };
    rows.Open();
    EXPECT_EQ(types, (Log{"ID Int16", "NAME String?", "QTY Int32?"}));
    EXPECT_EQ(rows.GetCount(), 3);
    EXPECT_EQ(rows.GetFieldValue("qty"), 10);
    rows.MoveToNext();
    EXPECT_EQ(rows.GetFieldValue(3), Null);
    // A position past the last row lands at the end instead of failing, and a field read there
    // compares equal to an empty text.
    rows.SetPosition(100);
    EXPECT_TRUE(rows.GetEOF());
    EXPECT_EQ(rows.GetFieldValue("NAME"), "");

    // Closing the database closes its recordsets too: the position falls back to 0 and reading a
    // field is an error.
    database.Close();
    EXPECT_EQ(rows.GetPosition(), 0);
    EXPECT_EQ(ThrownMessage([&] { rows.GetFieldValue("ID"); }),
              "The FieldValue Property can only be used when the Object is Active");
}

TEST_F(Msi, EditsInsertsAndDeletesReachTheFile) {
    TQXMsiRecordset& rows = Open();
    rows.SetFieldValue("NAME", "x");
    rows.SetFieldValue("QTY", Null);
    // Leaving the row saves its pending edit. MoveToLast below does the same for the inserted row.
    rows.MoveToNext();
    QXCheckExecRSOperation(&rows, roInsert);
    rows.SetFieldValue("ID", 9);
    rows.MoveToLast();
    EXPECT_EQ(rows.GetPosition(), 4);
    EXPECT_EQ(Exported(), "1,x,|2,b,|3,,-5|9,,|");

    // The new row keeps the place where it was inserted, before row 2, though the file lists it
    // last: the recordset now holds 1, 9, 2, 3. Two deletions at position 2 therefore bring up ID
    // 3, and deleting that last row steps back to ID 1.
    rows.SetPosition(2);
    EXPECT_EQ(rows.GetFieldValue("ID"), 9);
    QXCheckExecRSOperation(&rows, roDelete);
    QXCheckExecRSOperation(&rows, roDelete);
    EXPECT_EQ(rows.GetFieldValue("ID"), 3);
    QXCheckExecRSOperation(&rows, roDelete);
    EXPECT_EQ(rows.GetFieldValue("NAME"), "x");

    rows.SetFieldValue("QTY", 1);
    // Freeing the owner with an edit still pending saves it. `rows` and `database` are gone after
    // this, and Exported needs only the file's name.
    owner->Free();
    EXPECT_EQ(Exported(), "1,x,1|");
}

TEST_F(Msi, AStatementHitsExactlyTheRowsThatItNames) {
    database.ExecuteSQL("INSERT INTO T (ID) VALUES (4)");
    // Of the IDs 1 to 4 the condition picks 2 and 3. Row 4 keeps its nulls, which shows that the
    // second half of the condition is heeded.
    database.ExecuteSQL("UPDATE T SET NAME = 'u', QTY = 0 WHERE ID >= 2 AND ID <> 4");
    EXPECT_EQ(Exported(), "1,a,10|2,u,0|3,u,0|4,,|");
    database.ExecuteSQL("DELETE FROM T WHERE ID < 3");
    EXPECT_EQ(Exported(), "3,u,0|4,,|");
}

TEST_F(Msi, OrderBySortsTextsByTheirTextAndNumbersByValue) {
    // The installer numbers texts as they first arrive, so this order of arrival is not their sorted order.
    Build({"CREATE TABLE S (ID SHORT NOT NULL, NAME CHAR(20), QTY SHORT PRIMARY KEY ID)",
           "INSERT INTO S (ID, NAME, QTY) VALUES (1, 'pear', 5)",
           "INSERT INTO S (ID, NAME, QTY) VALUES (2, 'apple', -3)", "INSERT INTO S (ID, QTY) VALUES (3, 7)",
           "INSERT INTO S (ID, NAME, QTY) VALUES (4, 'fig', 5)",
           "INSERT INTO S (ID, NAME, QTY) VALUES (5, 'Apple', 0)"});
    // Gives the number of fields, a colon and the IDs in row order. The number shows whether a
    // column that only sorts has slipped into the result: "SELECT ID ... ORDER BY NAME" must still
    // have one field.
    const auto ids = [&](const std::string& sql) {
        TQXMsiRecordset& rows = Make(sql);
        int fields = 0;
        rows.OnCreateField = [&](auto&, auto&) { ++fields; };
        rows.Open();
        std::string text = std::to_string(fields) + ':';
        for (int row = 1; row <= rows.GetCount(); ++row) {
            rows.SetPosition(row);
            text += ' ' + rows.GetFieldValue("ID").AsString();
        }
        return text;
    };
    // Nulls come first and capitals before small letters: row 3 without a name, then Apple, apple,
    // fig and pear, which are rows 5, 2, 4 and 1.
    EXPECT_EQ(ids("SELECT ID, NAME FROM S ORDER BY NAME"), "2: 3 5 2 4 1");
    // The second column settles ties in the first: rows 4 and 1 both have QTY 5, and fig comes
    // before pear.
    EXPECT_EQ(ids("SELECT * FROM S ORDER BY `QTY`, S.NAME"), "3: 2 5 4 1 3");
    EXPECT_EQ(ids("SELECT ID FROM S WHERE ID > 1 ORDER BY NAME"), "1: 3 5 2 4");
    EXPECT_EQ(ids("SELECT `ID` FROM `S` ORDER BY `QTY`, `ID`"), "1: 2 5 1 4 3");
    EXPECT_EQ(ids("SELECT DISTINCT ID, NAME FROM S ORDER BY NAME"), "2: 3 5 2 4 1");
    // Of two tables, the one named sorts, even when the other has a column of that name too.
    EXPECT_EQ(ids("SELECT S.ID, T.NAME, S.NAME FROM S, T WHERE S.ID = T.ID ORDER BY S.NAME"), "3: 3 2 1");
    // A null number sorts below a negative one: row 2 has no QTY in T, then come -5 for row 3 and
    // 10 for row 1.
    EXPECT_EQ(ids("SELECT S.ID, S.NAME FROM S, T WHERE S.ID = T.ID ORDER BY T.QTY"), "2: 2 3 1");
}

TEST_F(Msi, AwkwardTextsAndColumnNamesComeBackUnchanged) {
    Build({"CREATE TABLE R (`Key` CHAR(72) NOT NULL, `Order` CHAR(72) PRIMARY KEY `Key`)"});
    const Log texts = {
        "O'Neil", "{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}", "C:\\dir :b c", "a\r\nb\n\tc", "café €", "12", "NULL",
        "?; -- '"};
    TQXMsiRecordset& rows = Open("SELECT * FROM `R`");
    for (const std::string& text : texts) {
        QXCheckExecRSOperation(&rows, roInsert);
        rows.SetFieldValue("Key", text);
        rows.ApplyChanges();
        // Setting the second field in a change of its own makes the key just stored find its row
        // again, so each text is tried both as a value and as part of a condition.
        rows.SetFieldValue("Order", text);
        rows.ApplyChanges();
    }
    // Closing and reopening makes the loop below read what was stored, not what the recordset
    // still held.
    database.Close();

    rows.Open();
    Log found;
    // Each deletion shortens the recordset, so the loop ends only if every key finds its own row.
    // The order of the rows is left open, hence the comparison as a permutation.
    for (; !rows.GetIsEmpty(); QXCheckExecRSOperation(&rows, roDelete)) {
        EXPECT_EQ(rows.GetFieldValue("Key"), rows.GetFieldValue("Order"));
        found.push_back(rows.GetFieldValue("Order").AsString());
    }
    EXPECT_TRUE(std::ranges::is_permutation(found, texts)) << Join(found, "|");
    EXPECT_EQ(Exported("R"), "");
}

TEST_F(Msi, ABareGuidIsOneValueTypedOrFromAParameter) {
    constexpr char kCode[] = "{12345678-1234-1234-1234-123456789ABC}";
    Build({"CREATE TABLE Property (Property CHAR(72) NOT NULL, Value CHAR(0) PRIMARY KEY Property)",
           "INSERT INTO Property (Property, Value) VALUES ('ProductCode', '{12345678-1234-1234-1234-123456789ABC}')",
           "INSERT INTO Property (Property, Value) VALUES ('UpgradeCode', '{12345678-1234-1234-1234-123456789ABD}')"});
    // The GUID stands here without quotes, braces and all, and must arrive as one text. The
    // queries below do the same, once even without spaces round the equals sign.
    database.ExecuteSQL("INSERT INTO Property (Property, Value) VALUES ('PackageCode', " + std::string(kCode) + ")");
    const auto found = [](TQXMsiRecordset& rows) {
        std::string names;
        for (int row = 1; row <= rows.GetCount(); ++row) {
            rows.SetPosition(row);
            names += rows.GetFieldValue("Property").AsString() + ' ';
        }
        return names;
    };
    EXPECT_EQ(found(Open("SELECT * FROM Property WHERE Value = " + std::string(kCode) + " ORDER BY Property")),
              "PackageCode ProductCode ");
    EXPECT_EQ(found(Open("SELECT * FROM Property WHERE Value={12345678-1234-1234-1234-123456789ABD}")), "UpgradeCode ");

    // ProductCode and PackageCode share this value, so excluding the latter by name leaves one
    // row. The parameter gets the same braces that the statements above spell out.
    TQXMsiRecordset& bound = Make("SELECT * FROM Property WHERE Property <> 'PackageCode' AND Value = :code");
    bound.GetSQL().GetSQLParameter().GetParameter("code").AssignValue(kCode);
    bound.Open();
    EXPECT_EQ(found(bound), "ProductCode ");
}

TEST_F(Msi, AValueThatWouldBeStoredAsSomethingElseIsRefused) {
    // In turn: a number too big for 16 bits, the one that a SHORT column uses for null, a missing
    // key, a duplicate key, a number too big for 32 bits, a text for a number, characters that the
    // database's code page lacks, bytes that are not UTF-8, and a change of a key. The last would
    // also set NAME, so the export below shows that nothing was half done.
    for (const char* sql : {"INSERT INTO T (ID) VALUES (70000)", "INSERT INTO T (ID) VALUES (-32768)",
                            "INSERT INTO T (NAME) VALUES ('no key')", "INSERT INTO T (ID) VALUES (1)",
                            "UPDATE T SET QTY = 5000000000", "UPDATE T SET QTY = 'x'", "UPDATE T SET NAME = '日本'",
                            "UPDATE T SET NAME = 'caf\xE9'", "UPDATE T SET NAME = 'x', ID = 8 WHERE ID = 1"}) {
        EXPECT_THROW(database.ExecuteSQL(sql), EMsiError) << sql;
    }
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1 and delete the first row.
    EXPECT_THROW(database.ExecuteSQL("DELETE FROM T WHERE ID = 4294967297"), EMsiError);
    // A number compared with a text column is no error; it just matches no row here.
    database.ExecuteSQL("DELETE FROM T WHERE NAME = 12");
    EXPECT_EQ(Exported(), kRows);

    TQXMsiRecordset& rows = Open();
    rows.SetFieldValue("NAME", "日本");
    // A refused save leaves the recordset editing, so moving away, which would save again, fails
    // as well. The field then reads the stored text.
    EXPECT_THROW(rows.ApplyChanges(), EMsiError);
    EXPECT_EQ(rows.GetState(), Ord(rsEditing));
    EXPECT_THROW(rows.MoveToNext(), EMsiError);
    EXPECT_EQ(rows.GetFieldValue("NAME"), "a");
}

TEST_F(Msi, AHostileValueIsStoredWholeOrRefusedAndTouchesNoOtherRow) {
    using namespace std::string_literals;
    // The keys K, with and x are bait: they are what is left of "K\0x", "with\0nul" and "x\0" if a
    // text is cut at its NUL. A cut key would then hit one of these rows.
    Build({"CREATE TABLE H (`Key` CHAR(72) NOT NULL, `Value` CHAR(0) PRIMARY KEY `Key`)",
           "INSERT INTO H (`Key`, `Value`) VALUES ('K', 'k')", "INSERT INTO H (`Key`, `Value`) VALUES ('with', 'w')",
           "INSERT INTO H (`Key`, `Value`) VALUES ('x', 'y')"});
    // The `s` suffix keeps the bytes after a NUL, which a plain literal turned into a string would
    // lose.
    Log hostile = {"with\0nul"s, "K\0x"s, "\0"s, "x\0"s,  "\xFF\xFE"s, "caf\xE9"s, "a\xC3"s, "\xED\xA0\x80"s,
                   "O'Neil",     "''",    "'",   "\"q\"", "`b`",       "%",        "_",      "*",
                   "a%b_c",      "[a-z]", "?",   ":name", "\\"};
    hostile.insert(hostile.end(), {std::string(200, 'x'), std::string(200, '\''), std::string(100, '%') + "\0"s});
    // What the table should hold. It changes only when an operation succeeds, and is compared with
    // the whole table after each attempt, so damage to any other row shows.
    std::map<std::string, std::string> model = {{"K", "k"}, {"with", "w"}, {"x", "y"}};
    // Reads through a new recordset each time, so that the rows held by the one under test cannot
    // hide a difference.
    const auto stored = [&] {
        std::map<std::string, std::string> rows;
        TQXMsiRecordset& all = Open("SELECT * FROM H");
        for (int row = 1; row <= all.GetCount(); ++row) {
            all.SetPosition(row);
            rows[all.GetFieldValue("Key").AsString()] = all.GetFieldValue("Value").AsString();
        }
        all.Free();
        return rows;
    };
    // Either it happens, or it is an installer error that leaves every row as it was. A NUL is always refused, by name.
    const auto attempt = [&](TQXMsiRecordset& rows, const std::string& value, const std::string& column, auto change,
                             auto expected) {
        const bool nul = value.find('\0') != std::string::npos;
        try {
            change();
            EXPECT_FALSE(nul);
            expected();
        } catch (const EMsiError& error) {
            EXPECT_TRUE(!nul || Pos("The column " + column + " cannot hold", error.Message)) << error.Message;
            // A refused save leaves the edit or insert pending. It is cancelled so that the next
            // attempt starts from a browsing recordset.
            if (IsUpdatableState(static_cast<TQXRecordsetState>(rows.GetState())))
                QXCheckExecRSOperation(&rows, roCancelChanges);
        }
        EXPECT_EQ(stored(), model);
    };
    // Leaves the recordset on the row with this key, which the next attempt then changes or
    // deletes.
    const auto at = [](TQXMsiRecordset& rows, const std::string& key) {
        for (int row = 1; row <= rows.GetCount(); ++row) {
            rows.SetPosition(row);
            if (rows.GetFieldValue("Key").AsString() == key) return true;
        }
        return false;
    };
    for (const std::string& value : hostile) {
        SCOPED_TRACE(testing::PrintToString(value));
        TQXMsiRecordset& rows = Open("SELECT * FROM H");
        attempt(
            rows, value, "Key",
            [&] {
                QXCheckExecRSOperation(&rows, roInsert);
                rows.SetFieldValue("Key", value);
                rows.SetFieldValue("Value", value);
                rows.ApplyChanges();
            },
            [&] { model[value] = value; });
        ASSERT_TRUE(at(rows, "K"));
        attempt(
            rows, value, "Value",
            [&] {
                rows.SetFieldValue("Value", value);
                rows.ApplyChanges();
            },
            [&] { model["K"] = value; });
        // Only a value that was accepted as a key has a row to delete. Reopening first makes the
        // key come from the database instead of from the insert.
        if (model.contains(value)) {
            rows.Close();
            rows.Open();
            ASSERT_TRUE(at(rows, value));
            attempt(
                rows, value, "Key", [&] { QXCheckExecRSOperation(&rows, roDelete); }, [&] { model.erase(value); });
        }
        // An accepted value's row is gone by now, so this should delete nothing. A percent sign
        // taken as a pattern, or a quote that ended the literal early, would show up as missing
        // rows.
        attempt(
            rows, value, "Key", [&] { database.ExecuteSQL("DELETE FROM H WHERE `Key` = " + QuotedStr(value)); },
            [&] { model.erase(value); });
        rows.Free();
    }
}

TEST_F(Msi, ARowIsFoundByItsWholeKeyAndRefreshedInEveryField) {
    // Both rows have x in A and differ only in B, which is null in the first. Deleting by A alone
    // would take both, and a null compared wrongly would take none.
    Build({"CREATE TABLE K (A CHAR(9) NOT NULL, B CHAR(9), V SHORT, W SHORT PRIMARY KEY A, B)",
           "INSERT INTO K (A) VALUES ('x')", "INSERT INTO K (A, B, V, W) VALUES ('x', 'y', 1, 2)"});
    TQXMsiRecordset& rows = Open("SELECT * FROM K");
    QXCheckExecRSOperation(&rows, roDelete);
    EXPECT_EQ(Exported("K"), "x,y,1,2|");

    EXPECT_EQ(rows.GetFieldValue("V"), 1);
    database.ExecuteSQL("UPDATE K SET V = 3, W = 4");
    QXCheckExecRSOperation(&rows, roRefreshCurrent);
    EXPECT_EQ(rows.GetFieldValue("V"), 3);
    EXPECT_EQ(rows.GetFieldValue("W"), 4);

    // B belongs to the key but is not selected, so the row cannot be told from others and the
    // deletion is refused.
    EXPECT_EQ(ThrownMessage([&] { QXCheckExecRSOperation(&Open("SELECT A, V FROM K"), roDelete); }),
              "No Key values found");
}

TEST_F(Msi, StreamsSurviveChangesThatCannotReadThem) {
    WriteFileBytes(folder / "blob", "stream data");
    Build({"CREATE TABLE `Binary` (Name CHAR(72) NOT NULL, Note CHAR(9), Data OBJECT PRIMARY KEY Name)",
           "INSERT INTO `Binary` (Name) VALUES ('x')"});
    // The name Binary.x joins the table and the key, which ties the stream to the row x.
    ASSERT_EQ(RunCommand("msibuild " + file + " -a Binary.x " + folder / "blob").status, 0);
    TQXMsiRecordset& rows = Open("SELECT * FROM Binary");
    // The second round changes a row that has been refreshed since the first. The stream must
    // outlast both updates although neither sets Data.
    for (const char* note : {"first", "second"}) {
        rows.SetFieldValue("Note", note);
        rows.ApplyChanges();
        QXCheckExecRSOperation(&rows, roRefreshCurrent);
    }
    EXPECT_EQ(rows.GetFieldValue("Note"), "second");
    EXPECT_EQ(RunCommand("msiinfo extract " + file + " Binary.x").output, "stream data");
}

TEST_F(Msi, TheFileChangesWithACommitAndNotOtherwise) {
    // Without its default attributes the database no longer commits each statement by itself.
    database.SetAttributes({});
    int affected = 0;
    database.ExecuteSQL("DELETE FROM T", &affected);
    // -1 means that the number of rows is not known.
    EXPECT_EQ(affected, -1);
    database.Close();
    // The deletion of all rows was dropped by closing without a commit, so row 2 is there again to
    // be matched; `= NULL` finds it. The file shows the change only after the commit.
    database.ExecuteSQL("DELETE FROM T WHERE QTY = NULL");
    EXPECT_EQ(Exported(), kRows);
    database.CommitTransaction();
    EXPECT_EQ(Exported(), "1,a,10|3,,-5|");

    database.Close();
    // A database being created replaces the file only on a commit, and none is made here. In the
    // direct mode below, the new tables appear without one.
    database.SetAccessMode(maCreate);
    database.ExecuteSQL("CREATE TABLE N (A SHORT NOT NULL PRIMARY KEY A)");
    database.Close();
    EXPECT_EQ(Exported(), "1,a,10|3,,-5|");

    database.SetAccessMode(maCreateDirect);
    database.ExecuteSQL("CREATE TABLE T (A SHORT NOT NULL PRIMARY KEY A)");
    database.ExecuteSQL("INSERT INTO T (A) VALUES (7)");
    EXPECT_EQ(Exported(), "7|");
    EXPECT_EQ(RunCommand("ls -A " + folder.Path()).output, "test.msi\n");
}

TEST_F(Msi, ThePrivateCopyOfAKilledWriterGoesWithTheNextWritableDatabase) {
    // Counts the private copies in the shared temporary folder, so the expected numbers hold only
    // while no other process has a database open for writing there.
    const auto copies = [] {
        const auto entries = std::filesystem::directory_iterator(std::filesystem::temp_directory_path());
        return std::count_if(begin(entries), end(entries),
                             [](auto& entry) { return entry.path().filename().string().starts_with("qx-msi."); });
    };
    ChildProcess writer([&] {
        database.Open();
        for (;;) pause();
    });
    while (copies() == 0) std::this_thread::yield();
    writer.Kill();
    EXPECT_EQ(copies(), 1);
    // Opening removes the copy that the killed process left and makes one of its own, so the count
    // stays at 1. Closing removes that one too.
    database.Open();
    EXPECT_EQ(copies(), 1);
    database.Close();
    EXPECT_EQ(copies(), 0);
}

// Without a descriptor for the private copy's folder, opening for writing fails at once and leaves no folder behind.
TEST_F(Msi, AWritableDatabaseThatCannotLockItsFolderFailsAndLeavesNone) {
    const TempFolder temp;
    const EnvironmentVariable tmpdir("TMPDIR", temp.Path());
    ChildProcess opener([&] {
        // Opened while descriptors are still to be had. Counting rewinds this one directory, since
        // a new opendir would fail once they are used up.
        DIR* const folders = opendir(temp.Path().c_str());
        const auto count = [folders] {
            int found = 0;
            rewinddir(folders);
            while (const dirent* entry = readdir(folders))
                found += std::string_view(entry->d_name).starts_with("qx-msi.");
            return found;
        };
        // A loop that made folder after folder would never end by itself.
        std::thread([count] {
            while (count() < 100) std::this_thread::yield();
            std::fputs("folders pile up\n", stderr);
            _exit(2);
        }).detach();
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // A low limit lets the loop below use up the descriptors quickly. It applies to the child
        // process alone, so the test itself can still open files.
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &limit);
        while (open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
        }
        const std::string message = ThrownMessage<EMsiError>([&] { database.Open(); });
        EXPECT_TRUE(Pos(temp.Path() + "/qx-msi.", message) && Pos(std::strerror(EMFILE), message)) << message;
        EXPECT_EQ(count(), 0);
    });
    EXPECT_TRUE(opener.Succeeds());
    EXPECT_EQ(RunCommand("ls -A " + temp.Path() + " | wc -l").output, "0\n");
}

TEST_F(Msi, AFailedCommitKeepsTheDatabaseOpenAndItsChanges) {
    const auto statement = New<TQXMsiStatement>(nullptr);
    statement->SetMsiDatabase(&database);
    statement->GetSQL().GetSQLText().SetText("DELETE FROM T");
    // The deletion waits for a commit, here the one made by Close. Moving the folder away makes
    // that commit fail.
    statement->Execute();
    RunCommand("mv " + folder.Path() + " " + folder.Path() + ".away");
    EXPECT_THROW(database.Close(), EMsiError);
    RunCommand("mv " + folder.Path() + ".away " + folder.Path());
    EXPECT_EQ(Exported(), kRows);
    // The database is still open with its deletion, so closing it again commits what the first
    // attempt could not.
    database.Close();
    EXPECT_EQ(Exported(), "");
}

// libmsi stores a text of 128 KiB or more in a form that it then reads as a damaged string pool, and reads the file
// back after each commit.
TEST_F(Msi, ACommitThatTheInstallerCouldNotReadBackLeavesTheFileAsItWasAndDropsTheChanges) {
    Build({"CREATE TABLE L (`Key` CHAR(72) NOT NULL, `Value` CHAR(0) PRIMARY KEY `Key`)",
           "INSERT INTO L (`Key`, `Value`) VALUES ('short', 's')"});
    // A direct database has committed the update before the insert.
    database.SetAttributes({});
    // With maTransact nothing has reached the file when the commit fails, so the update is lost
    // along with the insert and `short` keeps s. With maDirect the update was written before and
    // stays.
    for (const auto& [mode, kept] : {std::pair{maTransact, "short,s|"}, {maDirect, "short,changed|"}}) {
        SCOPED_TRACE(kept);
        database.SetAccessMode(mode);
        database.ExecuteSQL("UPDATE L SET `Value` = 'changed' WHERE `Key` = 'short'");
        const std::string before = ReadFileBytes(file);
        try {
            // The text of 140,000 bytes exceeds 128 KiB, which is 131,072. The error may come from
            // the insert or from the commit, depending on the mode, so both are inside the `try`.
            database.ExecuteSQL("INSERT INTO L (`Key`, `Value`) VALUES ('long', '" + std::string(140000, 'v') + "')");
            database.CommitTransaction();
            ADD_FAILURE() << "committed";
        } catch (const EMsiError& error) {
            EXPECT_TRUE(Pos(file + " is left as it was", error.Message)) << error.Message;
        }
        EXPECT_TRUE(ReadFileBytes(file) == before);
        EXPECT_EQ(Exported("L"), kept);
        TQXMsiRecordset& rows = Open("SELECT * FROM L");
        EXPECT_EQ(rows.GetCount(), 1);
        EXPECT_EQ(rows.GetFieldValue("Key").AsString() + "," + rows.GetFieldValue("Value").AsString() + "|", kept);
        rows.Free();
        // The database must remain usable after the failure. The statements after this one put the
        // table back to "short,s|" for the second mode.
        database.ExecuteSQL("INSERT INTO L (`Key`, `Value`) VALUES ('next', 'n')");
        database.CommitTransaction();
        EXPECT_EQ(Exported("L"), kept + std::string("next,n|"));
        database.ExecuteSQL("DELETE FROM L WHERE `Key` = 'next'");
        database.ExecuteSQL("UPDATE L SET `Value` = 's' WHERE `Key` = 'short'");
        database.CommitTransaction();
        database.Close();
    }
}

TEST_F(Msi, AReadOnlyDatabaseRefusesChanges) {
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(ThrownMessage([&] { database.Open(); }),
              "The file \"" + file + "\" is readonly and can only be opened in read only mode");
    database.SetAccessMode(maReadonly);
    // A recordset on a read-only database opens but does not offer editing, and a change made by
    // SQL is refused too.
    EXPECT_FALSE(QXCanExecOperation(&Open(), roEdit));
    EXPECT_THROW(database.ExecuteSQL("DELETE FROM T"), EMsiError);
    database.Close();
}

TEST_F(Msi, FailuresSayWhatFailed) {
    try {
        database.ExecuteSQL("SELEKT");
        ADD_FAILURE();
    } catch (const EMsiError& error) {
        // 1615 is 64F in hexadecimal, the installer's code for a bad query. The error record adds
        // the statement at fault.
        EXPECT_EQ(error.GetRoutineName(), "MsiDatabaseOpenView");
        EXPECT_TRUE(error.Message.starts_with("Installer API Error, Code Dez: 1615, Code Hex: 64F, Message: The SQL"))
            << error.Message;
        EXPECT_TRUE(Pos(". Error Record: SELEKT", error.Message)) << error.Message;
    }
    EXPECT_EQ(ThrownMessage([&] { Open("DELETE FROM T"); }),
              "Only SQL SELECT Statements can be executed with this Component.");
    EXPECT_THROW(Enumerate(Make("SELECT * FROM Nope"), eidKeyFieldNames), EMsiError);
    database.Close();

    const std::string whole = ReadFileBytes(file);
    // An empty file, a mere beginning, half of it, and all but the last byte: even one missing
    // byte must be refused. The database was closed first so that it holds nothing of the old
    // file.
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, whole.size() / 2, whole.size() - 1}) {
        WriteFileBytes(file, whole.substr(0, size));
        EXPECT_THROW(Open(), EMsiError) << size;
    }
    WriteFileBytes(file, whole);
    database.SetAttributes({daIsPatchFile});
    EXPECT_THROW(database.Open(), EMsiError);
    database.SetMsiDBFileName("nowhere");
    EXPECT_EQ(ThrownMessage([&] { database.Open(); }), "File \"nowhere\" doesn't exist");
}

TEST_F(Msi, NamesAreEnumeratedFromAClosedRecordset) {
    Build({"CREATE TABLE U (A SHORT NOT NULL PRIMARY KEY A)"});
    TQXMsiRecordset& rows = Make("SELECT QTY, ID FROM T");
    // The key is found without opening the recordset, and the database is closed again afterwards.
    // Field names follow the statement, QTY before ID, while table names cover the whole database,
    // U included.
    EXPECT_EQ(Enumerate(rows, eidKeyFieldNames), Log{"ID"});
    EXPECT_FALSE(database.GetActive());
    EXPECT_EQ(Enumerate(rows, eidFieldNames), (Log{"QTY", "ID"}));
    EXPECT_FALSE(rows.GetActive());
    EXPECT_EQ(Enumerate(rows, eidTableNames), (Log{"T", "U"}));
}

TEST_F(Msi, EventsSurroundAMoveThatSaves) {
    TQXMsiRecordset& rows = Open();
    Log log;
    rows.OnBeforePositionChange = [&](auto&) { log.push_back("moving"); };
    rows.OnAfterPositionChange = [&](auto& sender) { log.push_back("on " + sender.GetFieldValue("NAME").AsString()); };
    rows.OnValidateFieldValues = [&](auto&) { log.push_back("validate"); };
    rows.OnAfterOperation = [&](auto&, TQXOperation operation) { log.push_back(gRSOperationNames[operation]); };
    rows.OnAfterFieldValueChange = [&](auto&, const std::string& name) { log.push_back(name); };
    rows.SetFieldValue("QTY", 1);
    // There is no row before the first, so this neither moves nor saves, and leaves no trace in
    // the log.
    rows.MoveToPrevious();
    const auto sink = New<TPositionLog>();
    sink->log = &log;
    QXInterfaceConnect(sink, &rows, IQXPositionChangeNotifications::IID, sink->cookie);
    rows.MoveToNext();
    // Setting a field starts the edit. The recordset's own event precedes the sink before the move
    // and follows it afterwards, with the save in between, so a failed save can still stop the
    // move.
    EXPECT_EQ(log, (Log{"Edit", "QTY", "moving", "sink before", "validate", "Apply changes", "sink after", "on b"}));
    QXInterfaceDisconnect(&rows, IQXPositionChangeNotifications::IID, sink->cookie);
    rows.MoveToNext();
    // The sink is silent once disconnected. The row reached is the third, whose NAME is null and
    // adds nothing after "on ".
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"moving", "on "}));
}

TEST_F(Msi, OperationsAreOfferedByStateAndApplyingWhileBrowsingOnlyValidates) {
    // With no current row, only inserting is possible.
    TQXMsiRecordset& none = Open("SELECT * FROM T WHERE ID > 100");
    EXPECT_FALSE(none.CanExecuteOperation(Ord(roEdit), nullptr));
    EXPECT_FALSE(none.CanExecuteOperation(Ord(roDelete), nullptr));
    EXPECT_FALSE(none.CanExecuteOperation(Ord(roRefreshCurrent), nullptr));
    EXPECT_TRUE(none.CanExecuteOperation(Ord(roInsert), nullptr));
    EXPECT_FALSE(none.CanExecuteOperation(Ord(roApplyChanges), nullptr));
    EXPECT_FALSE(none.CanExecuteOperation(Ord(roSetSimplestConfiguration), nullptr));
    none.Close();
    // The simplest configuration is offered only while the recordset is closed.
    EXPECT_TRUE(none.CanExecuteOperation(Ord(roSetSimplestConfiguration), nullptr));
    EXPECT_FALSE(none.ExecuteOperation(Ord(roSetSimplestConfiguration), nullptr));

    TQXMsiRecordset& rows = Open();
    Log log;
    rows.OnValidateFieldValues = [&](auto&) { log.push_back("validate"); };
    rows.OnBeforeOperation = [&](auto&, TQXOperation operation) { log.push_back(gRSOperationNames[operation]); };
    // Nothing is pending, so this succeeds without announcing an operation: the log holds the
    // validation alone and the file is unchanged.
    EXPECT_TRUE(rows.ExecuteOperation(Ord(roApplyChanges), nullptr));
    EXPECT_EQ(log, Log{"validate"});
    EXPECT_EQ(Exported(), kRows);
}

TEST_F(Msi, AFormOpensItsRecordsetWhenItHasLoaded) {
    // Rows refers to Package, which comes later in the text, so it cannot open until the whole
    // form has been read.
    const std::string text = R"(object Data: TComponent
  object Rows: TQXMsiRecordset
    ActivationProperties.Active = True
    ActivationProperties.StoreActive = True
    MsiDatabase = Package
    SQL.SQLText.Strings = (
      "SELECT * FROM T")
    Attributes = [raExposeBookmarkColumn]
  end
  object Package: TQXMsiDatabase
    MsiDBFileName = ")" + file +
                             R"("
    AccessMode = maReadonly
  end
end
)";
    const auto form = New<TComponent>(nullptr);
    ReadForm(text, *form);
    auto& rows = Cast<TQXMsiRecordset>(form->FindComponent("Rows"));
    // The three columns of T and the bookmark column that the attribute adds. NAME is still field
    // 2.
    EXPECT_EQ(rows.AskInteger(Ord(ivFieldCount)), 4);
    EXPECT_EQ(rows.GetFieldValue(2), "a");
    EXPECT_EQ(WriteForm(*form), text);
}

}  // namespace
}  // namespace qx::test
