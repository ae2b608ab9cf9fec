/*
 * Tests datasets through small in-memory tables of numbered rows, watched by a window link, event
 * logs or a field link that plays the part of an edit control. Moving is the common thread: it
 * scrolls windows, posts or drops a pending record and makes links store what was typed. Failures
 * on the way must leave state, position and window consistent. The last test sends a dataset and
 * its field through a form file and back.
 */
#include "platform/data/field_data_link.h"
#include "platform/data/typed_fields.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/platform/data/support/random_walk.h"

namespace qx::test {
namespace {

template <class Field>
Field& AddField(TDataSet& dataset, const std::string& name, TFieldKind kind) {
    // release() gives the field up to its owner, the dataset, so the reference returned stays
    // valid until the field or the dataset is freed.
    Field& field = *New<Field>(&dataset).release();
    field.SetFieldName(name);
    field.SetFieldKind(kind);
    field.SetDataSet(&dataset);
    return field;
}

// The temporary dataset lives until the end of the whole statement, so the reference RandomWalk
// takes lasts through Run.
TEST(DataSet, AgreesWithAListThroughRandomUse) { RandomWalk(*NumberedRows(30), true).Run(1500); }

TEST(DataSet, KnowsItsEndsAndReportsScrolling) {
    const auto rows = NumberedRows(5);
    const auto link = New<TWindowLink>(*rows, 3);
    EXPECT_TRUE(rows->GetBOF());
    EXPECT_EQ(rows->MoveBy(4), 4);
    // Standing on the last row isn't the end yet: EOF is set only once Next fails to go further.
    EXPECT_FALSE(rows->GetBOF() || rows->GetEOF());
    // The window of 3 moves from rows 1-3 to rows 3-5, which is 2 rows.
    EXPECT_EQ(link->Scrolled, 2);
    const TBookmark last = rows->GetBookmark();
    rows->Next();
    EXPECT_TRUE(rows->GetEOF());
    // Only 4 rows lie before row 5, so the move stops there and returns the distance really
    // covered. Scrolled adds up, and 2 - 2 gives the 0 below.
    EXPECT_EQ(rows->MoveBy(-9), -4);
    EXPECT_TRUE(rows->GetBOF());
    EXPECT_EQ(link->Scrolled, 0);
    rows->GotoBookmark(last);
    EXPECT_EQ(rows->GetFieldValue("Id"), 5);
    // Positions in a window of 3 run from 0 to 2.
    EXPECT_THROW(link->SetActiveRecord(3), EListError);

    const auto empty = NumberedRows(0);
    EXPECT_TRUE(empty->GetBOF() && empty->GetEOF());
    EXPECT_THROW(empty->Delete(), EDatabaseError);
    empty->Close();
    EXPECT_THROW(empty->Next(), EDatabaseError);
}

TEST(DataSet, MovingPostsAChangedRecordAndDropsAnUntouchedOne) {
    const auto rows = NumberedRows(2);
    Log log;
    const auto note = [&](const char* name) { return [&log, name](TDataSet&) { log.push_back(name); }; };
    rows->BeforeEdit = note("edit");
    rows->BeforePost = note("post");
    rows->AfterPost = note("posted");
    rows->AfterCancel = note("cancelled");
    rows->AfterScroll = note("scrolled");
    // Defaults set here don't count as a change by the user, so an inserted record that holds only
    // them is still dropped on moving.
    rows->OnNewRecord = [](TDataSet& dataset) { dataset.SetFieldValue("Name", "Default"); };

    rows->Edit();
    rows->SetFieldValue("Id;Name", Variant::Array({7, "Seven"}));
    rows->Next();
    EXPECT_EQ(log, (Log{"edit", "post", "posted", "scrolled"}));
    rows->Insert();
    log.clear();
    rows->First();
    // No "post" may appear. One scroll belongs to giving up the inserted row, the other to the
    // move to the first.
    EXPECT_EQ(log, (Log{"cancelled", "scrolled", "scrolled"}));
    EXPECT_EQ(rows->GetRecordCount(), 2);
    EXPECT_EQ(rows->GetFieldValue("Name"), "Seven");
}

TEST(DataSet, AFailedPostKeepsTheEditAndCanBeRetried) {
    const auto rows = NumberedRows(2);
    rows->FieldByName("Name").SetRequired(true);
    rows->Edit();
    rows->FieldByName("Name").Clear();
    // Next posts first, so the missing value stops it before it moves, and the record stays in
    // edit mode to be corrected.
    EXPECT_EQ(ThrownMessage([&] { rows->Next(); }), "Field 'Name' must have a value");
    rows->SetFieldValue("Name", "Kept");
    rows->Refusal = "Locked";
    rows->OnPostError = [](TDataSet&, EDatabaseError&, TDataAction& action) { action = daAbort; };
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(rows->GetState(), dsEdit);

    rows->OnPostError = [&](TDataSet&, EDatabaseError&, TDataAction& action) {
        // The cause has to be removed before asking for a retry, or the next attempt would be
        // refused again.
        rows->Refusal.clear();
        action = daRetry;
    };
    rows->Post();
    EXPECT_EQ(rows->Lookup("Id", 1, "Name"), "Kept");
}

TEST(DataSet, AFailingNewRecordHandlerLeavesTheWindowAsItWas) {
    const auto rows = NumberedRows(4);
    const auto link = New<TWindowLink>(*rows, 3);
    rows->Next();
    rows->OnNewRecord = [](TDataSet&) { Abort(); };
    EXPECT_THROW(rows->Insert(), EAbort);
    EXPECT_EQ(rows->GetState(), dsBrowse);
    EXPECT_EQ(rows->GetFieldValue("Id"), 2);
    // Insert had to make room for a new row in the window. The abort must undo that as well as the
    // state and the position.
    EXPECT_EQ(link->Column("Id"), (Log{"1", "2", "3"}));
}

TEST(DataSet, ComputesCalculatedAndLookupFields) {
    const auto names = NumberedRows(3);
    const auto rows = NumberedRows(2);
    // Fields are added while both datasets are closed. The test never reopens names itself, so the
    // lookup depends on it being opened on the way.
    names->Close();
    rows->Close();
    rows->CreateFields();
    auto& twice = AddField<TIntegerField>(*rows, "Twice", fkCalculated);
    auto& found = AddField<TStringField>(*rows, "Found", fkLookup);
    found.SetKeyFields("Id");
    found.SetLookupDataSet(names);
    found.SetLookupKeyFields("Id");
    EXPECT_EQ(ThrownMessage([&] { rows->Open(); }), "Lookup information for field 'Found' is incomplete");
    found.SetLookupResultField("Name");
    rows->OnCalcFields = [&](TDataSet& dataset) { twice.SetAsInteger(2 * dataset.FieldByName("Id").GetAsInteger()); };
    rows->Open();
    // The window needs a value for each visible row, not just the current one: 2 * 1 and 2 * 2.
    EXPECT_EQ(New<TWindowLink>(*rows, 2)->Column("Twice"), (Log{"2", "4"}));

    rows->Edit();
    EXPECT_FALSE(rows->GetModified());
    rows->SetFieldValue("Id", 3);
    // Both fields follow the edited Id at once, before any Post: 2 * 3 is 6, and row 3 of names is
    // "Name 3". Id 9 has no row there, which gives null and no error.
    EXPECT_EQ(twice.GetValue(), 6);
    EXPECT_EQ(found.GetValue(), "Name 3");
    rows->SetFieldValue("Id", 9);
    EXPECT_TRUE(found.GetIsNull());
    EXPECT_TRUE(found.GetCanModify());
    EXPECT_FALSE(twice.GetCanModify());

    // Freeing a field closes its dataset. The handler in OnCalcFields still refers to twice, so
    // rows must not be opened again with it.
    twice.Free();
    EXPECT_FALSE(rows->GetActive());
}

struct FieldLink : testing::Test {
    void SetUp() override {
        source->SetDataSet(rows);
        // Stands in for a control's display: text always takes the field's current value, or
        // "none" when the link has no field.
        link->OnDataChange = [this](TObject&) { text = link->GetField() ? link->GetField()->GetEditText() : "none"; };
        link->OnUpdateData = [this](TObject&) { link->GetField()->SetEditText(text); };
        // The handlers are set before the link is connected, so connecting already fills text. The
        // lower-case name also shows that case is ignored.
        link->SetFieldName("name");
        link->SetDataSource(source);
    }

    // Declared first and so destroyed last, because the handlers may still write to it while the
    // other members go away.
    std::string text;
    Owned<TMemoryDataSet> rows = NumberedRows(3);
    Owned<TDataSource> source = New<TDataSource>(nullptr);
    Owned<TFieldDataLink> link = New<TFieldDataLink>();
};

TEST_F(FieldLink, WritesWhatWasTypedBeforeTheDataSetMoves) {
    ASSERT_TRUE(link->Edit());
    text = "Typed";
    // Tells the link that text is newer than the field. Without it, Next would have no reason to
    // fetch the typed value.
    link->Modified();
    // A change to another field's layout must not refresh the link, which would overwrite "Typed"
    // before it is stored.
    rows->FieldByName("Id").SetDisplayWidth(3);
    rows->Next();
    EXPECT_EQ(text, "Name 2");
    EXPECT_EQ(rows->Lookup("Id", 1, "Name"), "Typed");

    source->SetAutoEdit(false);
    EXPECT_FALSE(link->Edit());
    link->SetReadOnly(true);
    rows->Edit();
    // The dataset is in edit mode, but a read-only link must not take part in it.
    EXPECT_FALSE(link->GetEditing());
    EXPECT_THROW(link->SetFieldName("Missing"), EDatabaseError);
}

TEST_F(FieldLink, CatchesUpAfterDisabledControlsAndOutlivesItsSource) {
    rows->WithControlsDisabled([&] {
        rows->Close();
        rows->Open();
        rows->Last();
        // Even closing the dataset doesn't reach the link in here, so text keeps the value from
        // before the block.
        EXPECT_EQ(text, "Name 1");
    });
    EXPECT_EQ(text, "Name 3");
    source->SetEnabled(false);
    EXPECT_EQ(text, "none");
    source->SetEnabled(true);
    EXPECT_EQ(text, "Name 3");
    // The source and the link must let go of a dataset that is destroyed before them.
    rows.reset();
    EXPECT_EQ(text, "none");
    source.reset();
    EXPECT_EQ(link->GetDataSource(), nullptr);
}

TEST(DataSet, KeepsItsFieldsInFormFiles) {
    const auto form = New<TComponent>(nullptr);
    form->SetName("Form");
    auto& rows = *New<TMemoryDataSet>(form.get()).release();
    rows.SetName("Rows");
    // The form owns the field and SetDataSet ties it to rows, so the file has to keep that tie as
    // well as the properties.
    auto& price = *New<TBCDField>(form.get()).release();
    price.SetName("RowsPrice");
    price.SetFieldName("Price");
    price.SetMaxValue(Currency::FromDouble(9.5));
    price.SetDisplayLabel("Net");
    price.SetDataSet(&rows);
    // Reading creates components by class name, so the class must be known before ReadForm.
    RegisterClasses({Class<TMemoryDataSet>()});

    const auto copy = New<TComponent>(nullptr);
    ReadForm(WriteForm(*form), *copy);
    // The copy is never opened, so Price can be found only if reading has attached the stored
    // field to its dataset again.
    const auto& read = Cast<TBCDField>(&Cast<TDataSet>(copy->FindComponent("Rows")).FieldByName("Price"));
    EXPECT_EQ(read.GetDisplayName(), "Net");
    EXPECT_EQ(read.GetMaxValue(), Currency::FromDouble(9.5));
}

}  // namespace
}  // namespace qx::test
