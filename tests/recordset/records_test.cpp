/*
 * Checks editing, deleting, cascading, lookups, text export and snapshots of a recordset against a
 * real SQLite table, mostly by comparing the SQL that reached the database. Each test starts from
 * a new fixture, drives the recordset through free functions or operation codes, and then reads
 * `database.executed`, `heard`, `asked` or the remaining Ids. Opening puts the recordset on its
 * first row, so a test that sets no position works on record 1.
 */
#include "foundation/collections/integer_map.h"
#include "foundation/operations.h"
#include "platform/rtl/properties.h"
#include "recordset/lookups.h"
#include "recordset/named_value_lists.h"
#include "recordset/record_operations.h"
#include "tests/recordset/sample_source.h"

namespace qx::test {
namespace {

/// A control with a selection.
class TList : public TQXConnectableComponent {
    QX_CLASS(TList, TQXConnectableComponent);

public:
    Owned<TQXIntegerMap> selection = New<TQXIntegerMap>(nullptr, false);
    static void Publish(Publisher<TList> published) { published.Property("SelectedPositions", &TList::selection); }
};

class Records : public RecordsetTest {
protected:
    // Positions are one-based row numbers, not Ids; the two agree in T as long as no row has been
    // deleted.
    Owned<TList> Select(std::initializer_list<int> positions) {
        auto list = New<TList>(nullptr);
        for (const int position : positions) list->selection->Add(position);
        return list;
    }

    // The order by Id puts the root, record 1, under the cursor. The two names tell which column
    // of a child has to match which column of its parent.
    TRows& OpenTree(const std::string& sql = "SELECT * FROM T ORDER BY Id") {
        TRows& rows = Open(sql);
        rows.cascaded->SetKeyValueName("Id");
        rows.cascaded->SetParentReferenceValueName("Parent");
        return rows;
    }
};

TEST_F(Records, AnEditIsCancelledFromMemoryOrWrittenByTheOldKey) {
    TRows& rows = Open();
    rows.attributes = {};
    EXPECT_EQ(ThrownMessage([&] { rows.Field("Name").SetValue("x"); }), "Not in Udatable State");

    rows.attributes = {raAutoEdit, raAutoSaveChanges};
    Listen(rows);
    rows.Field("Name").SetAsString("x");
    QXCheckExecRSOperation(&rows, roCancelChanges);
    EXPECT_EQ(rows.Field("Name").GetDisplayText(), "a");
    EXPECT_EQ(heard, (Log{"before roEdit", "after roEdit", "changed Name", "before roCancelChanges",
                          "after roCancelChanges"}));

    QXEditObject(&rows);
    rows.MoveToNext();  // An edit without a change sends nothing.
    // The key itself changes from 2 to 9, so the WHERE has to use the value that was read; WHERE
    // Id = 9 would find no row.
    rows.Field("Id").SetAsString("9");
    rows.Field("Name").SetValue("{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}");
    rows.Field("Parent").SetAsString("");
    rows.MoveToNext();
    EXPECT_EQ(database.executed,
              Log{"UPDATE T SET Id = 9, Name = '{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}', Parent = NULL WHERE Id = 2"});

    QXCheckExecRSOperation(&rows, roInsert);  // A record of nothing but defaults is a mistake.
    EXPECT_THROW(QXCheckExecRSOperation(&rows, roApplyChanges), EAssertionFailed);
    EXPECT_EQ(database.executed.size(), 1U);
}

TEST_F(Records, AreDeletedByTheirWholeKeyEvenWhenItWasNeverRead) {
    database.Run("CREATE TABLE K (IdA, IdB)");
    database.Run("INSERT INTO K VALUES (1, NULL), (1, 1), (1, 2)");
    TRows& rows = Open("SELECT * FROM K");
    QXCheckExecRSOperation(&rows, roDelete);
    // The reload after the first delete keeps position 1, which now holds (1, 1). The NULL key
    // needs IS NULL, because IdB = NULL matches nothing in SQL.
    QXCheckExecRSOperation(&rows, roDelete);
    EXPECT_EQ(database.executed,
              (Log{"DELETE FROM K WHERE IdA = 1 AND IdB IS NULL", "DELETE FROM K WHERE IdA = 1 AND IdB = 1"}));

    TRows& partial = Open("SELECT IdA FROM K");
    // IdB is named as a key but is no column of the result, so its value is unknown. A delete by
    // IdA alone could take several records.
    partial.hidden_keys = {"IdB"};
    EXPECT_EQ(ThrownMessage([&] { QXCheckExecRSOperation(&partial, roDelete); }), "No Key values found");
}

TEST_F(Records, ARefreshReachesFieldsThatWereNeverRead) {
    TRows& rows = Open();
    database.Run("UPDATE T SET Name = 'fresh' WHERE Id = 1");
    rows.modifier->Refresh();
    EXPECT_EQ(rows.Field("Name").GetValue(), "fresh");
}

TEST_F(Records, OneRecordIsDeletedOnlyWhenTheUserAgrees) {
    TRows& rows = Open();
    answer = IDNO;
    QXDoDeletion(&rows);
    EXPECT_EQ(Ids(), "1,2,3,4,5");
    answer = IDYES;
    // A selection of one position does not count as a selection: the current record 1 goes, not
    // record 3.
    QXDoDeletion(&rows, Select({3}).get());
    EXPECT_EQ(Ids(), "2,3,4,5");
    EXPECT_EQ(asked, Log(2, "Delete current record ?"));
}

TEST_F(Records, ASelectionIsDeletedFromTheEndPastFailuresWithOneNotification) {
    database.Run("CREATE TRIGGER Keep BEFORE DELETE ON T WHEN old.Id = 3 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    TRows& rows = Open();
    Listen(rows);
    const auto list = Select({1, 3, 4, 9});
    // From the end, 9 lies past the five rows and is passed over, 4 goes, 3 is held by the
    // trigger, and after a second yes 1 goes. Starting with 1 would shift the rows, and position 3
    // would then mean record 4.
    QXDoDeletion(&rows, list);
    EXPECT_EQ(Ids(), "2,3,5");
    EXPECT_EQ(asked, (Log{"Delete 4 records ?", "kept\r\rContinue Deletion with remaining Records ?"}));
    EXPECT_EQ(heard, Log{"after roReExecuteStatement"});
    EXPECT_TRUE(list->selection->IsEmpty());
}

TEST_F(Records, ACascadeDeletesItsSubtreeChildrenFirstAndNothingElse) {
    // The filter admits all five rows. Its OR matters if a child condition is appended without
    // brackets: in Id < 5 OR Name = 'e' AND Parent = 1 the AND binds first, and Id < 5 lets in
    // records that are no children.
    QXDeleteCascaded(&OpenTree("SELECT * FROM T WHERE Id < 5 OR Name = 'e' ORDER BY Id"));
    EXPECT_EQ(asked, Log{"Delete current record and all cascaded records ?"});
    const std::string sql = "DELETE FROM T WHERE Id = ";
    // Record 4 hangs under 2 and goes before it; the root goes last. Record 5 is outside the tree.
    EXPECT_EQ(database.executed, (Log{sql + "4", sql + "2", sql + "3", sql + "1"}));
}

TEST_F(Records, ACascadeEndsOnCyclesAndKeepsWhatIsAboveARefusal) {
    TRows& inserting = OpenTree();
    QXCheckExecRSOperation(&inserting, roInsert);
    // `CanExecuteOperation` refuses roDelete while inserting, and the user is not even asked.
    QXDeleteCascaded(&inserting);
    EXPECT_TRUE(asked.empty());

    database.Run("CREATE TABLE C (Id, Parent)");
    database.Run("INSERT INTO C VALUES (NULL, NULL), (1, NULL)");
    QXDeleteCascaded(&OpenTree("SELECT * FROM C ORDER BY Id"));  // A record without a key is no one's parent.
    EXPECT_EQ(database.Column("SELECT Id FROM C"), "1");

    database.undeletable = 3;
    // Records 4 and 2 are gone by the time 3 refuses; 1 has to stay, or 3 would lose its parent.
    QXDeleteCascaded(&OpenTree());
    EXPECT_EQ(Ids(), "1,3,5");

    database.undeletable = -1;
    // Now 1 is a child of 3 and 3 a child of 1, with 5 also under 3. A walk that did not notice
    // visited records would not end.
    database.Run("UPDATE T SET Parent = 3 WHERE Id IN (1, 5)");
    QXDeleteCascaded(&OpenTree());
    EXPECT_EQ(Ids(), "");
}

TEST_F(Records, AChildGetsItsParentOnlyWhenAnInsertBegins) {
    TRows& rows = OpenTree();
    QXEditObject(&rows);
    // No insert can begin during an edit, so Parent must stay untouched; a value set here would be
    // saved as an UPDATE by the move to 5.
    QXInsertChild(&rows);
    rows.SetPosition(5);
    QXInsertChild(&rows);
    QXCheckExecRSOperation(&rows, roApplyChanges);
    EXPECT_EQ(database.executed, Log{"INSERT INTO T (Parent) VALUES (5)"});
}

TEST_F(Records, LookupsGoThroughACopy) {
    TRows& rows = Make("SELECT * FROM T WHERE Parent = :p OR Id = 5;");
    rows.GetSQL().GetSQLParameter().GetParameter("p").AssignValue(1);
    // With p = 1 the statement yields records 2, 3 and 5. Id > 2 leaves 3 and 5, and the first of
    // them gives c.
    EXPECT_EQ(QXLookupValue(&rows, "Name", "Id > 2", false), "c");
    EXPECT_EQ(QXLookupValue(&rows, "Name", "Id = 4", false), Null);
    const auto values = New<TQXNameAndValueList>(TStringArray{"Nope", "Parent"});
    // With true as the last argument, record 4 is found although the statement's own condition
    // excludes it. The unknown name yields Null without failing the lookup.
    EXPECT_TRUE(QXLookupValues(&rows, values, "Id = 4", true));
    EXPECT_EQ(QXGetItemValue(values, 0, false), Null);
    EXPECT_EQ(QXGetItemValue(values, 1, false), 2);
    EXPECT_FALSE(rows.GetActive());
}

TEST_F(Records, ContentsKeepTheirColumnsAndLeaveTheRecordsetAsItWas) {
    TRows& rows = Open();
    rows.SetPosition(3);
    Listen(rows);
    std::string contents;
    // Rows come out as 1, 2, 5 and not in the order given. The unknown name takes no column, and a
    // NULL Parent leaves an empty cell before the tab.
    QXBuildContentsString(&rows, {"Parent", "Nope", "Name"}, Select({5, 1, 2}).get(), false, "\t", "\r\n", contents);
    EXPECT_EQ(contents, "\ta\r\n1\tb\r\n\te");
    EXPECT_EQ(rows.GetPosition(), 3);
    EXPECT_TRUE(heard.empty());

    QXCheckExecRSOperation(&rows, roInsert);
    rows.Field("Name").SetValue("f");
    // The export first ends the open insert by saving it, so f appears as the sixth row.
    QXBuildContentsString(&rows, {"Name"}, nullptr, true, ",", ";", contents = "");
    EXPECT_EQ(contents, "Name;a;b;c;d;e;f");
    EXPECT_EQ(rows.GetState(), Ord(rsBrowsing));
}

TEST_F(Records, ASnapshotBringsBackPositionStateAndValues) {
    TRows& rows = Open();
    rows.attributes = {raAutoEdit};
    rows.SetPosition(4);
    const auto browsing = rows.CaptureState();
    rows.Field("Name").SetValue("edited");
    const auto editing = rows.CaptureState();

    rows.Close();
    // Restoring reopens the closed recordset on row 4, whose Name in the database is still d.
    rows.RestoreState(browsing);
    EXPECT_EQ(rows.Field("Name").GetValue(), "d");
    rows.SetPosition(1);
    rows.RestoreState(editing);
    EXPECT_EQ(rows.Field("Name").GetValue(), "edited");
    QXCheckExecRSOperation(&rows, roApplyChanges);
    EXPECT_EQ(database.executed, Log{"UPDATE T SET Name = 'edited' WHERE Id = 4"});

    QXCheckExecRSOperation(&rows, roInsert);
    // An insert is pending here, and a restore may not turn it into an edit.
    EXPECT_EQ(ThrownMessage([&] { rows.RestoreState(editing); }),
              "Invalid State transition, Ord(OldState): 2, Ord(NewState): 3");
}

}  // namespace
}  // namespace qx::test
