// The controls over the DAO dataset and a real database file: the grid's sorting by title and by the menus of the
// indexes, and the edit while the data set waits for a key.

#include <gmock/gmock.h>

#include "comdataset/sorting.h"
#include "dao/dao_dataset.h"
#include "dbcontrols/data_grid.h"
#include "dbcontrols/db_edit.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// Waits for a key, as a descendant may.
class TKeyedDaoDataset : public TQXDaoDataset {
    QX_CLASS(TKeyedDaoDataset, TQXDaoDataset);

public:
    // Only switches the state, with no key buffer behind it, which is enough for the controls to
    // react. Cancel leaves the state again.
    void SetKey() { SetState(dsSetKey); }
};

// Connects a grid, its popup menu and a sort menu to a dataset over a new database file with 30
// rows. The dataset stays closed, so that a test can choose between a table and a query first.
struct DaoGrid : testing::Test {
    DaoGrid() {
        CloseAllDAOComponents(dlDAO35);
        engine->Open();
        engine->CreateDatabase(path, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
        database->SetDAOWorkspace(workspace.get());
        database->SetDatabaseFile(path);
        database->Open();
        database->Execute("CREATE TABLE T (Id LONG PRIMARY KEY, Name TEXT(20), City TEXT(20), Note TEXT(20))", 0);
        database->Execute("CREATE INDEX ByCityName ON T (City, Name DESC)", 0);
        // The %0:d takes the first argument again, and the last %d goes on with the second: 5
        // gives the row 5, 'Name 5', 'City 2'. Each of the three cities gets ten rows, and Note
        // stays Null.
        for (int i = 1; i <= 30; ++i) {
            database->Execute(Format("INSERT INTO T (Id, Name, City) VALUES (%d, 'Name %0:d', 'City %d')", i, i % 3),
                              0);
        }
        rows->SetDAODatabase(database.get());
        source->SetDataSet(rows);
        form->SetBounds(100, 100, 420, 300);
        grid.SetAlign(alClient);
        grid.SetDataSource(source);
        grid.SetPopupMenu(popup);
        grid.SetSortMenu(&sortMenu);
    }
    ~DaoGrid() override { CloseAllDAOComponents(dlDAO35); }

    // Reads up to that many names from the start, fewer if the rows run out, and goes back to the
    // first record. The position a test had before is lost.
    std::string FirstNames(int count) {
        std::vector<std::string> names;
        rows->First();
        for (int i = 0; i < count && !rows->GetEOF(); ++i, rows->Next())
            names.push_back(rows->FieldByName("Name").GetAsString());
        rows->First();
        return Join(names, ",");
    }

    TempFolder folder;
    std::string path = folder / "test.mdb";
    Owned<TQXDaoEngine> engine = New<TQXDaoEngine>(nullptr);
    Owned<TQXDaoWorkspace> workspace = New<TQXDaoWorkspace>(nullptr);
    Owned<TQXDaoDataBase> database = New<TQXDaoDataBase>(nullptr);
    Owned<TKeyedDaoDataset> rows = New<TKeyedDaoDataset>(nullptr);
    Owned<TDataSource> source = New<TDataSource>(nullptr);
    Owned<TForm> form = New<TForm>(nullptr);
    Owned<TPopupMenu> popup = New<TPopupMenu>(form.get());
    // Releasing the pointer leaves the item to the form, which owns it. The form therefore has to
    // be declared above the menus and the grid.
    TMenuItem& sortMenu = *New<TMenuItem>(form.get()).release();
    TQXDBDataGrid& grid = Put<TQXDBDataGrid>(*form);
};

TEST_F(DaoGrid, ATitleClickOnAQuerySortsByThatFieldInBrackets) {
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T;");
    rows->Open();
    ShowForm(*form);
    Settle();
    // Row 0 holds the titles. Column 0 is the indicator and column 1 is Id, so column 2 is Name.
    const TRect title = grid.CellRect(2, 0);
    Click(grid, TPoint{(title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2});
    ASSERT_TRUE(WaitFor([&] { return rows->IDEGetSQLOrderBy() == "[Name]"; }));
    EXPECT_TRUE(rows->GetActive());
    // The names sort as text, so 10 and 11 come before 2.
    EXPECT_EQ(FirstNames(3), "Name 1,Name 10,Name 11");
    EXPECT_TRUE(QXIsSortField(&rows->FieldByName("Name")));
    EXPECT_TRUE(QXIsKeyField(&rows->FieldByName("Id")));
    Screenshot("dao-grid-sorted", &grid);
}

TEST_F(DaoGrid, TheIndexMenusSortATableAndAQueryAlike) {
    // An item that is in the popup menu beforehand, to show that setting up the index menus
    // replaces the contents instead of adding to them.
    auto& other = *New<TMenuItem>(form.get()).release();
    other.SetCaption("Other");
    popup->GetItems().Add(other);
    rows->SetTableName("T");
    rows->Open();
    grid.SetupIndexMenus();
    std::vector<std::string> captions;
    for (const TMenuItem* item : popup->GetItems().GetItems()) captions.push_back(item->GetCaption());
    EXPECT_THAT(captions, testing::Contains("City;Name"));
    EXPECT_THAT(captions, testing::Not(testing::Contains("Other")));
    ASSERT_EQ(sortMenu.GetCount(), popup->GetItems().GetCount());

    // The iterator is used again after the switch to a query, which works because the menus are
    // not rebuilt in between.
    const auto byCity = std::ranges::find_if(popup->GetItems().GetItems(),
                                             [](const TMenuItem* item) { return item->GetCaption() == "City;Name"; });
    (*byCity)->Click();
    EXPECT_EQ(rows->GetIndex(), "ByCityName");
    EXPECT_TRUE((*byCity)->GetChecked());
    EXPECT_EQ(FirstNames(1), "Name 9");  // City 0, by name downwards as the index sorts it.

    rows->Close();
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T;");
    rows->Open();
    (*byCity)->Click();
    // The descending sign of the index is not carried over. City 0 holds the multiples of 3:
    // downwards as text they start with 9, upwards with 12, ahead of 3 and 30.
    EXPECT_EQ(rows->IDEGetSQLOrderBy(), "[City],[Name]");
    EXPECT_TRUE(rows->GetActive());
    EXPECT_EQ(FirstNames(1), "Name 12");  // City 0, by name as the query sorts it.
}

// A sign inside a field's name is part of the name: only a leading one gives the direction.
TEST_F(DaoGrid, TheIndexMenusKeepSignsInsideFieldNames) {
    database->Execute("CREATE TABLE U ([E-Mail] TEXT(40), [A+B] TEXT(20), Name TEXT(20))", 0);
    database->Execute("CREATE INDEX ByMail ON U ([E-Mail])", 0);
    database->Execute("CREATE INDEX BySumDown ON U ([A+B] DESC, Name)", 0);
    for (int i = 1; i <= 3; ++i)
        database->Execute(Format("INSERT INTO U VALUES ('%d@example.org', '%d', 'Name %d')", 4 - i, i, i), 0);
    rows->SetTableName("U");
    rows->Open();
    grid.SetupIndexMenus();
    std::vector<std::string> captions;
    for (const TMenuItem* item : sortMenu.GetItems()) captions.push_back(item->GetCaption());
    EXPECT_THAT(captions, testing::UnorderedElementsAre("E-Mail", "A+B;Name"));
    for (const auto& [caption, index, first] :
         {std::tuple{"E-Mail", "ByMail", "Name 3"}, std::tuple{"A+B;Name", "BySumDown", "Name 3"}}) {
        SCOPED_TRACE(caption);
        // Clears the index left by the previous round, so that the check below can only pass
        // through this click.
        rows->SetIndex("");
        const auto item = std::ranges::find_if(sortMenu.GetItems(),
                                               [&](const TMenuItem* entry) { return entry->GetCaption() == caption; });
        ASSERT_NE(item, sortMenu.GetItems().end());
        (*item)->Click();
        EXPECT_EQ(rows->GetIndex(), index);
        EXPECT_EQ(FirstNames(1), first);
    }
}

TEST_F(DaoGrid, WaitingForAKeyAnEditOfAFieldThatNoIndexCoversIsDisabled) {
    // The colours are global to the program, so the test puts the defaults back at its end. Two
    // distinct colours show which state an edit is painted for.
    QXDBCtrlColors[dsSetKey] = clYellow;
    QXDBCtrlColors[dsBrowse] = clLime;
    auto& note = Put<TQXDBEdit>(*form, TRect{10, 10, 100, 30});
    auto& id = Put<TQXDBEdit>(*form, TRect{10, 40, 100, 60});
    rows->SetTableName("T");
    // The attribute is added to those already set. Under it only fields covered by an index can be
    // searched: Id has the primary key, and Note has none.
    rows->SetAttributes(rows->GetAttributes() | TQXDatasetAttributes{daRestrictFilterToIndexedFields});
    rows->Open();
    for (auto [edit, field] : {std::pair{&note, "Note"}, std::pair{&id, "Id"}}) {
        edit->SetDataSource(source);
        edit->SetDataField(field);
    }
    rows->SetKey();
    EXPECT_FALSE(note.GetEnabled());
    // The disabled edit keeps the colour of browsing, while the one that can take a key changes to
    // the colour of that state and shows no value of the current record.
    EXPECT_EQ(note.GetColor(), clLime);
    EXPECT_TRUE(id.GetEnabled());
    EXPECT_EQ(id.GetColor(), clYellow);
    EXPECT_TRUE(id.GetText().empty());
    rows->Cancel();
    EXPECT_TRUE(note.GetEnabled());
    EXPECT_EQ(note.GetColor(), clLime);
    QXDBCtrlColors = DefaultQXDBCtrlColors;
}

}  // namespace
}  // namespace qx::test
