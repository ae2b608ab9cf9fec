#pragma once

// A dataset over rows in memory, for the tests of everything that works with any dataset. Link qx_test_dataset.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/data/data_source.h"

namespace qx::test {

/// Define its columns with `GetFieldDefs().Add`, open it, and add rows with `AppendRecord`. They outlast `Close`.
class TMemoryDataSet : public TDataSet {
    QX_CLASS(TMemoryDataSet, TDataSet);

public:
    bool GetCanModify() override { return !ReadOnly; }
    bool IsSequenced() override { return true; }
    int GetRecordCount() override { return static_cast<int>(rows_.size()); }
    int GetRecNo() override;
    void SetRecNo(int value) override { MoveBy(value - GetRecNo()); }
    bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options = {}) override;
    Variant Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) override;
    bool BookmarkValid(const TBookmark& bookmark) override { return IndexOf(bookmark) >= 0; }
    Ref<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;
    bool GetFieldData(const TField& field, void* dest) override;
    void SetFieldData(TField& field, const void* source) override;

    /// Enters dsSetKey with empty fields; `Post` and `Cancel` leave it.
    void SetKey();

    bool ReadOnly = false;
    /// While it is not empty, posts and deletions fail with this message.
    std::string Refusal;

    static void Publish(Publisher<TMemoryDataSet> published);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return open_; }
    void InternalInitFieldDefs() override {}
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override { cursor_ = -1; }
    void InternalLast() override { cursor_ = GetRecordCount(); }
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer buffer) override { InternalGotoBookmark(RowIn(buffer).bookmark); }
    void InternalPost() override;
    void InternalDelete() override;

    TRecordBuffer AllocRecordBuffer() override { return reinterpret_cast<TRecordBuffer>(&buffer_rows_.emplace_back()); }
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    void InternalInitRecord(TRecordBuffer buffer) override { RowIn(buffer) = {}; }
    void ClearCalcFields(TRecordBuffer buffer) override;
    TBookmark GetBookmarkData(TRecordBuffer buffer) override { return RowIn(buffer).bookmark; }
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark& value) override { RowIn(buffer).bookmark = value; }
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override { return RowIn(buffer).flag; }
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) override { RowIn(buffer).flag = value; }

private:
    struct Row {
        std::map<std::string, std::string> cells;  // Raw values by field name; a Null has none.
        TBookmark bookmark;
        TBookmarkFlag flag = bfCurrent;
    };

    static Row& RowIn(TRecordBuffer buffer) { return *reinterpret_cast<Row*>(buffer); }
    Row* ShownRow();
    Row& WritableRow();
    int IndexOf(const TBookmark& bookmark) const;
    Variant ValueIn(Row row, const std::string& fields);
    Row* FindRow(const std::string& keyFields, const Variant& keyValues, TLocateOptions options);

    std::vector<Row> rows_;
    std::list<Row> buffer_rows_;
    Row key_;
    int cursor_ = -1;
    int last_id_ = 0;
    bool open_ = false;
};

/// An open dataset with the fields Id and Name, and the records (1, "Name 1") to (count, "Name count").
Owned<TMemoryDataSet> NumberedRows(int count);

/// A link that sees several rows, as a grid does.
class TWindowLink : public TDataLink {
    QX_CLASS(TWindowLink, TDataLink);

public:
    /// The display text of a field in each row that the link sees.
    std::vector<std::string> Column(const std::string& fieldName);

    /// Called for every event that reaches the link, after the link has handled it; `field` only for deFieldChange.
    Event<void(TDataEvent event, TField* field)> OnEvent;
    int Scrolled = 0;

protected:
    /// Shows the dataset through a data source of its own.
    void Create(TDataSet& dataset, int rows);
    void DataSetScrolled(int distance) override { Scrolled += distance; }
    void DataEvent(TDataEvent event, TDataEventInfo info) override;

private:
    Owned<TDataSource> own_source_;
};

}  // namespace qx::test
