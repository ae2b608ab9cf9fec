/*
 * Runs recordsets against each database in kAllDbms and compares what they show with what the
 * database then holds. Each test builds its own table over the fixture's second connection, works
 * on it through a recordset, and often reads the result back with Read, so that a value merely
 * kept in the recordset cannot pass for a stored one. Make returns a closed recordset, which
 * leaves room to set the cursor type, attributes or field hooks before opening; Open is for tests
 * that need the defaults. The expected positions, counts and end-of-rows answers differ between
 * scrolling and forward-only cursors.
 */
#include <gmock/gmock.h>

#include <random>

#include "foundation/errors/hooks.h"
#include "foundation/operations.h"
#include "recordset/record_operations.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Recordsets = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Recordsets, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

TEST_P(Recordsets, OpenWithTheirConnectionAndWalkTheRows) {
    MakeTable("walked", 3);
    TQXOdbcRecordset& rows = Make("SELECT * FROM walked ORDER BY id");
    // Opening the recordset brings up the connection and the environment, neither of which the
    // test has opened itself.
    rows.Open();
    EXPECT_TRUE(environment->GetActive());
    EXPECT_TRUE(connection->GetActive());
    EXPECT_EQ(rows.GetPosition(), 1);
    EXPECT_EQ(rows.GetCount(), 3);
    // The column is CHAR(10), which some databases pad with blanks; the value is expected without
    // them.
    EXPECT_EQ(rows.GetFieldValue("code"), Variant("c1"));
    EXPECT_EQ(rows.GetFieldValue("name"), Variant("n1"));
    // Fields are also reached by position, counted from 1, so this is the id.
    EXPECT_EQ(rows.GetFieldValue(1), Variant(1));
    EXPECT_FALSE(rows.GetEOF());
    rows.MoveToLast();
    EXPECT_EQ(rows.GetPosition(), 3);
    // A scrolling recordset that knows its count reports the end while still on the last row.
    // Loops that stop on GetEOF alone would therefore miss that row, which is why Walk tests it
    // only after reading.
    EXPECT_TRUE(rows.GetEOF());
    EXPECT_EQ(rows.GetFieldValue("amount"), Variant(30));
    rows.MoveToPrevious();
    EXPECT_EQ(rows.GetFieldValue("id"), Variant(2));
    // A position below the first row is brought up to 1.
    rows.SetPosition(0);
    EXPECT_EQ(rows.GetPosition(), 1);
    EXPECT_EQ(Walk(rows, "name"), (std::vector<std::string>{"n1", "n2", "n3"}));
    // Closing the connection closes the recordsets that use it.
    connection->Close();
    EXPECT_FALSE(rows.GetActive());
}

TEST_P(Recordsets, AskingWhetherAStatementStillRunsDisturbsNothing) {
    MakeTable("probed", 3);
    TQXOdbcRecordset& rows = Make("SELECT id FROM probed ORDER BY id");
    rows.SetSimplestConfiguration();
    rows.Open();
    // Both calls come between the opening and the walk: if either one moved or closed the cursor,
    // the list of ids below would come out short.
    EXPECT_FALSE(rows.StillExecuting());
    rows.CancelExecution();
    std::vector<int> ids;
    for (; rows.ODBCFetchSucess(); rows.MoveToNext()) ids.push_back(rows.GetFieldValue("id").AsInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    // A change that hits no row is no error.
    const auto statement = New<TQXOdbcStatement>(nullptr);
    statement->SetODBCConnection(connection.get());
    // ODBC 3 drivers may answer an UPDATE that hits no row with SQL_NO_DATA instead of success.
    // For id 99 that must end as an active statement with a count of 0, not as an exception.
    for (const auto& [where, count] : {std::pair{"id = 1", 1}, std::pair{"id = 99", 0}}) {
        statement->GetSQL().GetSQLText().SetText(std::string("UPDATE probed SET amount = 1 WHERE ") + where);
        statement->Execute();
        EXPECT_TRUE(statement->GetActive());
        EXPECT_FALSE(statement->StillExecuting());
        EXPECT_EQ(statement->AffectedRecordCount(), count) << where;
    }
}

TEST_P(Recordsets, ABuilderOfFieldsMayChangeTheirTypesAndAColumnItCannotBuildIsLeftOut) {
    MakeTable("built", 2);
    TQXOdbcRecordset& rows = Make("SELECT id, name, amount FROM built ORDER BY id");
    // Called with each column before its field is built. An exception drops just that column, and
    // a changed DataType decides how the value is bound.
    rows.OnCreateField = [](const std::string& name, TQXFieldCreateData& data) {
        if (name == "name") throw Exception("not this one");
        if (name == "amount") data.DataType = fdtString;
    };
    rows.Open();
    Ref<IQXGetValue> field;
    // The dropped column keeps its place: position 2 answers an error, and amount is still found
    // at 3 instead of moving up. A lookup by name fails with a different code than one by
    // position.
    EXPECT_EQ(rows.GetIntfByPosition(2, field), MakeHResult(0x8002000B));
    EXPECT_EQ(rows.GetIntfByName("name", field), MakeHResult(0x80020006));
    ASSERT_TRUE(Succeeded(rows.GetIntfByPosition(3, field)));
    EXPECT_EQ(field->GetValue(), Variant("10"));  // Bound as text.
    EXPECT_EQ(rows.GetFieldValue("id"), Variant(1));
}

TEST_P(Recordsets, ReadForwardOnlyToTheEnd) {
    MakeTable("forward", 3);
    TQXOdbcRecordset& rows = Make("SELECT id, name FROM forward ORDER BY id");
    rows.SetSimplestConfiguration();
    rows.Open();
    std::vector<std::string> names;
    // Unlike on a scrolling cursor, the end is reported only once the cursor has passed the last
    // row, so this loop sees all three.
    for (; !rows.GetEOF(); rows.MoveToNext()) {
        // A forward-only cursor counts just the row it stands on: 1 here, and 0 after the walk.
        EXPECT_EQ(rows.GetCount(), 1);
        names.push_back(rows.GetFieldValue("name").AsString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"n1", "n2", "n3"}));
    EXPECT_EQ(rows.GetCount(), 0);
    // There is no way back on this cursor, so the position stays at 4, one past the three rows,
    // and no error is raised.
    rows.MoveToFirst();
    EXPECT_EQ(rows.GetPosition(), 4);
    EXPECT_EQ(rows.AskBoolean(Ord(bvCanSetPosition)), Ord(barFalse));
}

TEST_P(Recordsets, ShowAnEmptyResult) {
    MakeTable("empty", 0);
    TQXOdbcRecordset& rows = Open("SELECT * FROM empty");
    // The position is 1 even without a row, so it cannot tell an empty result from a filled one;
    // IsEmpty and GetCount can.
    EXPECT_EQ(rows.GetPosition(), 1);
    EXPECT_EQ(rows.FetchResult().ReturnCode, SQL_NO_DATA);
    EXPECT_EQ(rows.FetchResult().ErrorText, "");  // Nothing of the calls that set the statement up.
    EXPECT_TRUE(rows.GetEOF());
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_EQ(rows.GetCount(), 0);
    Ref<IQXGetDisplayText> name;
    ASSERT_TRUE(Succeeded(rows.GetIntfByName("name", name)));
    // On an empty result the text is blank, whereas a field past the last row of a filled result
    // shows "<No Data>".
    EXPECT_EQ(name->GetDisplayText(), "");
    EXPECT_FALSE(rows.CanExecuteOperation(Ord(roEdit), nullptr));
}

TEST_P(Recordsets, NumberTheirRowsAndReportOnlyWhatTheirOwnFetchFound) {
    MakeTable("numbered", 3);
    TQXOdbcRecordset& rows = Make("SELECT * FROM numbered ORDER BY id");
    rows.SetRecordCountStrategies({});  // Without a count, a move past the last row is tried.
    rows.Open();
    EXPECT_EQ(rows.GetODBCRowNumber(), 1);
    rows.MoveToNext();
    rows.MoveToNext();
    EXPECT_EQ(rows.GetODBCRowNumber(), 3);
    rows.MoveToPrevious();
    EXPECT_EQ(rows.GetODBCRowNumber(), 2);
    // From row 2 the first move reaches row 3, and the second goes past it to position 4, where
    // the fetch finds nothing.
    rows.MoveToNext();
    rows.MoveToNext();
    EXPECT_EQ(rows.GetPosition(), 4);
    EXPECT_EQ(rows.FetchResult().ReturnCode, SQL_NO_DATA);
    EXPECT_EQ(rows.FetchResult().ErrorText, "");
    Ref<IQXGetDisplayText> name;
    ASSERT_TRUE(Succeeded(rows.GetIntfByName("name", name)));
    EXPECT_EQ(name->GetDisplayText(), "<No Data>");
    // The driver's row number is 0 while the cursor is off the rows, and -1 once the recordset is
    // closed.
    EXPECT_EQ(rows.GetODBCRowNumber(), 0);
    rows.Close();
    EXPECT_EQ(rows.GetODBCRowNumber(), -1);
}

TEST_P(Recordsets, EditInsertAndDelete) {
    MakeTable("edited", 3);
    TQXOdbcRecordset& rows = Open("SELECT id, name, amount FROM edited ORDER BY id");
    // With the default attributes, setting a field starts an edit and the next move saves it.
    rows.SetFieldValue("name", "changed");
    EXPECT_EQ(rows.GetState(), Ord(rsEditing));
    rows.MoveToNext();
    EXPECT_EQ(Read("SELECT name FROM edited WHERE id = 1")[0][0], Variant("changed"));

    // This replaces the whole set, so raAutoSaveChanges is now off and the move below drops the
    // edit of row 2 without writing it.
    rows.SetRecordsetAttributes({raAutoEdit});
    rows.SetFieldValue("name", "dropped");
    rows.MoveToNext();
    EXPECT_EQ(Read("SELECT name FROM edited WHERE id = 2")[0][0], Variant("n2"));
    EXPECT_EQ(rows.GetPosition(), 3);

    // A cancelled insert shows the row it started from again.
    rows.Insert(nullptr);
    EXPECT_TRUE(rows.GetFieldValue("name").IsNull());
    rows.SetFieldValue("name", "cancelled");
    rows.CancelChanges();
    EXPECT_EQ(rows.GetFieldValue("name"), Variant("n3"));
    EXPECT_EQ(rows.GetFieldValue("amount"), Variant(30));

    EXPECT_EQ(rows.AskBoolean(Ord(bvPositionalInsert)), Ord(barFalse));  // A new row comes last.
    rows.Insert(nullptr);
    // An insert with no field set is refused, but it stays open: the values set next still belong
    // to the same new row.
    EXPECT_EQ(ThrownMessage([&] { rows.Applychanges(); }), RStrNoFieldValueSet.str());
    // An id of 0 would sort first in the query, yet the new row is shown at position 4, which
    // proves that it is put last.
    rows.SetFieldValue("id", 0);
    rows.SetFieldValue("name", "new");
    rows.Applychanges();
    EXPECT_EQ(rows.GetCount(), 4);
    EXPECT_EQ(rows.GetPosition(), 4);
    EXPECT_EQ(rows.GetFieldValue("name"), Variant("new"));
    EXPECT_EQ(Read("SELECT COUNT(*) FROM edited")[0][0], Variant(4));

    // The ids shown are now 1, 2, 3, 0. Deleting at position 2 removes id 2, and id 3 moves up
    // into its place.
    rows.SetPosition(2);
    rows.Delete();
    EXPECT_EQ(rows.GetCount(), 3);
    EXPECT_EQ(rows.GetFieldValue("id"), Variant(3));
    rows.MoveToLast();
    // This deletes the new row with id 0. No row follows it, so the position falls back from 3 to
    // 2, again on id 3; ids 1 and 3 remain stored.
    rows.Delete();
    EXPECT_EQ(rows.GetPosition(), 2);
    EXPECT_EQ(rows.GetFieldValue("id"), Variant(3));
    EXPECT_EQ(Read("SELECT COUNT(*) FROM edited")[0][0], Variant(2));
}

// Each write of a row shows the database wait cursor while it lasts, and then the cursor from before.
TEST_P(Recordsets, ShowTheWaitCursorWhileTheyWriteARow) {
    MakeTable("waited", 2);
    TQXOdbcRecordset& rows = Open("SELECT id, name FROM waited ORDER BY id");
    // The replacement hooks capture nothing, so they reach the local log through this static
    // pointer.
    static Log* shown = nullptr;
    Log cursors;
    shown = &cursors;
    const auto set = QXSetTempCursor;
    const auto restore = QXRestoreCursor;
    QXSetTempCursor = [](int cursor) {
        shown->push_back("show " + std::to_string(cursor));
        // The answer depends on the length of the log, which makes each one different. The first
        // call leaves one entry and answers 41; with its "back to" entry and the next "show" there
        // are three, so the second answers 43, and the third 45. Each restore must pass on the
        // number of its own call.
        return 40 + static_cast<int>(shown->size());
    };
    QXRestoreCursor = [](int previous) { shown->push_back("back to " + std::to_string(previous)); };
    rows.SetFieldValue("name", "edited");
    rows.Applychanges();
    rows.RefreshRecord();
    rows.Delete();
    // The hooks are shared by all code that shows cursors, so the earlier ones go back while the
    // local log still exists.
    QXSetTempCursor = set;
    QXRestoreCursor = restore;
    const std::string wait = "show " + std::to_string(gDBWaitCursor);
    EXPECT_EQ(cursors, (Log{wait, "back to 41", wait, "back to 43", wait, "back to 45"}));
}

// Setting a field starts an edit, or an insert on an empty result, only where the recordset edits by itself; otherwise
// it is refused.
TEST_P(Recordsets, StartAnEditOrAnInsertWhenAFieldIsSetOnlyWithAutoEdit) {
    MakeTable("started", 1);
    Run("DROP TABLE IF EXISTS unstarted");
    Run("CREATE TABLE unstarted (id INTEGER PRIMARY KEY, name VARCHAR(40))");
    TQXOdbcRecordset& filled = Open("SELECT id, name FROM started");
    TQXOdbcRecordset& empty = Open("SELECT id, name FROM unstarted");
    // The same steps start an edit where there is a row and an insert where there is none.
    for (const auto& [rows, state] : {std::pair{&filled, rsEditing}, std::pair{&empty, rsInserting}}) {
        // Without raAutoEdit, setting a field must fail and leave the recordset browsing.
        rows->SetRecordsetAttributes({raAutoSaveChanges});
        EXPECT_EQ(ThrownMessage([&] { rows->SetFieldValue("name", "refused"); }), RStrNotInUpdatableState.str());
        EXPECT_EQ(rows->GetState(), Ord(rsBrowsing));
        rows->SetRecordsetAttributes(TQXOdbcRecordsetBase::kDefaultAttributes);
        // On the filled table this changes the key itself, from 1 to 5, so the row has to be found
        // by its old key when it is saved.
        rows->SetFieldValue("id", 5);
        rows->SetFieldValue("name", "started");
        EXPECT_EQ(rows->GetState(), Ord(state));
        rows->Applychanges();
    }
    EXPECT_EQ(Read("SELECT id, name FROM started")[0], (odbc::Values{5, "started"}));
    EXPECT_EQ(Read("SELECT id, name FROM unstarted")[0], (odbc::Values{5, "started"}));
}

// A sink hears each step of an insert, an edit and a cancelled edit, in order, from each field it sets to the move onto
// a new row; the recordset's own events come where they always have, around the sinks.
TEST_P(Recordsets, TellTheirSinksEachStepOfAnInsertAndAnEdit) {
    MakeTable("heard", 1);
    TQXOdbcRecordset& rows = Open("SELECT id, name, amount FROM heard ORDER BY id");
    auto& listener = Listen(rows);
    // Listen already logs moves and operations; fields and validation are added here.
    listener.OnAfterFieldValueChange = [this](IUnknown*, const std::string& name) { heard.push_back("set " + name); };
    listener.OnValidateFieldValues = [this] { heard.push_back("validate"); };
    const auto name = [](TQXRecordsetOperation operation) { return std::string(EnumName(operation)); };
    // The word "event" stands first for the recordset's event before an operation and last for the
    // one after it, which keeps them apart from the sinks' "before" and "after" entries. The
    // expected order is own event, sinks, the operation, sinks, own event.
    rows.OnBeforeOperation = [&](auto&, TQXRecordsetOperation operation) {
        heard.push_back("event " + name(operation));
    };
    rows.OnAfterOperation = [&](auto&, TQXRecordsetOperation operation) {
        heard.push_back(name(operation) + " event");
    };
    rows.OnAfterFieldValueChange = [this](auto&, const std::string& field) { heard.push_back(field + " event"); };
    rows.OnValidateFieldValues = [this](auto&) { heard.push_back("validate event"); };
    rows.OnAfterPositionChange = [this](auto&) { heard.push_back("moved event"); };
    const auto then = [](Log steps, const Log& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // Saving starts with validation, where the sinks come before the recordset's own event, the
    // reverse of what happens ahead of an operation.
    const Log applied = {"validate",
                         "validate event",
                         "event roApplyChanges",
                         "before roApplyChanges",
                         "after roApplyChanges",
                         "roApplyChanges event"};
    const Log editing = {"event roEdit", "before roEdit", "after roEdit", "roEdit event", "set name", "name event"};

    rows.Insert(nullptr);
    rows.SetFieldValue("id", 7);
    rows.SetFieldValue("name", "seven");
    rows.Applychanges();
    const Log inserting = {"event roInsert", "before roInsert", "after roInsert", "roInsert event",
                           "set id",         "id event",        "set name",       "name event"};
    // Only the insert ends with a move, since the recordset then goes to the new row; saving an
    // edit stays where it is.
    EXPECT_EQ(heard, then(then(inserting, applied), {"moving", "moved", "moved event"}));
    EXPECT_EQ(Read("SELECT name FROM heard WHERE id = 7")[0][0], Variant("seven"));

    heard.clear();
    rows.SetFieldValue("name", "eight");
    rows.Applychanges();
    EXPECT_EQ(heard, then(editing, applied));
    EXPECT_EQ(Read("SELECT name FROM heard WHERE id = 7")[0][0], Variant("eight"));

    heard.clear();
    rows.SetFieldValue("name", "nine");
    rows.CancelChanges();
    // Cancelling validates nothing, and the field shows the last saved value again.
    EXPECT_EQ(heard, then(editing, {"event roCancelChanges", "before roCancelChanges", "after roCancelChanges",
                                    "roCancelChanges event"}));
    EXPECT_EQ(rows.GetFieldValue("name"), Variant("eight"));
}

// A forward-only cursor shows the row after a deleted one, and writes only to the row it stands on: a new row is
// shown after its insert, but it is written to only once the cursor reaches it, after the last row.
TEST_P(Recordsets, WriteForwardOnlyToTheRowShown) {
    MakeTable("onward", 5);
    TQXOdbcRecordset& rows = Make("SELECT id, name FROM onward ORDER BY id");
    rows.SetCursorType(ctUnidirectional);
    rows.Open();
    // Row 1 goes and row 2 is shown without a move. The two moves that follow lead to row 4, where
    // the insert takes place.
    rows.Delete();
    EXPECT_EQ(VarToStr(rows.GetFieldValue("id")), "2");
    rows.MoveToNext();
    rows.MoveToNext();
    rows.Insert(nullptr);
    rows.SetFieldValue("id", 1000);
    rows.SetFieldValue("name", "new");
    rows.Applychanges();
    EXPECT_EQ(VarToStr(rows.GetFieldValue("id")), "1000");
    // The cursor still stands on row 4 while 1000 is shown, so an edit, delete or refresh now
    // would reach the wrong row. Asking gives false, and the direct calls below throw.
    for (const TQXOperation operation : {roEdit, roDelete, roRefreshCurrent})
        EXPECT_FALSE(rows.CanExecuteOperation(Ord(operation), nullptr)) << EnumName(operation);
    EXPECT_EQ(ThrownMessage([&] { rows.Edit(); }), RStrInsertedRecordNotCurrent.str());
    EXPECT_EQ(ThrownMessage([&] { rows.Delete(); }), RStrInsertedRecordNotCurrent.str());
    EXPECT_THROW(rows.SetFieldValue("name", "edited"), EQXException);
    EXPECT_EQ(rows.GetState(), Ord(rsBrowsing));
    // The move goes on from row 4, not from the new row, and so arrives at 5.
    rows.MoveToNext();
    EXPECT_EQ(VarToStr(rows.GetFieldValue("id")), "5");
    rows.SetFieldValue("name", "five");
    // Moving saves the edit of row 5 and reaches the new row in its proper place. Now the cursor
    // really stands on it, so it can be edited like the others.
    rows.MoveToNext();
    EXPECT_EQ(VarToStr(rows.GetFieldValue("id")), "1000");
    rows.SetFieldValue("name", "edited");
    rows.MoveToNext();
    EXPECT_TRUE(rows.GetEOF());
    std::vector<std::string> stored;
    for (const odbc::Values& row : Read("SELECT id, name FROM onward ORDER BY id"))
        stored.push_back(VarToStr(row[0]) + "=" + VarToStr(row[1]));
    EXPECT_EQ(stored, (std::vector<std::string>{"2=n2", "3=n3", "4=n4", "5=five", "1000=edited"}));
}

// A refresh re-reads the row where the cursor keeps its rows; a plain forward-only cursor cannot, and says so.
TEST_P(Recordsets, RefreshOnlyWhereTheCursorCan) {
    MakeTable("refreshed", 3);
    // Leaves each recordset on row 2 with its values already read, so a later change from outside
    // is seen only through a refresh.
    const auto open = [&](TQXCursorType type, TUpdateStrategy strategy) -> TQXOdbcRecordset& {
        TQXOdbcRecordset& rows = Make("SELECT id, name FROM refreshed ORDER BY id");
        rows.SetCursorType(type);
        rows.SetUpdateStrategy(strategy);
        rows.Open();
        rows.MoveToNext();
        return rows;
    };
    TQXOdbcRecordset& scrolling = open(ctKeyset, usMinimalLock);
    TQXOdbcRecordset& forward = open(ctUnidirectional, usMinimalLock);
    // The same two cursor types again, now read-only. Among these four the update strategy decides
    // whether a refresh works, not the direction of the cursor.
    TQXOdbcRecordset& scrollingReadOnly = open(ctKeyset, usReadOnly);
    TQXOdbcRecordset& forwardReadOnly = open(ctUnidirectional, usReadOnly);
    Run("UPDATE refreshed SET name = 'zz' WHERE id = 2");
    for (TQXOdbcRecordset* rows : {&scrolling, &forward}) {
        EXPECT_TRUE(rows->CanExecuteOperation(Ord(roRefreshCurrent), nullptr));
        EXPECT_TRUE(rows->ExecuteOperation(Ord(roRefreshCurrent), nullptr));
        EXPECT_EQ(VarToStr(rows->GetFieldValue("name")), "zz");
    }
    for (TQXOdbcRecordset* rows : {&scrollingReadOnly, &forwardReadOnly}) {
        EXPECT_FALSE(rows->CanExecuteOperation(Ord(roRefreshCurrent), nullptr));
        // The general helper reports the refusal as false, while RefreshRecord called directly
        // throws; the old value stays on show either way.
        EXPECT_FALSE(QXExecuteOperation(rows, Ord(roRefreshCurrent), nullptr));
        EXPECT_EQ(ThrownMessage([&] { rows->RefreshRecord(); }), RStrCannotRefresh.str());
        EXPECT_EQ(VarToStr(rows->GetFieldValue("name")), "n2");
    }
}

TEST_P(Recordsets, RefuseToWriteOverAnotherUsersChange) {
    MakeTable("contested", 3);
    TQXOdbcRecordset& rows = Open("SELECT id, name FROM contested ORDER BY id");
    // Row 1 has already been read and is still shown, so the edit below starts normally and fails
    // only when it is written.
    Run("DELETE FROM contested WHERE id = 1");
    rows.SetFieldValue("name", "mine");
    EXPECT_THROW(rows.Applychanges(), EODBCError);
    // A failed save keeps the edit open, so the user's value is not lost and can be cancelled or
    // tried again.
    EXPECT_EQ(rows.GetState(), Ord(rsEditing));
    // Needed before the move, which would otherwise try to save the same edit once more and fail.
    rows.CancelChanges();
    rows.MoveToNext();
    // Text that is no number is refused as soon as it is set, not at the time of saving.
    EXPECT_THROW(rows.SetFieldValue("id", "not a number"), Exception);

    // What cannot be written back by key is refused clearly, before anything is written.
    TQXOdbcRecordset& computed = Open("SELECT id + 1 AS next FROM contested ORDER BY 1");
    computed.SetFieldValue("next", 5);
    EXPECT_THAT(ThrownMessage<EODBCError>([&] { computed.Applychanges(); }), ::testing::HasSubstr("read-only"));
    computed.CancelChanges();
    // Rows 2 and 3 are left, so the first computed value is 2 + 1 = 3, and cancelling brings it
    // back.
    EXPECT_EQ(computed.GetFieldValue("next"), Variant(3));
}

TEST_P(Recordsets, KeepBookmarksAndCopySettingsWithoutTouchingTheConnection) {
    MakeTable("marked", 2);
    TQXOdbcRecordset& rows = Make("SELECT id FROM marked ORDER BY id");
    // Adds bookmarks to the attributes already set instead of replacing them, and does so before
    // the opening.
    rows.SetRecordsetAttributes(rows.GetRecordsetAttributes() | TQXRecordsetAttributes{raBookmarksEnabled});
    rows.Open();
    Ref<IQXGetValue> bookmark;
    ASSERT_TRUE(Succeeded(rows.GetIntfByPosition(0, bookmark)));
    // The bookmark is found at position 0 only; it has no name to look it up by.
    EXPECT_EQ(rows.GetIntfByName("Bookmark", bookmark), MakeHResult(0x80020006));
    Ref<IQXGetValue> atZero;
    rows.GetIntfByPosition(0, atZero);
    const Variant first = atZero->GetValue();
    rows.MoveToNext();
    EXPECT_FALSE(first.IsNull());
    // The same interface answers for the row that is current, so the first value was copied out
    // before the move to compare with.
    EXPECT_NE(atZero->GetValue(), first);

    connection->Open();
    const auto source = New<TQXOdbcRecordset>(nullptr);
    source->GetTimeoutProperties().SetUseValueFromConnection(false);
    source->GetTimeoutProperties().SetTimeoutForStatements(20);
    TQXOdbcRecordset& copy = Make("SELECT 1");
    // The copy already uses the open connection, so this also checks that taking over the settings
    // leaves the connection's own timeout at 0.
    copy.GetTimeoutProperties().Assign(&source->GetTimeoutProperties());
    EXPECT_EQ(copy.GetTimeoutProperties().GetTimeoutForStatements(), 20u);
    EXPECT_EQ(connection->GetTimeoutForStatements(), 0u);
    // Its own timeout reaches the statement's handle; one that follows the connection leaves the driver's.
    const auto timeoutOf = [](TQXOdbcRecordset& opened) {
        opened.Open();
        // Starts at a value no check expects, so a call that wrote nothing would be noticed.
        SQLULEN seconds = 99;
        EXPECT_TRUE(
            SQL_SUCCEEDED(SQLGetStmtAttr(opened.OdbcHandleValue(), SQL_ATTR_QUERY_TIMEOUT, &seconds, 0, nullptr)));
        return seconds;
    };
    // Only this driver reports back what it was given; the others answer 0 in any case.
    const SQLULEN own = timeoutOf(copy);
    if (GetParam() == Dbms::PostgreSql) {
        EXPECT_EQ(own, 20u);
    }
    // This one sets no timeout of its own and follows the connection, which has none.
    EXPECT_EQ(timeoutOf(Make("SELECT 1")), 0u);
}

}  // namespace
}  // namespace qx::test
