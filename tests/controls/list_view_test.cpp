/*
 * Drives a TQXListView2 on a form through its setters and through simulated mouse clicks, and
 * compares the outcome with the native window styles, the cell texts and the check states. The
 * fixture creates the form and an empty list, Fill adds three columns and three rows, and ShowForm
 * brings up the window where a test needs one. Event handlers append short texts to a shared log,
 * which the click test searches after Settle.
 */
#include "controls/list_view.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class ListView : public testing::Test {
protected:
    ListView() {
        form->SetBounds(80, 80, 360, 240);
        list = &Put<TQXListView2>(*form, TRect{10, 10, 340, 200});
    }

    // The rows differ on purpose: the second carries the fixture's address as its item data, and
    // the third has one text for three columns, which leaves empty cells to read.
    void Fill() {
        list->CreateColumns({{"Name", 120, haLeft}, {"Size", 80, haRight}, {"Kind", 100, haCenter}});
        list->AddRow({"pear", "12", "fruit"});
        list->AddRow({"Apple", "7", "fruit"}, -1, this);
        list->AddRow({"carrot"});
    }

    Owned<TForm> form = New<TForm>(nullptr);
    TQXListView2* list = nullptr;
    Log log;
};

TEST_F(ListView, StylesWaitForTheWindow) {
    list->SetRowSelect(true);
    list->SetCheckBoxes(true);
    list->SetSingleSelect(false);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->HandleAllocated());
    ShowForm(*form);
    // The setters ran before a window existed, so these bits prove that stored settings are
    // applied at creation. LVS_EX_LABELTIP is expected although no setter here asks for it.
    EXPECT_EQ(list->GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_LABELTIP),
              LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_LABELTIP);
    // Equality with LVS_REPORT alone also proves that LVS_SINGLESEL is off, since a set bit would
    // survive the mask.
    EXPECT_EQ(list->GetWindowStyle() & (LVS_TYPEMASK | LVS_SINGLESEL), LVS_REPORT);
    list->SetViewStyle(vsList);
    EXPECT_EQ(list->GetWindowStyle() & LVS_TYPEMASK, LVS_LIST);
}

TEST_F(ListView, TransparencyLeavesRowSelectionAlone) {
    ShowForm(*form);
    list->SetRowSelect(true);
    list->SetTransparent(true);
    list->SetTransparent(false);
    EXPECT_TRUE(list->GetRowSelect());
    EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    list->SetRowSelect(false);
    list->SetTransparent(true);
    EXPECT_FALSE(list->GetRowSelect());
    EXPECT_TRUE(list->GetTransparent());
    EXPECT_FALSE(list->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
}

TEST_F(ListView, RowsKeepTheirTextsAndSort) {
    Fill();
    EXPECT_EQ(list->AddRow({}), -1);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), "12");
    EXPECT_EQ(list->GetItemText(2, 0), "carrot");
    EXPECT_EQ(list->GetItemText(2, 1), "");
    EXPECT_EQ(list->GetItem(1, 0, LVIF_PARAM).lParam, reinterpret_cast<std::intptr_t>(this));
    list->SetItemText(2, 2, std::string(3000, 'v'));
    // 3000 characters go in and 2047 come back, so a longer cell text is not returned whole.
    EXPECT_EQ(list->GetItemText(2, 2).size(), 2047U);
    list->SortItemsByText(0);
    EXPECT_EQ(list->GetItemText(0, 0), "Apple");
    EXPECT_EQ(list->GetItemText(1, 0), "carrot");
    EXPECT_EQ(list->GetItemText(2, 0), "pear");
}

TEST_F(ListView, CheckBoxesTickAndUntick) {
    Fill();
    EXPECT_TRUE(list->GetItemChecked(0));  // A row without a box counts as ticked.
    list->SetCheckBoxes(true);
    list->SetItemChecked(0, false);
    EXPECT_FALSE(list->GetItemChecked(0));
    list->SetItemChecked(0, true);
    EXPECT_TRUE(list->GetItemChecked(0));
    list->SetItemChecked(1, false);
    ShowForm(*form);
    Screenshot("list-view-check-boxes", form.get());
}

TEST_F(ListView, ClicksReachTheEvents) {
    list->SetColumnHeaderClick(true);
    list->SetRowSelect(true);
    Fill();
    list->OnItemClick = [&](TQXListView2&, NMITEMACTIVATE& click) {
        log.push_back("click " + std::to_string(click.iItem));
        return 0;
    };
    list->OnItemDblClick = [&](TQXListView2&, NMITEMACTIVATE& click) {
        log.push_back("double " + std::to_string(click.iItem));
        return 0;
    };
    list->OnColumnClick = [&](TQXListView2&, int column) { log.push_back("column " + std::to_string(column)); };
    list->OnItemPreDraw = [&](TQXListView2&, NMLVCUSTOMDRAW& draw) {
        if (draw.dwItemSpec == 0) draw.clrText = clRed;
        return CDRF_DODEFAULT;
    };
    ShowForm(*form);
    const TRect second = list->ItemRect(1);
    Click(*list, TPoint{second.Left + 30, second.Top + second.Height() / 2});
    DoubleClick(*list, TPoint{second.Left + 30, second.Top + second.Height() / 2});
    Settle();
    Screenshot("list-view-selected", form.get());
    const LVHITTESTINFO hit = list->HitTestInfo({second.Left + 30, second.Top + 2});
    EXPECT_EQ(hit.iItem, 1);
    EXPECT_NE(std::ranges::find(log, "click 1"), log.end());
    EXPECT_NE(std::ranges::find(log, "double 1"), log.end());
    // Row 0 starts one row height above the second, and four pixels more reach the header. With
    // widths of 120 and 80, x = 150 falls into column 1.
    Click(*list, TPoint{150, second.Top - second.Height() - 4});
    Settle();
    EXPECT_NE(std::ranges::find(log, "column 1"), log.end()) << testing::PrintToString(log);
    const auto shot = Grab(*list);
    int reddish = 0;
    for (int y = 0; y < list->GetHeight(); ++y) {
        for (int x = 0; x < list->GetWidth(); ++x) {
            const TColor pixel = shot->GetCanvas().GetPixel(x, y);
            // TColor holds red in its low byte, then green, then blue. A pixel counts if red is
            // above 0xC0 and both others are below 0x80.
            reddish += (pixel & 0xFF) > 0xC0 && (pixel >> 8 & 0xFF) < 0x80 && (pixel >> 16 & 0xFF) < 0x80;
        }
    }
    EXPECT_GT(reddish, 20);  // The first row's texts.
}

}  // namespace
}  // namespace qx::test
