/*
 * Drives a memo, an image and a rich edit bound to fields of one table through clicks, keys and
 * dropped files. The fixture puts the memo on Notes and the image on Photo before it shows the
 * form, so both follow the same current record; two tests add a rich edit on Notes as a further
 * view of that field. The usual path is input to a control, a wait until the data set enters edit
 * mode or the control changes, a post, and a look at the field. StoredPhoto reads past the
 * controls and the data set, straight from the database.
 */
#include "dbcontrols/framed_controls.h"

#include "platform/gui/graphics/graphic.h"
#include "platform/rtl/file_stream.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

/// A picture file of 16 x 8 pixels of one colour.
std::string WriteBitmap(const std::string& fileName, TColor color) {
    const auto bitmap = New<TBitmap>();
    bitmap->SetSize(16, 8);
    bitmap->GetCanvas().FillRect({0, 0, 16, 8}, color);
    bitmap->SaveToFile(fileName);
    return fileName;
}

class FramedControls : public testing::Test {
protected:
    FramedControls() : table(3) {
        memo.SetDataSource(table.source);
        memo.SetDataField("Notes");
        image.SetDataSource(table.source);
        image.SetDataField("Photo");
        ShowForm(*table.form);
        Settle();
    }
    // Restores the global colours here and not at the end of a test, because a failed ASSERT
    // leaves the test early and the next one would start with a yellow edit colour.
    ~FramedControls() override { QXDBCtrlColors = DefaultQXDBCtrlColors; }

    // Opens a snapshot of its own, so it sees what was posted and not what an open edit holds.
    // Null and zero bytes both come back as an empty string.
    std::string StoredPhoto() {
        const auto all = table.database->OpenRecordset("SELECT Photo FROM T WHERE Id = 1", dao::dbOpenSnapshot);
        const Variant value = all->GetFields()->GetItem(0)->GetValue();
        return value.IsNull() ? std::string() : value.AsString();
    }

    // Members are built in the order of their declaration: the table and its form have to exist
    // before the two controls are put on that form.
    EngineTable table;
    TQXDBMemo& memo = Put<TQXDBMemo>(*table.form, TRect{10, 10, 250, 110});
    TQXDBImage& image = Put<TQXDBImage>(*table.form, TRect{260, 10, 400, 110});
};

TEST_F(FramedControls, AMemoTypesInTheEditColourAndStoresTheFirstDroppedFile) {
    // Set while the data set still browses, so the change of state that the typing causes has to
    // bring the new colour in.
    QXDBCtrlColors[dsEdit] = clYellow;
    Click(memo);
    Type("Hello");
    ASSERT_TRUE(WaitFor([&] { return memo.GetText() == "Hello"; }));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(memo, 6, 6) == clYellow; }));
    Screenshot("memo-editing", table.form.get());
    table.rows->Post();
    // clWindow names a system colour while PixelAt yields a real one, hence the conversion;
    // clYellow above is a plain colour and needs none.
    ASSERT_TRUE(WaitFor([&] { return PixelAt(memo, 6, 6) == ColorToRGB(clWindow); }));
    EXPECT_EQ(table.rows->FieldByName("Notes").GetAsString(), "Hello");

    WriteFileBytes(table.folder / "a.txt", "first\r\nfile");
    WriteFileBytes(table.folder / "b.txt", "second");
    // The result tells that the memo took the drop; the loading is awaited separately, through the
    // edit it starts. The text of b.txt must show up nowhere, since one field holds one file.
    ASSERT_TRUE(DropFiles(memo, {table.folder / "a.txt", table.folder / "b.txt"}));
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsEdit; }));
    table.rows->Post();
    EXPECT_EQ(table.rows->FieldByName("Notes").GetAsString(), "first\r\nfile");
    EXPECT_EQ(memo.GetText(), "first\r\nfile");
}

TEST_F(FramedControls, AnImageStoresADroppedPictureAndKeepsItWhenTheNextIsCorrupt) {
    ASSERT_TRUE(DropFiles(image, {WriteBitmap(table.folder / "red.bmp", clRed)}));
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsEdit; }));
    table.rows->Post();
    const std::string stored = StoredPhoto();
    // A bitmap file begins with the letters BM, so the field holds the file as it was on disk.
    ASSERT_TRUE(stored.starts_with("BM"));
    // The control is 140 by 100, so this is its middle.
    ASSERT_TRUE(WaitFor([&] { return PixelAt(image, 70, 50) == clRed; }));
    Screenshot("image-red", table.form.get());

    // The first two bytes are those of a real bitmap, so looking at them alone would accept the
    // file; it fails when the rest is read.
    WriteFileBytes(table.folder / "bad.bmp", "BM this is no picture");
    {
        // The handler has to be in place before the drop, because the message box is modal and
        // waits for its button.
        const WhenBlocked error([] {
            EXPECT_FALSE(MessageBoxText().empty());
            ClickDialogButton("OK");
        });
        DropFiles(image, {table.folder / "bad.bmp"});  // The load fails, and the application shows why.
    }
    // Ends whatever edit the failed load may have left open, posting it if it changed anything.
    // Damage to the field would therefore reach the table and show in the next comparison.
    table.rows->CheckBrowseMode();
    EXPECT_EQ(StoredPhoto(), stored);
    EXPECT_EQ(PixelAt(image, 70, 50), clRed);
}

TEST_F(FramedControls, BytesThatAreNoPictureShowNothingAndStayAsTheyAre) {
    // The length is given because the text starts with a zero byte, which would end a plain
    // literal at once. The 12 bytes are 2 + 7 + 2 and the literal's closing zero.
    const std::string junk("\x00\x01garbage\xFF\xFE", 12);
    table.rows->Edit();
    table.rows->FieldByName("Photo").SetAsString(junk);
    table.rows->Post();
    Settle();
    EXPECT_TRUE(image.GetUnreadable());
    EXPECT_EQ(image.GetPicture().GetGraphic(), nullptr);
    table.rows->Edit();  // An edit of another field does not touch the contents.
    table.rows->FieldByName("Name").SetAsString("Other");
    table.rows->Post();
    // A control that wrote its picture back at each post would replace these bytes with nothing,
    // as it has no graphic to write.
    EXPECT_EQ(StoredPhoto(), junk);
}

TEST_F(FramedControls, DeleteClearsThePictureAndAnInactiveDataSetRefusesFiles) {
    table.rows->Edit();
    // Clearing the picture in the same edit must not keep the file dropped after it from being
    // stored.
    image.GetPicture().Assign(nullptr);
    ASSERT_TRUE(DropFiles(image, {WriteBitmap(table.folder / "blue.bmp", clBlue)}));
    table.rows->Post();
    ASSERT_FALSE(StoredPhoto().empty());
    Click(image);
    // The key goes to the focused control, hence the click. It starts the edit by itself, and the
    // post then writes the empty field.
    PressKey(VK_DELETE);
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsEdit; }));
    table.rows->Post();
    EXPECT_TRUE(StoredPhoto().empty());

    table.rows->Close();
    Settle();
    // Without an open data set there is no record to put a file in, so the memo turns the drop
    // down instead of failing later.
    EXPECT_FALSE(DropFiles(memo, {WriteBitmap(table.folder / "x.bmp", clBlue)}));
}

TEST_F(FramedControls, ARichEditShowsStoredRichTextAndStoresItsOwn) {
    auto& rich = Put<TQXDBRichEdit>(*table.form, TRect{10, 120, 400, 220});
    table.rows->Edit();
    table.rows->FieldByName("Notes").SetAsString(R"({\rtf1\ansi Plain {\b Bold} end.})");
    table.rows->Post();
    // Bound only after the post, so binding alone has to load the field. A space that ends a
    // control word belongs to it, which leaves "Plain " + "Bold" + " end.".
    rich.SetDataSource(table.source);
    rich.SetDataField("Notes");
    Settle();
    EXPECT_EQ(rich.GetText(), "Plain Bold end.");
    Screenshot("rich-edit", table.form.get());
    Click(rich);
    PressKey(VK_END, {ssCtrl});
    Type("!");
    ASSERT_TRUE(WaitFor([&] { return rich.GetText() == "Plain Bold end.!"; }));
    table.rows->Post();
    const std::string stored = table.rows->FieldByName("Notes").GetAsString();
    // The field receives the markup and not the bare text, or the bold word would be lost with the
    // first edit.
    EXPECT_TRUE(stored.starts_with("{\\rtf")) << stored;
    // Taking the field away and giving it back makes the control read the stored text again,
    // instead of showing what was typed.
    rich.SetDataField({});
    rich.SetDataField("Notes");
    EXPECT_EQ(rich.GetText(), "Plain Bold end.!");
}

TEST_F(FramedControls, TheFirstKeyLandsAtTheCaretAndReplacesTheSelection) {
    // The first key puts the data set into edit mode, which loads the field into the control again.
    auto& rich = Put<TQXDBRichEdit>(*table.form, TRect{10, 120, 400, 220});
    rich.SetDataSource(table.source);
    rich.SetDataField("Notes");
    struct Case {
        const char* what;
        // The common base of both controls, so one loop can serve them.
        TCustomMemo& control;
        std::string stored;
        std::vector<std::pair<Word, TShiftState>> keys;
        std::string typed;  // What the control then shows,
        int caret;          // and where its caret is.
    };
    const std::vector<std::pair<Word, TShiftState>> end = {{VK_END, {}}};
    // Home and four steps with Shift select "Pays"; the Q replaces these four characters and
    // leaves the caret at 1.
    const std::vector<std::pair<Word, TShiftState>> firstWord = {
        {VK_HOME, {}}, {VK_RIGHT, {ssShift}}, {VK_RIGHT, {ssShift}}, {VK_RIGHT, {ssShift}}, {VK_RIGHT, {ssShift}}};
    const std::vector<std::pair<Word, TShiftState>> lineAbove = {{VK_UP, {}}, {VK_END, {}}};
    const std::string rtf = R"({\rtf1\ansi Pays {\b on} delivery})";
    // "Pays on delivery" has 16 characters, so a Q at its end leaves the caret at 17. Rich text
    // counts the same, as its markup takes no positions. On the line above, the Q follows the 4
    // characters of "Pays", which gives 5.
    const Case cases[] = {
        {"memo, at the end", memo, "Pays on delivery", end, "Pays on deliveryQ", 17},
        {"memo, over a selection", memo, "Pays on delivery", firstWord, "Q on delivery", 1},
        {"memo, on the line above", memo, "Pays\r\non delivery", lineAbove, "PaysQ\r\non delivery", 5},
        {"rich edit, plain text at the end", rich, "Pays on delivery", end, "Pays on deliveryQ", 17},
        {"rich edit, rich text at the end", rich, rtf, end, "Pays on deliveryQ", 17},
        {"rich edit, rich text over a selection", rich, rtf, firstWord, "Q on delivery", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.rows->Edit();
        table.rows->FieldByName("Notes").SetAsString(c.stored);
        table.rows->Post();
        Settle();
        // Were an edit still open, the Q would not be the key that starts it, and the reloading
        // meant here would not happen.
        ASSERT_EQ(table.rows->GetState(), dsBrowse);
        Click(c.control);
        for (const auto& [key, shift] : c.keys) PressKey(key, shift);
        Type("Q");
        EXPECT_TRUE(WaitFor([&] { return c.control.GetText() == c.typed; })) << c.control.GetText();
        EXPECT_EQ(c.control.GetSelStart(), c.caret);
        EXPECT_EQ(c.control.GetSelLength(), 0);
        EXPECT_EQ(table.rows->GetState(), dsEdit);
        // Drops the Q and returns to browse mode, which the next case depends on.
        table.rows->Cancel();
    }
}

}  // namespace
}  // namespace qx::test
