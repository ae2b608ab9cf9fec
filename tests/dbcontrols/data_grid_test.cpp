/*
 * Drives a data grid with simulated keys, clicks, drags and wheel turns, and compares what it
 * paints with the query and the table behind it. The fixture shows the grid over 200 generated
 * rows, and its draw handler records the painted names in a map that PaintedNames refreshes and
 * reads. ShowsIndicator and InkIn work on pixels grabbed from the screen instead, for things that
 * no property reports. Tests wait with WaitFor or Settle between an input and the check that
 * depends on it.
 */
#include "dbcontrols/data_grid.h"

#include <map>

#include "platform/data/typed_fields.h"
#include "platform/gui/graphics/graphic.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

// Grid columns count from the indicator column at 0, while the Columns collection starts at 0 with
// the first data column. Hence the Name column is cell column 2 but GetItem(1).
constexpr int kIdColumn = 1;
constexpr int kNameColumn = 2;

class DataGrid : public testing::Test {
protected:
    explicit DataGrid(int count = 200) : table(count) {
        grid.SetAlign(alClient);
        grid.SetDataSource(table.source);
        // The key is the top edge of the cell, so the map yields the names from top to bottom, and
        // a row painted twice keeps only its latest text. The handler still calls the default
        // drawing, because other tests look at the pixels.
        grid.OnDrawColumnCell = [this](TObject&, const TRect& rect, int, TColumn& column, TGridDrawState state) {
            if (column.GetFieldName() == "Name") painted[rect.Top] = column.GetField()->GetDisplayText();
            grid.DefaultDrawColumnCell(rect, column, state);
        };
        ShowForm(*table.form);
        Settle();
    }

    /// The names that the grid paints now, from the top.
    std::vector<std::string> PaintedNames() {
        // Names from an earlier scroll position may sit at other tops and would otherwise mix with
        // the new ones.
        painted.clear();
        grid.Repaint();
        Settle();
        std::vector<std::string> names;
        for (const auto& [top, name] : painted) names.push_back(name);
        return names;
    }

    /// The names of the records from the one with that Id on, as many as the grid shows.
    std::vector<std::string> NamesFrom(int id, std::size_t count) const {
        // Computed from the numbering alone, without a look at the table: id 3 and count 2 give
        // "Name 3" and "Name 4". It fits only while the rows are in Id order and unchanged.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) names.push_back("Name " + std::to_string(id + static_cast<int>(i)));
        return names;
    }

    // The row is a grid row, where 0 is the title, so the data row with index 2 is row 3 here. The
    // point is in client coordinates.
    TPoint CellCentre(int col, int row) const {
        const TRect rect = grid.CellRect(col, row);
        return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    }

    /// Whether the indicator cell of a data row shows that image, and no other.
    bool ShowsIndicator(int dataRow, int image) {
        Settle();
        const auto shot = Grab(grid);
        // CellRect counts from the client area, but the picture starts at the outer corner of the
        // control. The difference between the two origins is the border, and the cell is moved by
        // it.
        const TPoint origin =
            grid.ClientToScreen({0, 0}) - grid.GetParent()->ClientToScreen(grid.GetBoundsRect().TopLeft());
        const TRect cell = grid.CellRect(0, dataRow + 1).Moved(origin.X, origin.Y);
        // Tries the bitmap at each offset within the cell, so the exact placement of the image
        // doesn't matter. Only black against not black is compared, which leaves the background
        // colour out of it.
        const auto matches = [&](int index) {
            // The position in this list is the image number that the tests pass: 0 arrow, 1 edit,
            // 2 insert, 3 dot, 4 arrow with dot. It has to follow the order of the grid's image
            // list and cover all of its entries.
            static const char* const names[] = {"DAOARROW", "DAOEDIT", "DAOINSERT", "DAOMULTIDOT", "DAOMULTIARROW"};
            const auto bitmap = New<TBitmap>();
            bitmap->LoadFromResourceName(names[index]);
            const TBitmap& wanted = *bitmap;
            for (int top = cell.Top; top + wanted.GetHeight() <= cell.Bottom + 1; ++top) {
                for (int left = cell.Left; left + wanted.GetWidth() <= cell.Right + 1; ++left) {
                    bool all = true;
                    for (int y = 0; y < wanted.GetHeight() && all; ++y) {
                        for (int x = 0; x < wanted.GetWidth() && all; ++x) {
                            const bool black = wanted.GetCanvas().GetPixel(x, y) == clBlack;
                            all = black == (shot->GetCanvas().GetPixel(left + x, top + y) == clBlack);
                        }
                    }
                    if (all) return true;
                }
            }
            return false;
        };
        // A match of any other image fails the check, so a cell that shows two images at once
        // doesn't pass.
        for (int other = 0; other < grid.GetIndicatorImages().GetCount(); ++other) {
            if (other != image && matches(other)) return false;
        }
        return matches(image);
    }

    // Has to be declared before the grid, whose initializer already uses the form in it.
    EngineTable table;
    TQXDBDataGrid& grid = Put<TQXDBDataGrid>(*table.form);
    std::map<int, std::string> painted;
};

TEST_F(DataGrid, EachRowShowsItsOwnValuesAfterPagingWheelAndThumb) {
    const std::vector<std::string> first = PaintedNames();
    ASSERT_GE(first.size(), 10U);
    EXPECT_EQ(first, NamesFrom(1, first.size()));
    // One buffered record for each visible row is what lets the active record index serve as an
    // index into the painted names below.
    EXPECT_EQ(grid.GetDataLink().GetBufferCount(), grid.GetVisibleRowCount());

    PressKey(VK_NEXT);
    PressKey(VK_NEXT);
    Settle();
    std::vector<std::string> shown = PaintedNames();
    // Skips the five characters of "Name ", so "Name 37" gives 37. The remaining rows must then
    // count on from there without gaps or repeats.
    const int top = std::stoi(shown.front().substr(5));
    EXPECT_GT(top, 1);
    EXPECT_EQ(shown, NamesFrom(top, shown.size()));
    const std::string current = table.rows->FieldByName("Name").GetAsString();
    EXPECT_EQ(shown.at(static_cast<std::size_t>(grid.GetDataLink().GetActiveRecord())), current);

    const int before = table.rows->GetRecNo();
    TurnWheel(grid, 3);
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetRecNo() >= before + 3; }));

    // The thumb, back at the top of the bar right of the client area, dragged down.
    PressKey(VK_HOME, {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetRecNo() == 1; }));
    Drag(grid, {grid.GetClientWidth() + 6, 22}, {0, 120});
    // Ctrl+Home has just brought the record number to 1, so a number above 20 can only come from
    // the drag.
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetRecNo() > 20; }));
    shown = PaintedNames();
    const int thumbTop = std::stoi(shown.front().substr(5));
    EXPECT_EQ(shown, NamesFrom(thumbTop, shown.size()));

    PressKey(VK_END, {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetEOF(); }));
    shown = PaintedNames();
    EXPECT_EQ(shown.back(), "Name 200");
    // With 15 rows shown the first must be 201 - 15 = 186, so that the last is 200.
    EXPECT_EQ(shown, NamesFrom(201 - static_cast<int>(shown.size()), shown.size()));
    Screenshot("grid-end", &grid);
}

/// The dark pixels of a part of the control as the screen shows it, in the screen's own pixels, cut to the box around
/// them: the shape of the text in that part.
std::vector<std::string> InkIn(const TControl& control, const TRect& part) {
    const auto shot = Grab(control);
    // The picture can have more pixels than the control has units. At a factor of 2, a control 500
    // wide gives a picture 1000 wide, and an edge at 30 is looked up at 60.
    const double scale = static_cast<double>(shot->GetWidth()) / control.GetWidth();
    const TPoint origin =
        control.ClientToScreen({0, 0}) - control.GetParent()->ClientToScreen(control.GetBoundsRect().TopLeft());
    const TRect area{static_cast<int>((part.Left + origin.X) * scale), static_cast<int>((part.Top + origin.Y) * scale),
                     static_cast<int>((part.Right + origin.X) * scale),
                     static_cast<int>((part.Bottom + origin.Y) * scale)};
    std::vector<std::string> rows;
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x) {
            const TColor color = shot->GetCanvas().GetPixel(x, y);
            // A pixel is ink when its three channels add up to less than 288, an average below
            // 0x60. A grey of 0x50 gives 240 and counts, one of 0x70 gives 336 and doesn't.
            row += (color & 0xFF) + (color >> 8 & 0xFF) + (color >> 16 & 0xFF) < 3 * 0x60 ? '#' : '.';
        }
        rows.push_back(row);
    }
    // Rows without ink go wherever they are, also between two inked ones. What remains has a '#'
    // in each row, so the searches below always find one.
    std::erase_if(rows, [](const std::string& row) { return row.find('#') == std::string::npos; });
    // Starts at the largest value so that the first row sets it. For "..#.." and ".#.#." the box
    // runs from 1 to 3 and leaves ".#." and "#.#".
    std::size_t first = std::string::npos;
    std::size_t last = 0;
    for (const std::string& row : rows) {
        first = std::min(first, row.find('#'));
        last = std::max(last, row.rfind('#'));
    }
    for (std::string& row : rows) row = row.substr(first, last + 1 - first);
    return rows;
}

// Runs at a scale factor of 2 too (dbcontrols/scaled), where a title drawn at another pixel ratio is blurred.
TEST_F(DataGrid, ATitleIsDrawnAsSharplyAsTheCells) {
    TColumn& column = grid.GetColumns().GetItem(kNameColumn - 1);
    // The caption repeats the text of the first data row, and the next line gives it the same
    // font, so both cells should hold the same shape.
    column.SetTitleCaption("Name 1");
    grid.GetTitleFont().Assign(&grid.GetFont());
    grid.Repaint();
    Settle();
    Screenshot("grid-title", &grid);
    const std::vector<std::string> title = InkIn(grid, grid.CellRect(kNameColumn, 0));
    const std::vector<std::string> cell = InkIn(grid, grid.CellRect(kNameColumn, 1));
    // These checks also protect the loops below, which index the title with the bounds of the
    // cell.
    ASSERT_FALSE(cell.empty());
    ASSERT_EQ(title.size(), cell.size());
    ASSERT_EQ(title[0].size(), cell[0].size());
    // The edges of the letters blend into backgrounds of other colours; their shapes are the same.
    int ink = 0;
    int differing = 0;
    for (std::size_t y = 0; y < cell.size(); ++y) {
        for (std::size_t x = 0; x < cell[y].size(); ++x) {
            ink += cell[y][x] == '#';
            differing += cell[y][x] != title[y][x];
        }
    }
    // Fewer than one pixel may differ for every eight of ink: with 160 of ink, 19 pass and 20
    // fail.
    EXPECT_LT(differing * 8, ink) << differing << " of " << ink;
}

TEST_F(DataGrid, TypingIntoARowChangesThatRowAlone) {
    Click(grid, CellCentre(kNameColumn, 3));
    ASSERT_TRUE(WaitFor([&] { return grid.GetDataLink().GetActiveRecord() == 2; }));
    Type("Changed");
    ASSERT_TRUE(WaitFor([&] { return grid.GetInplaceEditor().GetText() == "Changed"; }));
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    std::vector<std::string> shown = PaintedNames();
    EXPECT_EQ(shown, NamesFrom(1, shown.size()));  // Until the editor hands it over.
    EXPECT_TRUE(ShowsIndicator(2, 1));
    Screenshot("grid-editing", &grid);

    // Moving to another row posts the edited record, which brings the dataset back to browsing.
    PressKey(VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsBrowse; }));
    // All 200 stored names are compared, so a write that landed in a neighbouring record would
    // show as well.
    std::vector<std::string> expected = NamesFrom(1, 200);
    expected[2] = "Changed";
    EXPECT_EQ(table.StoredNames(), expected);
    shown = PaintedNames();
    EXPECT_EQ(shown[2], "Changed");
    EXPECT_EQ(shown[3], "Name 4");
    EXPECT_TRUE(ShowsIndicator(3, 0));
}

TEST_F(DataGrid, InsertsAndDeletesRecords) {
    Click(grid, CellCentre(kIdColumn, 2));
    ASSERT_TRUE(WaitFor([&] { return grid.GetDataLink().GetActiveRecord() == 1; }));
    PressKey(VK_INSERT);
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsInsert; }));
    EXPECT_TRUE(ShowsIndicator(1, 2));
    Type("500");
    PressKey(VK_TAB);
    Type("Inserted");
    PressKey(VK_UP);
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsBrowse; }));
    std::vector<std::string> stored = table.StoredNames();
    ASSERT_EQ(stored.size(), 201U);
    // StoredNames sorts by Id, and 500 lies above the 1 to 200 already present, so the new record
    // comes last.
    EXPECT_EQ(stored.back(), "Inserted");

    // Delete the row with Name 2.
    ASSERT_TRUE(table.rows->Locate("Name", "Name 2"));
    Settle();
    // Has to be in place before the key press that brings up the question, and stays alive to the
    // end of the test.
    const WhenBlocked confirm([] {
        EXPECT_EQ(MessageBoxText(), "Delete record?");
        ClickDialogButton("OK");
    });
    PressKey(VK_DELETE, {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return table.StoredNames().size() == 200; }));
    stored = table.StoredNames();
    EXPECT_EQ(std::ranges::count(stored, "Name 2"), 0);
    EXPECT_EQ(std::ranges::count(stored, "Inserted"), 1);
}

TEST_F(DataGrid, ATitleClickSortsTheQueryAndMarksTheColumn) {
    const int blackBefore = CountPixels(grid, clBlack);
    Click(grid, CellCentre(kNameColumn, 0));
    ASSERT_TRUE(WaitFor([&] { return table.rows->IDEGetSQLOrderBy() == "[Name]"; }));
    EXPECT_EQ(grid.GetGridState(), gsNormal);
    const std::vector<std::string> shown = PaintedNames();
    // The names sort as text, so "Name 10" and "Name 100" come before "Name 2".
    EXPECT_EQ(shown.at(0), "Name 1");
    EXPECT_EQ(shown.at(1), "Name 10");
    EXPECT_EQ(shown.at(2), "Name 100");
    EXPECT_GT(CountPixels(grid, clBlack), blackBefore + 10);  // The sort image behind the caption.
    Screenshot("grid-sorted", &grid);

    // A second click sorts by it again, in the same direction.
    Click(grid, CellCentre(kNameColumn, 0));
    // Nothing is expected to change, so there is no condition to wait for.
    Settle();
    EXPECT_EQ(table.rows->IDEGetSQLOrderBy(), "[Name]");
}

TEST_F(DataGrid, AnIndexMenuItemSortsAQueryByEachOfItsFields) {
    auto& item = *New<TMenuItem>(table.form.get()).release();
    // The ampersand only marks the shortcut letter and must not reach the query. The semicolon
    // separates the fields, each of which gets its own brackets.
    item.SetCaption("&City;Name");
    grid.ChangeSortOrder(item);
    EXPECT_EQ(table.rows->IDEGetSQLOrderBy(), "[City],[Name]");
    table.rows->First();
    // City 0 holds the multiples of 7. Compared as text, 105 comes first among them, before 112
    // and 14.
    EXPECT_EQ(table.rows->FieldByName("Name").GetAsString(), "Name 105");  // The first of "City 0".

    // A column without a data field leaves the order alone.
    TColumn& none = grid.GetColumns().Add();
    none.SetFieldName("Missing");
    grid.SortByColumn(&none);
    grid.SortByColumn(nullptr);
    EXPECT_EQ(table.rows->IDEGetSQLOrderBy(), "[City],[Name]");
}

TEST_F(DataGrid, ATitleClickOnACalculatedColumnLeavesTheOrderAlone) {
    table.rows->Close();
    table.rows->GetFieldDefs().Update();
    // Field objects for the table's own columns come first, so that Twice joins them and the
    // handler below finds Id.
    table.rows->CreateFields();
    auto& twice = *New<TIntegerField>(table.rows.get()).release();
    twice.SetFieldName("Twice");
    twice.SetFieldKind(fkCalculated);
    twice.SetDataSet(table.rows.get());
    table.rows->OnCalcFields = [&](TDataSet& rows) { twice.SetAsInteger(rows.FieldByName("Id").GetAsInteger() * 2); };
    table.rows->Open();
    Settle();
    const int last = grid.GetColumns().GetCount();
    ASSERT_EQ(grid.GetColumns().GetItem(last - 1).GetFieldName(), "Twice");
    grid.SetSelectedIndex(last - 1);  // Scrolls it into view.
    Settle();
    // Turns the column index into a position on the screen by taking off the columns scrolled away
    // and adding the fixed ones. With 7 columns, a left column of 3 and one fixed column, that is
    // 6 - 3 + 1 = 4.
    Click(grid, CellCentre(last - 1 - grid.GetLeftCol() + grid.FixedCols(), 0));
    Settle();
    // Twice exists only in the dataset, so a query ordered by it could not run against T.
    EXPECT_TRUE(table.rows->IDEGetSQLOrderBy().empty());
    EXPECT_TRUE(table.rows->GetActive());
    EXPECT_EQ(table.rows->FieldByName("Twice").GetAsInteger(), 2);
}

TEST_F(DataGrid, DraggingATitleEdgeResizesTheColumn) {
    TColumn& name = grid.GetColumns().GetItem(kNameColumn - 1);
    const int width = name.GetWidth();
    const TRect title = grid.CellRect(kNameColumn, 0);
    Drag(grid, {title.Right, (title.Top + title.Bottom) / 2}, {40, 0});
    ASSERT_TRUE(WaitFor([&] { return name.GetWidth() == width + 40; }));
    EXPECT_EQ(grid.GetGridState(), gsNormal);
    EXPECT_TRUE(table.rows->IDEGetSQLOrderBy().empty());  // Sizing is no click on the title.
}

TEST_F(DataGrid, CtrlClicksSelectRows) {
    grid.SetOptions(grid.GetOptions() | TDBGridOptions{dgMultiSelect});
    Click(grid, CellCentre(kIdColumn, 2), mbLeft, {ssCtrl});
    Click(grid, CellCentre(kIdColumn, 4), mbLeft, {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return grid.GetSelectedRows().GetCount() == 2; }));
    // Row 1 is selected but no longer current and shows the dot. Row 3 is both, and falls back to
    // the plain arrow once the second click deselects it.
    EXPECT_TRUE(ShowsIndicator(1, 3));
    EXPECT_TRUE(ShowsIndicator(3, 4));
    Click(grid, CellCentre(kIdColumn, 4), mbLeft, {ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return grid.GetSelectedRows().GetCount() == 1; }));
    EXPECT_TRUE(ShowsIndicator(3, 0));
}

}  // namespace
}  // namespace qx::test
