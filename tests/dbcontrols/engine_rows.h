#pragma once

// A query over the table T of a real database file, with record numbers, for the data-aware controls to show.

#include "comdataset/dao_creators.h"
#include "platform/data/data_source.h"
#include "platform/gui/controls/form.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {

class TEngineRows : public TBookmarkedDataset {
    QX_CLASS(TEngineRows, TBookmarkedDataset);

public:
    Ref<IUnknown> COMFields() override { return rows_->GetFields(); }
    bool ComBOF() override { return rows_->GetBOF(); }
    bool ComEOF() override { return rows_->GetEOF(); }
    void MoveFirst() override { rows_->MoveFirst(); }
    void MoveNext() override { rows_->MoveNext(); }
    void MovePrevious() override { rows_->MovePrevious(); }
    void Requery() override;

    bool IsSequenced() override { return true; }
    int GetRecordCount() override;
    int GetRecNo() override;
    void SetRecNo(int value) override;
    void SetKey() { SetState(dsSetKey); }
    bool GetCanModify() override { return !ReadOnly; }
    /// Like a snapshot.
    bool ReadOnly = false;
    /// How many rows the engine has read since the last call.
    int TakeCursorMoves() { return std::exchange(cursor_moves_, 0); }

    Ref<dao::Database> Database;

protected:
    void Create(TComponent* owner) override;
    void CreateCOMObject() override;
    void InternalInitFieldDefs() override;
    bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options,
                      bool syncCursor) override;
    TBookmark CursorBookmark() override { return rows_->GetBookmark().Text(); }
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    std::string SQLWildcardChar() const override { return "*"; }
    void ComClose() override { rows_->Close(); }
    void ComMoveLast() override { rows_->MoveLast(); }
    void ComEdit() override { rows_->Edit(); }
    void ComAddNew() override { rows_->AddNew(); }
    bool ComEdited() override { return rows_->GetEditMode() == 1; }
    bool ComInserted() override { return rows_->GetEditMode() == 2; }
    void ComPost() override;
    void ComCancel() override;
    void InternalDelete() override;

private:
    Ref<dao::Recordset> rows_;
    int cursor_moves_ = 0;
};

/// A database file with the table T (Id, Name, City, Amount, Notes, Photo) and `count` rows: Id i, "Name i",
/// "City i % 7", i * 1.5, and Null.
struct EngineTable {
    explicit EngineTable(int count);
    /// The names in the file, by Id, read past the dataset.
    std::vector<std::string> StoredNames();

    TempFolder folder;
    Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO36);
    Ref<dao::Database> database;
    Owned<TEngineRows> rows = New<TEngineRows>(nullptr);
    Owned<TDataSource> source = New<TDataSource>(nullptr);
    Owned<TForm> form = New<TForm>(nullptr);
};

}  // namespace qx::test
