/*
 * Exercises a combo box and a list box that show a name from a list while they store its key in a
 * field of another table. The fixture creates the list L beside the table and opens it through a
 * data set and source of its own; Bind then ties a control to both sides. Control runs two ways:
 * picking, searching or moving in the list writes the Id found to Amount, and a change of record
 * or of Amount looks the key up to find the text. One test leaves Bind out and lets a lookup field
 * describe the list, and another needs no data, as it sends the settings through a form file.
 */
#include "dbcontrols/lookup_controls.h"

#include "platform/data/typed_fields.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/format.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// The table T holds the records that keep a key in Amount; the list L holds the people whose Id is that key.
class LookupControls : public testing::Test {
protected:
    LookupControls() : table(5) {
        table.database->Execute(
            "CREATE TABLE L (Id LONG, Name TEXT(20), City TEXT(20), Amount DOUBLE, Notes MEMO, Photo LONGBINARY)");
        // The position gives the key, from Jones 1 to Brown 4. Smith and smyth share "sm" in
        // different case, so a search has to ignore case and needs a third letter to tell them
        // apart.
        const char* const people[][2] = {{"Jones", "Leeds"}, {"Smith", "York"}, {"smyth", "Bath"}, {"Brown", "Hull"}};
        for (int i = 0; i < 4; ++i) {
            table.database->Execute(
                Format("INSERT INTO L (Id, Name, City) VALUES (%d, '%s', '%s')", i + 1, people[i][0], people[i][1]));
        }
        list->Database = table.database;
        // The order matters to the tests: a step down from Smith must reach smyth, and a row's
        // index must be its Id less one.
        list->SetSQLText("SELECT * FROM L ORDER BY Id");
        // The controls only read the list, so being read-only must not disable them.
        list->ReadOnly = true;
        list->Open();
        listSource->SetDataSet(list);
    }

    // Amount and Id are the two ends of the key, and Name is what the user sees. The form owns the
    // layout, so the tests call this with bounds inside it and mostly before the form is shown.
    template <class Control>
    Control& Bind(TRect bounds) {
        auto& control = Put<Control>(*table.form, bounds);
        control.SetDataSource(table.source);
        control.SetDataField("Amount");
        control.SetListSource(listSource);
        control.SetKeyField("Id");
        control.SetListField("Name");
        return control;
    }

    // The table comes first, since the constructor creates L in its database before it opens the
    // list.
    EngineTable table;
    Owned<TEngineRows> list = New<TEngineRows>(nullptr);
    Owned<TDataSource> listSource = New<TDataSource>(nullptr);
};

TEST_F(LookupControls, AComboStoresTheKeyOfWhatTheUserPicksFromItsList) {
    auto& combo = Bind<TQXDBLookupComboBox>({10, 10, 200, 31});
    table.rows->Edit();
    table.rows->FieldByName("Amount").SetAsInteger(99);
    table.rows->Post();
    ShowForm(*table.form);
    Settle();
    EXPECT_TRUE(combo.GetText().empty());  // 99 is no key of the list.
    Click(combo);
    ASSERT_TRUE(WaitFor([&] { return combo.GetListVisible(); }));
    Screenshot("combo-dropped", table.form.get());
    // Searching moves the record of the list to Smith, the first match; Return then closes the
    // list and the key 2 is found in Amount.
    Type("sm");
    ASSERT_TRUE(WaitFor([&] { return combo.GetDataList().GetSearchText() == "sm"; }));
    EXPECT_EQ(list->FieldByName("Name").GetAsString(), "Smith");
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !combo.GetListVisible(); }));
    EXPECT_EQ(table.rows->FieldByName("Amount").GetAsInteger(), 2);
    EXPECT_EQ(combo.GetText(), "Smith");
    EXPECT_TRUE(combo.GetEnabled());  // Although the list cannot be changed.

    PressKey(VK_DOWN);  // The next person of the list.
    ASSERT_TRUE(WaitFor([&] { return combo.GetText() == "smyth"; }));
    EXPECT_EQ(table.rows->FieldByName("Amount").GetAsInteger(), 3);
    table.rows->Post();
    table.rows->Last();
    // 7.5 lies between keys and equals none, so the text is empty and not that of a neighbour.
    ASSERT_TRUE(WaitFor([&] { return combo.GetText().empty(); }));  // Amount 7.5.
    table.rows->First();
    EXPECT_EQ(combo.GetText(), "smyth");
}

TEST_F(LookupControls, AComboShowsSeveralListFieldsSideBySide) {
    auto& combo = Bind<TQXDBLookupComboBox>({10, 10, 300, 31});
    // The semicolon separates two fields. Both go into the text with a comma between them, so key
    // 4 gives "Brown, Hull".
    combo.SetListField("Name;City");
    table.rows->Edit();
    // Left unposted on purpose of the check: the combo shows the value of the running edit.
    table.rows->FieldByName("Amount").SetAsInteger(4);
    ShowForm(*table.form);
    Settle();
    EXPECT_EQ(combo.GetText(), "Brown, Hull");
    EXPECT_EQ(combo.GetListFields().size(), 2U);
    Screenshot("combo-two-fields", table.form.get());
}

TEST_F(LookupControls, AListBoxSearchesAsTheUserTypesAndForgetsAfterAPause) {
    auto& box = Bind<TQXDBLookupListBox>({10, 10, 200, 100});
    // Adds one attribute to those the box has already, where a plain set would drop them.
    box.SetAttributes(box.GetAttributes() | TLookupControlAttributes{laSearchSelectionOnAllValues});
    ShowForm(*table.form);
    Settle();
    // A whole-number division, so a row that would be cut off at the bottom does not count.
    EXPECT_EQ(box.GetRowCount(), (box.GetClientHeight()) / box.GetCanvas().TextHeight("0"));
    Click(box);
    Type("sm");
    // Unlike the combo with its dropped list, the box stores the key while the user types, without
    // Return.
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Amount").GetAsInteger() == 2; }));
    EXPECT_EQ(box.GetSearchText(), "sm");
    EXPECT_EQ(box.GetSelectedItem(), "Smith");
    box.Repaint();
    EXPECT_EQ(list->FieldByName("Name").GetAsString(), "Smith");  // Painting put the list's record back.
    Screenshot("listbox-search", table.form.get());
    // Every row shows inverted what it shares with the search text: "Sm" of Smith while smyth is found.
    const int row = box.GetCanvas().TextHeight("0");
    Type("y");
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Amount").GetAsInteger() == 3; }));
    // A TColor keeps blue in its high byte and red in its low one. White fails on red, which is
    // 255, and black on blue, which is 0. Seven pixels across the middle of the row are tried, as
    // some of them belong to a letter.
    const auto inverted = [&](int index) {
        // Bluish, as the highlight is: neither the window's white nor the text's black.
        for (int x = 1; x < 8; ++x) {
            const TColor pixel = PixelAt(box, x, index * row + row / 2);
            if (((pixel >> 16) & 0xFF) > 150 && (pixel & 0xFF) < 150) return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return inverted(1); }));
    EXPECT_FALSE(inverted(0));  // Jones shares nothing.
    // Takes the y away, so the search is for "sm" again and goes back from smyth to Smith.
    PressKey(VK_BACK);
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Amount").GetAsInteger() == 2; }));
    // Nothing is pressed here: the text empties by itself once the reset time has passed.
    ASSERT_TRUE(WaitFor([&] { return box.GetSearchText().empty(); }));

    PressKey(VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Amount").GetAsInteger() == 3; }));
    EXPECT_EQ(box.GetSelectedItem(), "smyth");  // The row the user moved to, not the one found before.
    // Dragged out below the rows, the list moves on by itself.
    MoveMouse(box, TPoint{20, 5});
    // The press falls in the first row, so the drag starts at Jones and has to end at Brown, the
    // last of the list.
    PressMouse();
    MoveMouse(box, TPoint{20, box.GetClientHeight() + 30});
    ASSERT_TRUE(WaitFor([&] { return table.rows->FieldByName("Amount").GetAsInteger() == 4; }));
    ReleaseMouse();
    box.SetRowCount(500);
    // Values out of range are brought to the nearest limit and not refused: 500 rows become 100,
    // and a time of -5 becomes 0.
    EXPECT_EQ(box.GetRowCount(), 100);
    box.SetSearchResetTime(-5);
    EXPECT_EQ(box.GetSearchResetTime(), 0);
}

TEST(LookupComboBox, KeepsItsSettingsInAFormFile) {
    const auto form = New<TForm>(nullptr);
    form->SetName("Form");
    auto& combo = Put<TQXDBLookupComboBox>(*form);
    // FindComponent looks for this name in the second form, so without it the control read back
    // could not be found.
    combo.SetName("Combo");
    combo.SetDropDownRows(7);
    combo.SetDropDownAlign(daRight);
    combo.SetKeyField("Id");
    combo.SetListField("Name;City");
    combo.SetAttributes({laSearchSelectionOnAllValues});
    const std::string text = WriteForm(*form);
    const auto again = New<TForm>(nullptr);
    ReadForm(text, *again);
    const auto* read = As<TQXDBLookupComboBox>(again->FindComponent("Combo"));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(read->GetDropDownRows(), 7);
    EXPECT_EQ(read->GetDropDownAlign(), daRight);
    EXPECT_EQ(read->GetListField(), "Name;City");
    EXPECT_EQ(read->GetAttributes(), TLookupControlAttributes{laSearchSelectionOnAllValues});
}

TEST_F(LookupControls, OnlyTheDataSetOfTheFieldDecidesWhetherTheControlIsEnabled) {
    auto& box = Bind<TQXDBLookupListBox>({10, 10, 200, 100});
    list->Next();
    EXPECT_TRUE(box.GetEnabled());
    table.rows->ReadOnly = true;
    table.rows->Next();
    // Checked after a move to another record, with the list unchanged since the first check: what
    // differs is the table, which is now read-only.
    EXPECT_FALSE(box.GetEnabled());
}

TEST_F(LookupControls, ALookupFieldGivesTheListAndKeepsTheKeyInTheFieldItNames) {
    // Fields can be added only to a closed data set. Once one field is made by hand the others are
    // no longer made on opening, so CreateFields first makes one for each column.
    table.rows->Close();
    table.rows->GetFieldDefs().Update();
    table.rows->CreateFields();
    // The data set named as owner frees the field, so the pointer is released here and the
    // reference lasts as long as the data set.
    auto& person = *New<TStringField>(table.rows.get()).release();
    person.SetFieldName("Person");
    person.SetSize(20);
    person.SetFieldKind(fkLookup);
    person.SetLookupDataSet(list);
    // Amount is looked for among the Ids of the list, and the Name found there is the value.
    // Person has no column of its own.
    person.SetKeyFields("Amount");
    person.SetLookupKeyFields("Id");
    person.SetLookupResultField("Name");
    person.SetDataSet(table.rows.get());
    table.rows->Open();
    table.rows->Edit();
    table.rows->FieldByName("Amount").SetAsInteger(1);
    table.rows->Post();

    auto& combo = Put<TQXDBLookupComboBox>(*table.form, TRect{10, 10, 200, 31});
    combo.SetDataSource(table.source);
    // The field brings the list, its key and its result along, so no list source is set; that is
    // also why setting a key field below raises an error.
    combo.SetDataField("Person");
    ShowForm(*table.form);
    Settle();
    EXPECT_EQ(combo.GetText(), "Jones");
    EXPECT_EQ(combo.GetKeyValue().AsInteger(), 1);
    EXPECT_THROW(combo.SetKeyField("Name"), EDatabaseError);

    // With Alt the list opens, where Down alone would step to the next person.
    PressKey(VK_DOWN, {ssAlt});
    ASSERT_TRUE(WaitFor([&] { return combo.GetListVisible(); }));
    EXPECT_EQ(combo.GetDataList().GetListField(), "Name");  // The names, not the keys.
    Type("sm");
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !combo.GetListVisible(); }));
    EXPECT_EQ(table.rows->FieldByName("Amount").GetAsInteger(), 2);
    EXPECT_EQ(person.GetDisplayText(), "Smith");
    EXPECT_EQ(combo.GetText(), "Smith");
}

}  // namespace
}  // namespace qx::test
