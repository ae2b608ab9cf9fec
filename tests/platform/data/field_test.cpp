/*
 * Checks how fields convert, format, validate and refuse values, and how parameters take values by
 * name. The field tests go through OneField, which owns an in-memory dataset and leaves it
 * inserting, so a test can write to the field at once. Values pass through the field into the
 * dataset's current buffer and are read back from there, in some tests after a post. The parameter
 * test needs no dataset.
 */
#include "platform/data/blob_field.h"
#include "platform/data/params.h"
#include "platform/data/typed_fields.h"
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/data/support/memory_dataset.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

/// A dataset of one column, inserting.
struct OneField {
    // The column must be defined before Open, which creates the field from it.
    explicit OneField(TFieldType type, int size = 0) {
        rows->GetFieldDefs().Add("F", type, size);
        rows->Open();
        rows->Insert();
    }
    TField* operator->() const { return &rows->GetField(0); }
    template <class Field>
    Field& As() const {
        return Cast<Field>(&rows->GetField(0));
    }

    Owned<TMemoryDataSet> rows = New<TMemoryDataSet>(nullptr);
};

TEST(Field, StoresAndShowsEachType) {
    // The ftLargeint text is 2^53 + 1, which a double cannot hold, so a conversion by way of
    // floating point would change its last digit.
    const struct {
        TFieldType type;
        const char* entered;
        const char* shown;
        const char* refused;
    } cases[] = {
        {ftSmallint, "-7", "-7", "40000"},
        {ftInteger, "70000", "70000", "1.5"},
        {ftLargeint, "9007199254740993", "9007199254740993", "x"},
        {ftFloat, "1.250", "1.25", "x"},
        {ftBCD, "922337203685.4775", "922337203685.4775", "x"},
        {ftDate, "2001-02-03", "02/03/2001", "13/45/2001"},
        {ftBoolean, "t", "True", "maybe"},
    };
    for (const auto& [type, entered, shown, refused] : cases) {
        SCOPED_TRACE(entered);
        const OneField field(type);
        field->SetEditText(entered);
        // Comes between the accepted text and Post, so the display check below also proves that a
        // refusal leaves the stored value alone.
        EXPECT_THROW(field->SetEditText(refused), Exception);
        field.rows->Post();
        EXPECT_EQ(field->GetDisplayText(), shown);
        field.rows->Edit();
        // Empty text makes these fields Null, and a Null reads as 0.
        field->SetEditText("");
        EXPECT_TRUE(field->GetValue().IsNull());
        EXPECT_EQ(field->GetDisplayText(), "");
        EXPECT_EQ(field->GetAsInteger(), 0);
    }
}

TEST(Field, TextSizeCountsCharacters) {
    const OneField field(ftString, 3);
    // Four characters but eight bytes in UTF-8: the limit of 3 cuts after the third character, not
    // inside one.
    field->SetAsString("äöüß");
    EXPECT_EQ(field->GetAsString(), "äöü");
    // In a text field an empty string is a value, not Null.
    field->SetAsString("");
    EXPECT_FALSE(field->GetIsNull());
}

TEST(Field, AppliesFormatsBoundsAndValidation) {
    const OneField field(ftFloat);
    auto& number = field.As<TFloatField>();
    number.SetCurrency(true);
    number.SetMaxValue(2000);
    number.OnValidate = [](TField& sender) {
        if (sender.GetAsFloat() == 13) Abort();
    };
    number.SetAsFloat(1234.5);
    // Both refusals must leave 1234.5 in place, which the checks below read.
    EXPECT_THROW(number.SetAsFloat(13), EAbort);
    EXPECT_EQ(ThrownMessage([&] { number.SetAsFloat(2001); }),
              "2001 is not a valid value for field 'F'. The allowed range is 0 to 2000");
    EXPECT_EQ(number.GetDisplayText(), "$1,234.50");
    EXPECT_EQ(number.GetEditText(), "1234.50");
    number.SetDisplayFormat("0.0 'kg'");
    number.SetEditFormat("0.000");
    EXPECT_EQ(number.GetDisplayText(), "1234.5 kg");
    EXPECT_EQ(number.GetEditText(), "1234.500");
}

TEST(Field, BlobsExchangeTheirContents) {
    const OneField memo(ftMemo);
    const auto lines = New<TStringList>();
    lines->SetText("a\nb");
    memo->Assign(lines);
    EXPECT_THROW(memo.As<TBlobField>().LoadFromFile("/no/such/file"), EStreamError);
    // Posts the insert, so the lines come back from the stored row. The failed load must not have
    // touched them.
    memo.rows->CheckBrowseMode();
    lines->Clear();
    lines->Assign(&memo.As<TField>());
    EXPECT_EQ(lines->GetLines(), (Log{"a", "b"}));
    EXPECT_EQ(memo->GetDisplayText(), "(MEMO)");
    memo.rows->Edit();
    memo->Clear();
    EXPECT_TRUE(memo->GetIsNull());
}

TEST(Field, BlobsHoldPictures) {
    const OneField blob(ftGraphic);
    const auto picture = New<TPicture>();
    picture->GetBitmap().SetSize(3, 2);
    blob->Assign(picture);
    const auto copy = New<TPicture>();
    copy->Assign(&blob.As<TField>());
    EXPECT_EQ(copy->GetWidth(), 3);
    // Contents that are no picture empty the target instead of raising an error.
    blob->SetAsString("no picture");
    copy->Assign(&blob.As<TField>());
    EXPECT_EQ(copy->GetGraphic(), nullptr);
}

TEST(Params, TakeValuesByName) {
    const auto old = New<TParams>();
    old->CreateParam(ftUnknown, "id", ptUnknown).SetValue(3);
    const auto params = New<TParams>();
    const TParam& other = params->CreateParam(ftUnknown, "Other", ptUnknown);
    const TParam& id = params->CreateParam(ftUnknown, "Id", ptInput);
    params->AssignValues(*old);
    // The name "id" matches "Id". The type comes from the value, while the direction stays ptInput
    // although the source has ptUnknown.
    EXPECT_TRUE(id.Bound && id.GetValue() == 3 && id.DataType == ftInteger && id.ParamType == ptInput);
    EXPECT_FALSE(other.Bound);
    EXPECT_THROW(params->ParamByName("None"), EDatabaseError);
}

}  // namespace
}  // namespace qx::test
