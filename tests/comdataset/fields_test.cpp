/*
 * Exercises the field classes on datasets held in memory: how values are shown, entered,
 * validated, formatted and stored, and how blobs travel through streams and pictures. Most tests
 * put the dataset into edit mode, change a field, then post or move to another row, and compare
 * the stored row with what the field reported. Rows in Stored count from 1 and columns from 0.
 */
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/memory_stream.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

/// An open dataset of one column F, with a row for each value.
Owned<TAdoDataset> OneColumn(TFieldType type, const Row& values) {
    std::vector<Row> rows;
    for (const Variant& value : values) rows.push_back({value});
    auto dataset = New<TAdoDataset>(nullptr);
    dataset->Fill({{"F", type}}, rows);
    dataset->Open();
    return dataset;
}

// Currency counts in ten-thousandths, so 12345 shows as 1.2345 and "2.5" is stored as 25000. The
// large integer 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through
// floating point would change it.
TEST(ComFields, ShowEachRowsOwnValueAndTakeTexts) {
    const struct {
        TFieldType type;
        Variant value;
        const char* shown;
        const char* entered;
        Variant stored;
        int width;
    } cases[] = {
        {ftSmallint, 7, "7", "-8", -8, 9},
        {ftInteger, 7, "7", "70000", 70000, 13},
        {ftLargeint, 7, "7", "9007199254740993", std::int64_t{9007199254740993}, 17},
        {ftFloat, 0.25, "0.25", "1E3", 1000.0, 18},
        {ftBCD, Currency{12345}, "1.2345", "2.5", Currency{25000}, 7},
        {ftCurrency, Currency{12345000}, "$1,234.50", "2.5", Currency{25000}, 10},
        {ftDateTime, EncodeDate(2001, 2, 3), "02/03/2001", "2002-03-04", EncodeDate(2002, 3, 4), 18},
        {ftBoolean, true, "True", "n", false, 5},
        {ftVariant, 1.5, "1.5", "any", "any", 10},
    };
    for (const auto& [type, value, shown, entered, stored, width] : cases) {
        SCOPED_TRACE(EnumName(type));
        // The null between two equal values shows whether a row wrongly displays its neighbour's
        // value.
        const auto rows = OneColumn(type, {value, Null, value});
        TField& field = rows->GetField(0);
        EXPECT_EQ(New<TWindowLink>(*rows, 3)->Column("F"), (Log{shown, "", shown}));
        EXPECT_EQ(field.GetDisplayWidth(), width);

        rows->Edit();
        field.SetEditText(entered);
        EXPECT_EQ(field.GetOldValue(), value);
        // Moving away posts the pending edit, so no Post is needed. Last leads to row 3, which the
        // next edit empties.
        rows->Last();
        EXPECT_EQ(rows->Stored(1, 0), stored);
        rows->Edit();
        field.SetEditText("");
        rows->Prior();
        EXPECT_TRUE(rows->Stored(3, 0).IsNull());
        // Prior has led to row 2, whose null reads as 0.
        EXPECT_EQ(field.GetAsFloat(), 0);
    }
}

TEST(ComFields, RefusedValuesLeaveTheEditAlone) {
    const auto rows = AdoRows(1);
    auto& id = Cast<TQXDBIntegerField>(rows->FindField("Id"));
    EXPECT_EQ(DBError([&] { id.SetAsInteger(2); }),
              "CheckCanModify: Cannot modify Field 'Id' in Dataset 'Rows' because Dataset is not in modify Mode.");
    id.SetMaxValue(20);
    // While validation runs, GetAsInteger returns the proposed value, not the stored one. Abort
    // raises EAbort, which refuses the value.
    id.OnValidate = [](TField& field) {
        if (field.GetValidating() && field.GetAsInteger() == 13) Abort();
    };
    rows->Edit();
    EXPECT_THROW(id.SetAsInteger(13), EAbort);
    EXPECT_THROW(id.SetAsInteger(21), EDatabaseError);
    // Both refusals, by the handler for 13 and by the maximum of 20 for 21, happen before the
    // field changes, so value and modified flags stay as they were.
    EXPECT_EQ(id.GetValue(), 1);
    EXPECT_FALSE(id.GetModified() || rows->GetModified());
    id.SetValue(Null);
    EXPECT_TRUE(id.GetModified());

    const auto loose = New<TQXDBIntegerField>(nullptr);
    EXPECT_EQ(loose->GetDisplayText(), "Field is not attached to any Dataset");
}

TEST(ComFields, AFieldMovedToAnotherDatasetReadsThatOne) {
    // The field is created without a dataset and outlives each attachment. It has to look up its
    // column again after every move, or it would still read 1 from the second dataset.
    const auto field = New<TQXDBIntegerField>(nullptr);
    field->SetFieldName("F");
    const auto first = New<TAdoDataset>(nullptr);
    const auto second = New<TAdoDataset>(nullptr);
    first->Fill({{"F", ftInteger}}, {{1}});
    second->Fill({{"F", ftInteger}}, {{2}});
    for (TAdoDataset* rows : {first.get(), second.get()}) {
        field->SetDataSet(rows);
        rows->Open();
        EXPECT_EQ(field->GetAsInteger(), rows == first.get() ? 1 : 2);
        rows->Close();
    }
}

TEST(ComFields, TextsAreCheckedInCharacters) {
    const auto rows = AdoRows(1);
    TField& name = rows->FieldByName("Name");
    rows->Edit();
    // Ten characters fit the size of 10 although they take 20 bytes in UTF-8. The next text has 2
    // + 10 = 12 characters, the length that the message reports.
    name.SetAsString("ääääääääää");
    EXPECT_EQ(DBError([&] { name.SetAsString("ää0123456789"); }),
              "ValidateValue: String Value for field 'Name' too long, allowed lentgh 10 length of actual string 12");
    name.SetAsString("");
    EXPECT_FALSE(name.GetIsNull());
    // With these attributes the same text is cut to 10 characters instead of refused, and an empty
    // string becomes null instead of staying an empty value.
    rows->SetAttributes({daTruncateStringValuesToFieldSize, daSetEmptyStringsAsNULLValues});
    name.SetAsString("ää0123456789");
    EXPECT_EQ(name.GetAsString(), "ää01234567");
    name.SetAsString("");
    EXPECT_TRUE(name.GetIsNull());
    EXPECT_EQ(DBError([] { New<TQXDBStringField>(nullptr)->SetSize(0); }),
              "TQXDBStringField.CheckTypeSize: Invalid field size");
}

TEST(ComFields, FollowTheirFormatsAndTextValues) {
    const auto amounts = OneColumn(ftCurrency, {Currency{15000}});
    auto& amount = Cast<TBCDField>(&amounts->GetField(0));
    EXPECT_EQ(amount.GetEditText(), "1.50");
    // For an amount the display format also governs the edit text. For a date, below, it changes
    // only the displayed text, so the edit text keeps the whole date.
    amount.SetDisplayFormat("0.000");
    EXPECT_EQ(amount.GetEditText(), "1.500");

    const auto days = OneColumn(ftDateTime, {EncodeDate(2001, 2, 3)});
    Cast<TDateTimeField>(&days->GetField(0)).SetDisplayFormat("yyyy");
    EXPECT_EQ(days->GetField(0).GetDisplayText(), "2001");
    EXPECT_EQ(days->GetField(0).GetEditText(), "02/03/2001");

    const auto flags = OneColumn(ftBoolean, {false});
    auto& flag = Cast<TBooleanField>(&flags->GetField(0));
    flag.SetDisplayValues("Ja;Nein");
    flags->Edit();
    // Input may be a leading part of a display text in either case: "j" matches "Ja" and "NE"
    // matches "Nein". "T" and "0" are still understood, and an empty text gives null.
    for (const auto& [text, value] :
         {std::pair<const char*, Variant>{"T", true}, {"0", false}, {"j", true}, {"NE", false}, {"", Null}}) {
        flag.SetAsString(text);
        EXPECT_EQ(flag.GetValue(), value) << text;
    }
    EXPECT_EQ(ThrownMessage([&] { flag.SetAsString("?"); }), "'?' is not a valid boolean value for field 'F'");
}

struct Blobs : testing::Test {
    Owned<TAdoDataset> rows = AdoRows(5);
    // Refers to a field that belongs to rows, so it must be declared after rows and not be used
    // once rows is reset.
    TQXDBBlobField& data = Cast<TQXDBBlobField>(rows->FindField("Data"));
};

TEST_F(Blobs, ReadingAnotherRowDuringAnEditLeavesTheEditAlone) {
    const auto grid = New<TWindowLink>(*rows, 5);
    const std::string bytes = std::string(149999, '\0') + 'x';
    rows->Edit();
    data.SetAsString(bytes);
    {
        // Record 4, counted from 0, is the fifth row. While this guard lives the field reads that
        // row; the block ends it before Post, which has to act on the edited row again.
        const auto shown = grid->ShowRecord(4);
        const auto copy = New<TMemoryStream>();
        data.SaveToStream(*copy);
        EXPECT_EQ(copy->GetBytes(), "Data 5");
        EXPECT_EQ(rows->CreateBlobStream(data, bmRead)->ReadToEnd(), "Data 5");
    }
    rows->Post();
    EXPECT_TRUE(data.GetAsString() == bytes);
    EXPECT_EQ(data.GetDisplayText(), "<Binary Data, Size: 150000 Bytes>");
    data.SetCaption("File");
    EXPECT_EQ(data.GetDisplayText(), "File");

    rows->Edit();
    data.Clear();
    EXPECT_EQ(data.GetDisplayText(), "");
    rows->Next();
    EXPECT_TRUE(rows->Stored(1, 2).IsNull());
}

TEST_F(Blobs, ARepeatedPostStoresThemOnce) {
    // Takes the edit and the insert through the same course: the refused post leaves the row in
    // its modify state with the new blob, so a plain second Post succeeds.
    for (const bool insert : {false, true}) {
        insert ? rows->Append() : rows->Edit();
        data.SetAsString("new");
        rows->Refusal = "Duplicate key";
        EXPECT_EQ(DBError([&] { rows->Post(); }), "Update: Duplicate key");
        rows->Refusal.clear();
        rows->Post();
        EXPECT_EQ(data.GetAsString(), "new");
    }
}

TEST_F(Blobs, StreamsWriteIntoTheirOwnEditOnly) {
    rows->Edit();
    // Read-write mode starts with the present contents, so writing "Q" replaces just the first
    // byte of "Data 1". Write mode, used below, starts empty and leaves "Z" alone.
    const Ref<TStream> first = rows->CreateBlobStream(data, bmReadWrite);
    first->WriteBytes("Q");
    rows->Next();
    EXPECT_EQ(rows->Stored(1, 2).Text(), "Qata 1");

    rows->Edit();
    rows->CreateBlobStream(data, bmWrite)->WriteBytes("Z");
    // The edit that this stream was opened for has ended, so its bytes must not reach the second
    // row's edit.
    first->WriteBytes("late");
    rows->Next();
    EXPECT_EQ(rows->Stored(2, 2).Text(), "Z");

    rows.reset();
    // The stream keeps its own buffer after the dataset is gone. "Q", "late" and "!" follow one
    // another over the six bytes of "Data 1", giving a size of 1 + 4 + 1 = 6.
    first->WriteBytes("!");
    EXPECT_EQ(first->GetSize(), 6);
}

TEST_F(Blobs, AnEmptiedRecordsetHasNoContents) {
    // Deleting begins with an edit still open, and the field must then cope with having no current
    // row.
    rows->Edit();
    while (!rows->IsEmpty()) rows->Delete();
    EXPECT_EQ(rows->CreateBlobStream(data, bmRead)->GetSize(), 0);
    EXPECT_EQ(data.GetValue(), "");
    EXPECT_THROW(data.CheckCanModify(), EQXDBError);
}

TEST_F(Blobs, HoldPictures) {
    const auto picture = New<TPicture>();
    picture->GetBitmap().SetSize(3, 2);
    // The row holds "Data 1", which is no picture; the assignment leaves the present bitmap of
    // width 3 in place.
    picture->Assign(&data);
    EXPECT_EQ(picture->GetWidth(), 3);

    rows->Edit();
    data.Assign(picture);
    // Puts 72 other bytes before the stored picture; reading it back must still find the bitmap
    // behind them.
    data.SetAsString(std::string(72, 'h') + data.GetAsString());
    rows->Post();
    const auto copy = New<TPicture>();
    copy->Assign(&data);
    EXPECT_EQ(copy->GetWidth(), 3);
}

TEST(Memo, IsStoredWithItsZeroBytes) {
    const auto rows = OneColumn(ftMemo, {Variant::OleStr("old")});
    auto& memo = Cast<TQXDBMemoField>(&rows->GetField(0));
    EXPECT_EQ(memo.GetEditText(), "old");
    rows->Edit();
    const auto source = New<TMemoryStream>();
    // The explicit length of 4 keeps the zero byte and the "c" after it, which a plain C string
    // would lose.
    source->WriteBytes({"ab\0c", 4});
    memo.LoadFromStream(*source);
    rows->Refusal = "Locked";
    EXPECT_THROW(rows->Post(), EQXDBError);
    EXPECT_EQ(memo.GetBlobSize(), 4);
    rows->Refusal.clear();
    rows->Post();
    EXPECT_EQ(rows->Stored(1, 0).Text(), std::string("ab\0c", 4));
    // A memo is stored as text, not as a byte array, even when loaded from a stream.
    EXPECT_EQ(rows->Stored(1, 0).Type(), varOleStr);
}

}  // namespace
}  // namespace qx::test
