/*
 * Checks the dataset through TAdoDataset: moving, editing, searching, calculated fields,
 * parameters, form files and sorting. Many tests take their rows from AdoRows, where row k holds
 * Id k, "Name k" and "Data k", act on the dataset and compare its fields with Stored, which takes
 * a row counted from 1 and a column counted from 0. A TWindowLink plays a grid that reads several
 * rows at once, which shows whether painting disturbs the current record.
 */
#include "comdataset/sorting.h"
#include "foundation/errors/exceptions.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/comdataset/test_datasets.h"
#include "tests/platform/data/support/random_walk.h"

namespace qx::test {
namespace {

/// Adds the calculated field Shout, the name and "!", and opens the dataset again.
TField& AddShout(TAdoDataset& rows) {
    TField& shout = rows.AddCalculated<TStringField>("Shout");
    rows.OnCalcFields = [&shout](TDataSet& dataset) {
        shout.SetAsString(dataset.FieldByName("Name").GetAsString() + "!");
    };
    rows.Open();
    return shout;
}

TEST(ComDataset, AgreesWithAListThroughRandomUse) {
    RandomWalk(*AdoRows(30), false).Run(1200);

    // The second walk runs with handlers that read a field whenever the cursor moves and before
    // scrolls, posts, cancels and deletes. Such a read falls in the middle of an operation and
    // must not change its outcome.
    const auto busy = AdoRows(30);
    AddShout(*busy);
    const auto readName = [&] { busy->FieldByName("Name").GetAsString(); };
    busy->OnCursorMove = readName;
    busy->BeforeScroll = busy->BeforePost = busy->BeforeCancel = busy->BeforeDelete = [&](TDataSet&) { readName(); };
    RandomWalk(*busy, false).Run(600);
}

TEST(ComDataset, PaintingOtherRowsNeitherScrollsNorRedirectsAChange) {
    const auto rows = AdoRows(200);
    const auto grid = New<TWindowLink>(*rows, 10);
    int scrolls = 0;
    rows->AfterScroll = [&](TDataSet&) { ++scrolls; };
    EXPECT_EQ(grid->Column("Id").back(), "10");
    EXPECT_EQ(scrolls, 0);

    // MoveBy(2) goes from Id 1 to Id 3. The grid is read before the edit and again before the
    // post, so other rows have been visited each time; the change must still land in row 3 alone,
    // which the loop checks over all 200 rows.
    rows->MoveBy(2);
    grid->Column("Id");
    rows->Edit();
    rows->SetFieldValue("Name", "Changed");
    grid->Column("Id");
    rows->Post();
    for (int id = 1; id <= 200; ++id)
        EXPECT_EQ(rows->Stored(id, 1), id == 3 ? "Changed" : "Name " + std::to_string(id));
    EXPECT_EQ(rows->Stored(3, 1).Type(), varOleStr);
}

TEST(ComDataset, SearchingDuringAnEditChangesOnlyTheEditedRow) {
    const auto rows = AdoRows(9);
    const TField& shout = AddShout(*rows);
    rows->BeforeScroll = [](TDataSet& dataset) { dataset.GetFieldValue("Id"); };
    rows->Edit();
    rows->SetFieldValue("Name", "First");
    // The row that is looked up gets its calculated field from its own name, "Name 7!", while the
    // edited record keeps "First" and its modified mark.
    EXPECT_EQ(rows->Lookup("Id", 7, "Name;Shout"), Variant::Array({"Name 7", "Name 7!"}));
    EXPECT_TRUE(rows->Lookup("Id", 70, "Name").IsNull());
    EXPECT_EQ(shout.GetValue(), "First!");
    EXPECT_TRUE(rows->GetModified());

    // A search that succeeds leaves the row and so posts the pending edit, as the stored "First"
    // shows further down.
    EXPECT_TRUE(rows->Locate("Id", 5));
    EXPECT_EQ(shout.GetValue(), "Name 5!");
    rows->Edit();
    rows->SetFieldValue("Name", "Fifth");
    // Seek counts from 0, so 7 is the row with Id 8. Leaving row 5 posts "Fifth".
    rows->Seek(7);
    EXPECT_EQ(rows->GetFieldValue("Name"), "Name 8");
    EXPECT_EQ(rows->Stored(1, 1), "First");
    EXPECT_EQ(rows->Stored(5, 1), "Fifth");

    // A failed search must not move the dataset: Next goes from Id 8 to Id 9.
    EXPECT_FALSE(rows->Locate("Id", 70));
    rows->Next();
    EXPECT_EQ(rows->GetFieldValue("Id"), 9);
}

TEST(ComDataset, LookupNeedsNoCalculatedField) {
    const auto rows = AdoRows(5);
    EXPECT_EQ(rows->Lookup("Id", 4, "Name"), "Name 4");
    // The lookup visited row 4, but the dataset is still on row 1, so Next arrives at 2.
    rows->Next();
    EXPECT_EQ(rows->GetFieldValue("Id"), 2);
}

TEST(ComDataset, MovesOnFromItsOwnRecordWhereverTheCursorWasLeft) {
    const auto rows = AdoRows(5);
    // These two calls move the cursor and leave the dataset's current record at Id 1. Next has to
    // start from that record and not from where the cursor stands.
    rows->MoveNext();
    rows->MoveNext();
    rows->Next();
    EXPECT_EQ(rows->GetFieldValue("Id"), 2);
}

TEST(ComDataset, AnAbandonedNewRecordLeavesNoTrace) {
    const auto rows = AdoRows(3);
    const auto grid = New<TWindowLink>(*rows, 2);
    // The handler fills a field and then aborts, which leaves a half-made record behind. The grid
    // must not show it: its two lines hold rows 1 and 2, and after Last rows 2 and 3.
    rows->OnNewRecord = [](TDataSet& dataset) {
        dataset.SetFieldValue("Name", "Ghost");
        Abort();
    };
    EXPECT_THROW(rows->Insert(), EAbort);
    EXPECT_EQ(grid->Column("Name"), (Log{"Name 1", "Name 2"}));
    rows->Last();
    EXPECT_EQ(grid->Column("Name"), (Log{"Name 2", "Name 3"}));
}

// A field that joins a closed dataset takes part in the edits after the next opening, and one that has left none.
TEST(ComDataset, EditsWithTheFieldsThatItHasNow) {
    const auto rows = AdoRows(1);
    rows->Close();
    rows->GetFieldDefs().Update();
    // Fields created here outlast the closing, so the next opening works with this set, less the
    // one freed below.
    rows->CreateFields();
    rows->FieldByName("Name").Free();
    rows->Open();
    rows->AppendRecord({2});
    rows->Close();
    // The dataset is the owner of the field and frees it, so the smart pointer has to let go.
    auto& name = *New<TQXDBStringField>(rows.get()).release();
    name.SetFieldName("Name");
    name.SetSize(10);
    name.SetDataSet(rows.get());
    rows->FieldByName("Data").Free();
    rows->Open();
    // The fields are now Id and Name, and the values go to them in that order. Data has no field
    // any more and stays Null.
    rows->AppendRecord({3, "Name 3"});
    EXPECT_EQ(rows->Stored(3, 1), "Name 3");
    EXPECT_EQ(rows->Stored(3, 2), Null);
}

TEST(ComDataset, KeepsCalculatedValuesInItsBuffers) {
    const auto rows = AdoRows(3);
    auto& flag = rows->AddCalculated<TBooleanField>("Odd");
    auto& text = rows->AddCalculated<TStringField>("Text");
    rows->OnCalcFields = [&](TDataSet& dataset) {
        const int id = dataset.FieldByName("Id").GetAsInteger();
        flag.SetAsBoolean(id % 2 == 1);
        // Row 1 gets a text, row 2 an empty one and row 3 none. The last must read as Null,
        // neither as an empty text nor as a value left over from another row.
        if (id < 3) text.SetAsString(id == 1 ? "one" : "");
    };
    rows->Open();
    EXPECT_EQ(New<TWindowLink>(*rows, 3)->Column("Odd"), (Log{"True", "False", "True"}));
    for (const Variant& expected : Row{"one", "", Null}) {
        EXPECT_EQ(text.GetValue(), expected);
        rows->Next();
    }
    text.SetReadOnly(true);
    EXPECT_EQ(DBError([&] { text.SetAsString("x"); }), "SetFieldData: Field 'Text' in Recordset 'Rows' is Readonly.");
    // In this state the field accepts a text although it is still read-only.
    rows->SetKey();
    text.SetAsString("The key buffer owns this text until the open dataset is freed.");
}

/// A text field that is handed raw bytes, as a descendant's own field may hand them.
class TRawTextField : public TStringField {
    QX_CLASS(TRawTextField, TStringField);

public:
    using TStringField::SetData;
};

// A text longer than its slot is cut before the first character that would not fit whole.
TEST(ComDataset, CutsTextsInItsBuffersOnWholeCharacters) {
    const auto rows = AdoRows(1);
    auto& text = rows->AddCalculated<TRawTextField>("Text");
    text.SetSize(2);  // 9 bytes with the terminator.
    rows->Open();
    rows->SetKey();
    // The slot holds 8 bytes of text. "aäöüß" has 1 + 4 * 2 = 9, so the last letter goes and 7
    // bytes remain; "abcdefg€" has 7 + 3 = 10 and is cut to 7; "abcdefgh" fits exactly. The bytes
    // \x80 form no whole character, so that text is simply cut at 3 + 5 = 8 bytes.
    for (const auto& [given, kept] : {std::pair<std::string, std::string>{"aäöüß", "aäöü"},
                                      {"äöüß€", "äöüß"},
                                      {"abcdefg€", "abcdefg"},
                                      {"abcdefgh", "abcdefgh"},
                                      {"abc\x80\x80\x80\x80\x80\x80", "abc\x80\x80\x80\x80\x80"},
                                      {"", ""}}) {
        text.SetData(given.c_str());
        EXPECT_EQ(text.GetAsString(), kept) << given;
    }
}

TEST(ComDataset, GuardsItsState) {
    const auto rows = AdoRows(0);
    EXPECT_TRUE(rows->GetFieldValue("Id").IsNull());
    EXPECT_EQ(DBError([&] { rows->CheckInactive(); }),
              "CheckInActive: The Operation is not possible while the Object is Active");
    EXPECT_EQ(ThrownMessage<EQXException>([&] { rows->SetLockStrategy(lkReadOnly); }),
              "The LockStrategy Property cannot be changed while the Object is active");
    EXPECT_THROW(rows->SetRecordSetType(rtQuery), EQXException);
    EXPECT_THROW(rows->SetTableName("Other"), EQXException);

    rows->Close();
    // With this set, Open returns without an exception but leaves the dataset inactive. First is
    // therefore refused, while the setters below, which need an inactive dataset, are accepted.
    rows->Unavailable = true;
    rows->Open();
    EXPECT_EQ(DBError([&] { rows->First(); }), "CheckActive: The Operation is only possible on an active Object");
    rows->SetRecordSetType(rtSchema);
    rows->SetTableName("");
    EXPECT_EQ(DBError([&] { rows->SetTableName("T"); }),
              "SetTableName: The TableName property cannot be used for this Type of Recordset.");
}

TEST(ComDataset, CopiesRecordsByFieldName) {
    const auto source = AdoRows(2);
    const auto dest = AdoRows(1);
    source->Last();
    EXPECT_EQ(DBError([&] { source->AssignRecordTo(dest); }),
              "AssignRecordTo: Destination DataSet must be in Edit or Insert Mode.");
    EXPECT_EQ(DBError([&] { dest->AssignRecordFrom(source); }), "AssignRecordFrom: Must be in Edit or Insert Mode.");
    // A read-only field is passed over in the copy: Id stays 1, while Name and Data come from row
    // 2 of the source.
    dest->FieldByName("Id").SetReadOnly(true);
    dest->Edit();
    dest->AssignRecordFrom(source);
    dest->Post();
    EXPECT_EQ(dest->GetFieldValue("Id;Name;Data"), Variant::Array({1, "Name 2", "Data 2"}));
}

TEST(ComDataset, TakesItsSettingsFromItsOwner) {
    const auto model = New<TAdoDataset>(nullptr);
    model->SetRecordSetType(rtSnapshot);
    model->SetSQLText("SELECT * FROM T WHERE A = :A");
    model->GetParams().ParamByName("A").SetValue(4);
    model->SetDetailUpdateDelay(5);
    model->SetIndex("ByName");
    const auto source = New<TDataSource>(nullptr);
    source->SetDataSet(model);

    // Having the data source as owner is enough for the copy to take the SQL, the parameter value,
    // the delay and the index of the source's dataset.
    const auto copy = New<TAdoDataset>(source.get());
    EXPECT_EQ(Trim(copy->GetPreparedSQLStatement()), "SELECT * FROM T WHERE A = 4");
    EXPECT_EQ(copy->GetDetailUpdateDelay(), 5);
    EXPECT_EQ(copy->GetIndex(), "ByName");
    const auto table = Query<IQXGetTableName>(copy);
    EXPECT_EQ(table->GetTableName(), "T");
    EXPECT_TRUE(Query<IQXVerifyActivation>(table));
    EXPECT_FALSE(Query<IQXTransactions>(table));
}

TEST(ComDataset, SurvivesAFormFile) {
    RegisterClasses({Class<TAdoDataset>()});
    const auto form = New<TComponent>(nullptr);
    form->SetName("Form");
    auto& orders = *New<TAdoDataset>(form.get()).release();
    orders.SetName("Orders");
    // Set before the type becomes rtQuery. The name has to be written along with the query's SQL,
    // since it is expected again when the copy is switched to rtTable.
    orders.SetTableName("Orders");
    orders.SetRecordSetType(rtQuery);
    orders.SetSQLText("SELECT * FROM T WHERE A = :A");
    orders.GetParams().ParamByName("A").SetValue("x");
    orders.SetDetailUpdateDelay(0);
    auto& price = *New<TQXDBCurrencyField>(form.get()).release();
    price.SetName("Price");
    price.SetFieldName("Price");
    price.SetCurrency(false);
    price.SetDataSet(&orders);

    const auto copy = New<TComponent>(nullptr);
    ReadForm(WriteForm(*form), *copy);
    auto& read = Cast<TAdoDataset>(copy->FindComponent("Orders"));
    EXPECT_EQ(read.GetDetailUpdateDelay(), 0);
    EXPECT_EQ(Trim(read.GetPreparedSQLStatement()), "SELECT * FROM T WHERE A = 'x'");
    EXPECT_FALSE(Cast<TQXDBCurrencyField>(&read.FieldByName("Price")).GetCurrency());
    read.SetRecordSetType(rtTable);
    EXPECT_EQ(read.GetTableName(), "Orders");
    EXPECT_EQ(GetClass("TQXDBField"), Class<com::TQXDBField>());
}

TEST(ComDataset, AWrittenFormFindsTheParametersInItsSQL) {
    RegisterClasses({Class<TAdoDataset>()});
    const auto form = New<TComponent>(nullptr);
    ReadForm(
        "object Form: TComponent\n  object Orders: TAdoDataset\n    RecordSetType = rtQuery\n"
        "    SQL.Strings = (\n      \"SELECT * FROM T WHERE A = :A\")\n  end\nend\n",
        *form);
    auto& read = Cast<TAdoDataset>(form->FindComponent("Orders"));
    // The form text holds no parameters, so this one can only come from parsing the SQL as it is
    // read.
    ASSERT_EQ(read.GetParams().GetCount(), 1);
    read.GetParams().ParamByName("A").SetValue("x");
    EXPECT_EQ(Trim(read.GetPreparedSQLStatement()), "SELECT * FROM T WHERE A = 'x'");
}

struct Indexes : testing::Test {
    void SetUp() override {
        rows->Fill({{"E-Mail", ftString}, {"Name", ftString}, {"Name2", ftString}, {"City", ftString}},
                   {{"", "", "", ""}});
        // The names are chosen to expose partial matches: Name2 begins with Name, E-Mail contains
        // a hyphen like the sign before City, and City is only the second field of its index.
        rows->GetIndexDefs().Add("Second", "+Name2");
        rows->GetIndexDefs().Add("Both", "+Name;-City");
        rows->GetIndexDefs().Add("Key", "+E-Mail", {ixPrimary});
        rows->Open();
    }

    Log VisibleFields() const {
        Log names;
        for (const TField* field : rows->GetFields()) {
            if (field->GetVisible()) names.push_back(field->GetFieldName());
        }
        return names;
    }

    Owned<TAdoDataset> rows = New<TAdoDataset>(nullptr);
};

TEST_F(Indexes, AreFoundByWholeFieldNames) {
    EXPECT_EQ(rows->FieldsOfIndex("BOTH"), "Name;City");
    // Both is found because Name is its first field; Second, though defined earlier, is on Name2.
    // City leads no index and so finds none, yet it still counts as an index field.
    EXPECT_EQ(rows->IndexForFields("[name]"), "Both");
    EXPECT_EQ(rows->IndexForFields("e-mail;"), "Key");
    EXPECT_EQ(rows->IndexForFields("City"), "");
    EXPECT_EQ(rows->IndexForFields(""), "");
    EXPECT_EQ(rows->PrimaryIndex(), "Key");
    EXPECT_TRUE(rows->FieldByName("City").GetIsIndexField());
    EXPECT_FALSE(rows->IsIndexedField("Mail") || rows->IsIndexedField(" ;"));
    EXPECT_TRUE(QXIsKeyField(&rows->FieldByName("E-Mail")));
    EXPECT_FALSE(QXIsKeyField(&rows->FieldByName("Name")));
}

TEST_F(Indexes, SortATableAfterPostingItsEdit) {
    rows->Edit();
    rows->SetFieldValue("City", "Rome");
    // Sorting posts the pending edit first. It then uses the index Both, which begins with Name,
    // so City becomes a sort field as well.
    QXSetSortFields(rows, "[Name]");
    EXPECT_EQ(rows->Stored(1, 3), "Rome");
    EXPECT_EQ(QXGetSortFields(rows), "Name;City");
    EXPECT_TRUE(QXIsSortField(&rows->FieldByName("Name")));
    EXPECT_FALSE(QXIsSortField(&rows->FieldByName("Name2")));
    rows->SetAttributes({daOnlySortFieldsVisible});
    EXPECT_EQ(VisibleFields(), (Log{"Name", "City"}));
}

TEST_F(Indexes, AQueryIsSortedByItsClause) {
    rows->Close();
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T;");
    rows->SetAttributes({daOnlySortFieldsVisible});
    rows->Open();
    EXPECT_EQ(VisibleFields().size(), 4u);
    QXSetSortFields(rows, "[City]");
    EXPECT_TRUE(QXIsSortField(&rows->FieldByName("City")));
    // The first semicolon is also the last character, so the new clause was put in before it.
    EXPECT_EQ(rows->Statements.back().find(';'), rows->Statements.back().size() - 1);
    QXSetSortFields(rows, "Name DESC, [E-Mail] asc");
    // The names come in the order of the dataset's fields, not in that of the clause.
    EXPECT_EQ(VisibleFields(), (Log{"E-Mail", "Name"}));
    // Desc is part of a name inside the brackets and a name of its own as the second item; neither
    // may be taken for a sort direction.
    EXPECT_EQ(QXOrderByFieldNames("[Short Desc], Desc"), (Log{"Short Desc", "Desc"}));
}

}  // namespace
}  // namespace qx::test
