/*
 * Runs a bookmarked dataset against a real DAO database in a temporary folder. A small dataset
 * class maps the cursor, edit and search hooks onto a DAO recordset, and the fixture creates the
 * file, the table T and its unique index before opening the dataset. The tests then compare what
 * was written through the dataset with what is read back, after random use and after a post that
 * the engine first refused.
 */
#include "comdataset/dao_creators.h"
#include "tests/comdataset/test_datasets.h"
#include "tests/platform/data/support/random_walk.h"

namespace qx::test {
namespace {

/// The least that it takes to show the table T of a real database.
class TEngineDataset : public TBookmarkedDataset {
    QX_CLASS(TEngineDataset, TBookmarkedDataset);

public:
    Ref<IUnknown> COMFields() override { return rows_->GetFields(); }
    bool ComBOF() override { return rows_->GetBOF(); }
    bool ComEOF() override { return rows_->GetEOF(); }
    void MoveFirst() override { rows_->MoveFirst(); }
    void MoveNext() override { rows_->MoveNext(); }
    void MovePrevious() override { rows_->MovePrevious(); }

    Ref<dao::Database> Database;

protected:
    void CreateCOMObject() override {
        dataset_kind_ = dkDAO;
        // Both members refer to the same recordset: the base class works through com_recordset_,
        // the overrides here through the typed rows_.
        com_recordset_ = rows_ = Database->OpenRecordset("SELECT Name, Data FROM T", dao::dbOpenDynaset);
    }
    void InternalInitFieldDefs() override {
        GetFieldDefs().Clear();
        GetFieldDefs().Add("Name", ftString, 20);
        GetFieldDefs().Add("Data", ftBlob);
    }
    bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                      bool syncCursor) override {
        // FindFirst moves the recordset's own cursor even if syncCursor is false; the flag only
        // decides whether the dataset's records are fetched again around the match.
        rows_->FindFirst(BuildLocateSQLCriteria(keyFields, keyValues, options));
        if (rows_->GetNoMatch()) return false;
        if (syncCursor) ResyncWithScroll({rmExact, rmCenter});
        return true;
    }
    TBookmark CursorBookmark() override { return rows_->GetBookmark().Text(); }
    void InternalGotoBookmark(const TBookmark& bookmark) override { rows_->SetBookmark(Variant::Bytes(bookmark)); }
    void ComClose() override { rows_->Close(); }
    void ComMoveLast() override { rows_->MoveLast(); }
    void ComEdit() override { rows_->Edit(); }
    void ComAddNew() override { rows_->AddNew(); }
    bool ComEdited() override { return rows_->GetEditMode() == 1; }
    bool ComInserted() override { return rows_->GetEditMode() == 2; }
    void ComPost() override {
        rows_->Update();
        // After an AddNew, DAO's Update returns to the record that was current before it. Going to
        // the last modified record makes the posted one current, for inserts and edits alike.
        rows_->SetBookmark(rows_->GetLastModified());
    }
    void ComCancel() override {
        // DAO raises an error if CancelUpdate is called with no edit or insert pending, so the
        // mode is checked first.
        if (ComEdited() || ComInserted()) rows_->CancelUpdate();
    }
    void InternalDelete() override {
        rows_->Delete();
        // DAO leaves the deleted record current but unreadable until the cursor moves.
        rows_->MoveNext();
    }

private:
    Ref<dao::Recordset> rows_;
};

struct OnTheEngine : testing::Test {
    void SetUp() override {
        rows->Database = engine->CreateDatabase(folder / "test.mdb", ";LANGID=0x409;CP=1252;COUNTRY=0");
        rows->Database->Execute("CREATE TABLE T (Name TEXT(20), Data LONGBINARY)");
        // The unique index lets the engine itself refuse a second record of the same name.
        rows->Database->Execute("CREATE UNIQUE INDEX ByName ON T (Name)");
        rows->Open();
    }

    // Members are destroyed in reverse order, so the dataset and the engine let go of the database
    // before its folder is removed.
    TempFolder folder;
    Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO36);
    Owned<TEngineDataset> rows = New<TEngineDataset>(nullptr);
};

TEST_F(OnTheEngine, RandomUseReachesTheFile) {
    for (int i = 0; i < 30; ++i) rows->AppendRecord({"Name " + std::to_string(i)});
    Log expected = RandomWalk(*rows, false).Run(300);
    rows->Close();
    rows->Open();
    Log stored;
    for (; !rows->GetEOF(); rows->Next()) stored.push_back(rows->FieldByName("Name").GetAsString());
    // The query has no ORDER BY, so the stored order is not defined; sorting both lists compares
    // the contents alone.
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(OnTheEngine, ACorrectedPostStoresItsBlobOnce) {
    // 149999 zero bytes and a final 'x' make 150000 bytes. A copy that stopped at a zero byte or
    // lost its end would differ.
    const std::string bytes = std::string(149999, '\0') + 'x';
    rows->AppendRecord({"'t Hooft"});
    rows->Append();
    rows->SetFieldValue("Name;Data", Variant::Array({"'t Hooft", bytes}));
    EXPECT_THROW(rows->Post(), EOleException);
    // The refused post leaves the insert open with its blob, so only the name is set again before
    // the second post.
    rows->SetFieldValue("Name", "Other");
    rows->Post();
    EXPECT_EQ(rows->FieldByName("Data").GetDisplayText(), "<Binary Data, Size: 150000 Bytes>");
    EXPECT_TRUE(rows->Lookup("Name", "Other", "Data") == bytes);
    EXPECT_TRUE(rows->Locate("Name", "'t Hooft"));
    EXPECT_TRUE(rows->FieldByName("Data").GetIsNull());
}

}  // namespace
}  // namespace qx::test
