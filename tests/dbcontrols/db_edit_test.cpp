/*
 * Checks single-field edits bound to a dataset: how typed text reaches the record, which
 * characters a number accepts, and how the background follows the dataset's state. Two edits on
 * one form share a data source over five rows, so a state change caused through one shows in the
 * other. The colours come from a global table indexed by state, which tests change and the
 * fixture's destructor restores.
 */
#include "dbcontrols/db_edit.h"

#include "platform/data/typed_fields.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

class DBEdit : public testing::Test {
protected:
    DBEdit() : table(5) {
        name.SetDataSource(table.source);
        name.SetDataField("Name");
        amount.SetDataSource(table.source);
        amount.SetDataField("Amount");
        ShowForm(*table.form);
        Settle();
    }
    // The colour table outlives the fixture, so without this a yellow edit colour would carry over
    // into later tests.
    ~DBEdit() override { QXDBCtrlColors = DefaultQXDBCtrlColors; }

    EngineTable table;
    TQXDBEdit& name = Put<TQXDBEdit>(*table.form, TRect{10, 10, 200, 34});
    TQXDBEdit& amount = Put<TQXDBEdit>(*table.form, TRect{10, 50, 200, 74});
};

TEST_F(DBEdit, TypingEditsTheRecordInTheEditColourUntilThePost) {
    QXDBCtrlColors[dsEdit] = clYellow;
    EXPECT_EQ(name.GetText(), "Name 1");
    // The pixel is a real colour while clWindow is a system colour, so it has to be resolved
    // before the comparison.
    EXPECT_EQ(PixelAt(name, 4, 4), ColorToRGB(clWindow));
    Click(name);
    PressKey(VK_END);
    Type("x");
    ASSERT_TRUE(WaitFor([&] { return name.GetText() == "Name 1x"; }));
    EXPECT_EQ(table.rows->GetState(), dsEdit);
    // Both edits change, though only one was typed into, because the state belongs to their common
    // dataset.
    ASSERT_TRUE(WaitFor([&] { return PixelAt(name, 4, 4) == clYellow && PixelAt(amount, 4, 4) == clYellow; }));
    Screenshot("edit-editing", table.form.get());

    PressKey(VK_TAB);  // Leaving hands the text to the field.
    ASSERT_TRUE(WaitFor([&] { return amount.Focused(); }));
    EXPECT_EQ(table.rows->FieldByName("Name").GetAsString(), "Name 1x");
    table.rows->Post();
    ASSERT_TRUE(WaitFor([&] { return PixelAt(name, 4, 4) == ColorToRGB(clWindow); }));
    EXPECT_EQ(table.StoredNames().at(0), "Name 1x");

    table.rows->Next();
    EXPECT_EQ(name.GetText(), "Name 2");
}

TEST_F(DBEdit, EscapeGivesUpWhatWasTypedAndTheFieldRefusesWhatItCannotHold) {
    Click(amount);
    PressKey(VK_END);
    Type("z");  // Not a number: dropped with a beep.
    Type("5");
    // The first record holds 1 * 1.5, so only the 5 was added.
    ASSERT_TRUE(WaitFor([&] { return amount.GetText() == "1.55"; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return amount.GetText() == "1.5"; }));
    EXPECT_FALSE(table.rows->GetModified());
}

TEST_F(DBEdit, ANumberTakesFilterCharactersOnlyWhileTheDataSetWaitsForAKey) {
    TField& field = table.rows->FieldByName("Amount");
    const auto accepts = [&](const std::string& chars) {
        return std::ranges::all_of(chars, [&](char c) { return field.IsValidChar(c); });
    };
    EXPECT_TRUE(accepts("-Ee"));
    // Refusals are tested one character at a time, because a longer string fails as soon as a
    // single character is refused.
    EXPECT_FALSE(accepts("<"));
    table.rows->SetKey();
    EXPECT_TRUE(accepts("<=AND-Ee"));
    EXPECT_TRUE(name.GetText().empty());
    table.rows->Cancel();
    EXPECT_TRUE(accepts("-Ee"));
    EXPECT_FALSE(accepts("<"));
    EXPECT_FALSE(accepts("A"));
}

TEST_F(DBEdit, WithoutTheSwitchTheEditKeepsItsOwnColour) {
    QXDBCtrlColors[dsEdit] = clYellow;
    name.SetChangeColorOnDataSetStateChange(false);
    name.SetColor(clAqua);
    table.rows->Edit();
    Settle();
    EXPECT_EQ(name.GetColor(), clAqua);
    EXPECT_EQ(amount.GetColor(), clYellow);
    table.rows->Cancel();
    // A change of the table shows at the next paint.
    QXDBCtrlColors[dsBrowse] = clLime;
    amount.Invalidate();
    ASSERT_TRUE(WaitFor([&] { return PixelAt(amount, 4, 4) == clLime; }));
}

TEST_F(DBEdit, JoinsTheControlListForItsLife) {
    // The fixture's own edits exist already, so the test compares with this count and not with
    // zero.
    const int count = QXDBControlList()->GetCount();
    // Without an owner nothing else frees this edit, so the test does it with Free.
    auto* extra = New<TQXDBEdit>(nullptr).release();
    EXPECT_EQ(QXDBControlList()->GetCount(), count + 1);
    extra->Free();
    EXPECT_EQ(QXDBControlList()->GetCount(), count);
}

}  // namespace
}  // namespace qx::test
