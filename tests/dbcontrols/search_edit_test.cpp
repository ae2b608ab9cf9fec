/*
 * Drives a search edit over an engine-backed table on a shown form, with simulated mouse and keys,
 * and judges it by the record the table ends on. Search text arrives in three ways: typed keys
 * that search after a pause, SetTextWithoutSearch followed by an explicit call, and keys passed on
 * by a grid. The fixture shares one table, one edit and a count of scrolls among the steps of a
 * test. Message boxes are diverted into a log, so a test can check both what was said and that
 * nothing was.
 */
#include "dbcontrols/search_edit.h"

#include "comdataset/db_error.h"
#include "dbcontrols/data_grid.h"
#include "foundation/errors/hooks.h"
#include "platform/rtl/prop_info.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

Log shownMessages;

// Answers IDOK at once, so a search that reports a miss doesn't stop the test in a dialog.
int RecordMessage(const std::string& text, TSeverityLevel, LongWord) {
    shownMessages.push_back(text);
    return IDOK;
}

class SearchEdit : public testing::Test {
protected:
    SearchEdit() : table(40) {
        shownMessages.clear();
        edit.SetDataSource(table.source);
        table.rows->AfterScroll = [this](TDataSet&) { ++scrolls; };
        ShowForm(*table.form);
        Settle();
    }
    // The body runs before the members are destroyed, so the previous message function is back
    // before the form goes.
    ~SearchEdit() override { QXMessageBox = kept; }

    EngineTable table;
    // A reference to a control placed on the form of `table`, so `table` must be declared first.
    TQXDBSearchEdit& edit = Put<TQXDBSearchEdit>(*table.form, TRect{10, 10, 200, 34});
    int scrolls = 0;
    // Saves the old function and installs the recorder in one step. Member initializers run before
    // the constructor's body, so messages are caught from SetDataSource on.
    decltype(QXMessageBox) kept = std::exchange(QXMessageBox, RecordMessage);
};

TEST_F(SearchEdit, APauseAfterTypingMovesOnceToTheFirstValueFromTheText) {
    edit.SetSearchField("Id");
    table.rows->Delete();  // Id 1 goes, so that "1" would find another record than "12".
    // Counting starts after the deletion, so that only moves made by the search are counted.
    scrolls = 0;
    Click(edit);
    Type("12");
    Idle(150);
    EXPECT_EQ(scrolls, 0);
    ASSERT_TRUE(WaitFor([&] { return scrolls > 0; }));
    // Time for a second search to show itself, such as one for each typed character.
    Idle(500);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(table.rows->FieldByName("Id").GetAsInteger(), 12);
    EXPECT_TRUE(shownMessages.empty());

    edit.SetTextWithoutSearch("abc");  // Letters on a number: no search, and no message.
    // Setting the text this way starts no search, so the timer is started by hand. Nothing should
    // happen, so there is no event to wait for and the test idles instead.
    edit.StartSearchTimer();
    Idle(600);
    EXPECT_EQ(table.rows->FieldByName("Id").GetAsInteger(), 12);
    EXPECT_TRUE(shownMessages.empty());
}

// Where the text stands: the dark pixels of each half of the edit, inside its frame.
std::pair<int, int> TextHalves(const TControl& edit) {
    // The edit is 190 wide, so the halves run from 4 to 95 and from 95 to 186.
    const int middle = edit.GetWidth() / 2;
    const int bottom = edit.GetHeight() - 4;
    return {CountPixels(edit, clBlack, TRect{4, 4, middle, bottom}),
            CountPixels(edit, clBlack, TRect{middle, 4, edit.GetWidth() - 4, bottom})};
}

TEST_F(SearchEdit, ReadsFromRightToLeftByItsOwnModeOrItsParents) {
    edit.SetTextWithoutSearch("WWW");
    // Settles first, so that the pixels counted belong to the latest mode. The other half must be
    // empty, so text across the middle satisfies neither check.
    const auto standsLeft = [&] {
        Settle();
        const auto [left, right] = TextHalves(edit);
        return left > 0 && right == 0;
    };
    const auto standsRight = [&] {
        Settle();
        const auto [left, right] = TextHalves(edit);
        return left == 0 && right > 0;
    };
    EXPECT_TRUE(standsLeft());

    edit.SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(edit.GetParentBiDiMode());
    EXPECT_TRUE(standsRight());
    edit.SetBiDiMode(bdRightToLeftReadingOnly);  // The order of reading alone: the alignment stays.
    EXPECT_TRUE(standsLeft());

    // Following the parent again drops the edit's own mode at once and takes the form's, which is
    // still left to right here.
    edit.SetParentBiDiMode(true);
    EXPECT_EQ(edit.GetBiDiMode(), bdLeftToRight);
    table.form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(edit.GetBiDiMode(), bdRightToLeft);
    EXPECT_TRUE(standsRight());
    const PropInfo* mode = GetPropInfo(&edit, "BiDiMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->IsStored(edit));  // Taken from the form, so not written to form files.
    edit.SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_TRUE(mode->IsStored(edit));
    EXPECT_TRUE(standsLeft());
}

TEST_F(SearchEdit, APendingEditLandsInItsOwnRowBeforeTheSearchMoves) {
    table.rows->Edit();
    table.rows->FieldByName("City").SetAsString("Edited");
    edit.SetSearchField("Name");
    edit.SetTextWithoutSearch("Name 30");
    // Searches directly, without the timer. Row 30 must still show its own "City 2", which proves
    // that the edit begun on the first row was not carried along.
    edit.FindNearestEntry();
    EXPECT_EQ(table.rows->FieldByName("Name").GetAsString(), "Name 30");
    EXPECT_EQ(table.rows->FieldByName("City").GetAsString(), "City 2");
    ASSERT_TRUE(table.rows->Locate("Name", "Name 1"));
    EXPECT_EQ(table.rows->FieldByName("City").GetAsString(), "Edited");
}

TEST_F(SearchEdit, AMissTellsTheUserAndAMissingFieldThrows) {
    edit.SetSearchField("Name");
    edit.SetTextWithoutSearch("zz");
    EXPECT_FALSE(edit.FindNearestWithLocate("Name"));
    EXPECT_EQ(shownMessages, Log{"No Value found in Field 'Name' starting with: 'zz'."});
    edit.SetTextWithoutSearch("Name 3");
    EXPECT_TRUE(edit.FindNearestWithLocate("Name"));
    EXPECT_EQ(table.rows->FieldByName("Name").GetAsString(), "Name 3");

    // The error quotes the recordset's name, so it needs one.
    table.rows->SetName("Rows");
    edit.SetSearchField("Nothing");
    EXPECT_EQ(DBError([&] { edit.FindNearestEntry(); }),
              "FindNearestEntry: No Field with Name 'Nothing' in Recordset 'Rows'.");
}

TEST_F(SearchEdit, TheSortOrderGivesTheFieldWithoutBracketsDirectionOrSign) {
    // In "-[E-Mail];Name" the sign in front goes, the hyphen within the brackets stays, and the
    // semicolon ends the first field.
    const std::pair<const char*, const char*> cases[] = {
        {"[Name] DESC", "Name"},
        {"[City] ASC, [Name]", "City"},
        {"-[E-Mail];Name", "E-Mail"},
        {"+Amount", "Amount"},
        {"", ""},
    };
    for (const auto& [order, field] : cases) {
        // No search field is set yet, so the sort order alone decides.
        table.rows->IDESetSQLOrderBy(order);
        EXPECT_EQ(edit.ComputeFieldToSearchIn(), field) << order;
    }
    edit.SetSearchField("Id");
    EXPECT_EQ(edit.ComputeFieldToSearchIn(), "Id");
}

TEST_F(SearchEdit, AGridThatDoesNotEditFeedsItsKeys) {
    auto& grid = Put<TQXDBDataGrid>(*table.form, TRect{10, 50, 500, 300});
    grid.SetDataSource(table.source);
    // Without dgEditing, typed letters don't open a cell editor and are free for the search edit.
    grid.SetOptions(grid.GetOptions() - TDBGridOptions{dgEditing});
    grid.SetSearchStrEdit(&edit);
    edit.SetSearchField("Name");
    Click(grid);
    Type("Name 25");
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Name").GetAsString() == "Name 25"; }));
    EXPECT_EQ(edit.GetText(), "Name 25");
    // The focus is still on the grid: Backspace shortens the edit's text by one character and
    // Escape empties it.
    PressKey(VK_BACK);
    ASSERT_TRUE(WaitFor([&] { return edit.GetText() == "Name 2"; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return edit.GetText().empty(); }));
    Screenshot("search-grid", table.form.get());
}

}  // namespace
}  // namespace qx::test
