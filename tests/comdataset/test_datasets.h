#pragma once

// Two small descendants of TQXComDataset: what they share, and the one of the ADO kind over rows in memory.

#include <functional>
#include <map>
#include <optional>

#include "comdataset/com_dataset.h"
#include "comdataset/fields/blob_fields.h"
#include "comdataset/fields/typed_fields.h"
#include "tests/platform/data/support/memory_dataset.h"
#include "tests/support/testing.h"

namespace qx::test {

/// Keeps four-byte bookmarks and the flags in the record buffers.
class TBookmarkedDataset : public TQXComDataset {
    QX_CLASS(TBookmarkedDataset, TQXComDataset);

protected:
    /// The bookmark of the cursor's row.
    virtual TBookmark CursorBookmark() = 0;

    TFieldClass GetFieldClass(TFieldType type) const override { return CQXDBFieldClasses()[type]; }
    void InitFieldOffsets() override;
    int CalculateBookmarkSize() override { return sizeof(Info::bookmark); }
    int GetBookmarkInfoSize() override { return sizeof(Info); }
    void AssignRecordBufferBookmark(TRecordBuffer buffer) override { SetBookmarkData(buffer, CursorBookmark()); }
    TModifyFlag GetModifyFlag(TRecordBuffer buffer) override { return InfoIn(buffer).modify; }
    void SetModifyFlag(TRecordBuffer buffer, TModifyFlag value) override { InfoIn(buffer).modify = value; }
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override { return InfoIn(buffer).place; }
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) override { InfoIn(buffer).place = value; }
    TBookmark GetBookmarkData(TRecordBuffer buffer) override { return {InfoIn(buffer).bookmark, 4}; }
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark& value) override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalFirst() override;
    void InternalLast() override;

private:
    struct Info {
        TModifyFlag modify;
        TBookmarkFlag place;
        bool hasBookmark;
        char bookmark[4];
    };

    Info& InfoIn(TRecordBuffer buffer) const { return *reinterpret_cast<Info*>(BookmarkInfo(buffer)); }
};

using Row = std::vector<Variant>;

/// Its cursor is as strict as an engine's: there is nothing to read off a row, a move discards a pending edit, and
/// `AppendChunk` adds to whatever the edit holds.
class TAdoDataset : public Implements<TBookmarkedDataset, ado::Fields> {
    QX_CLASS(TAdoDataset, TBookmarkedDataset);

public:
    struct Column {
        std::string name;
        TFieldType type;
        int size = 0;
    };

    void Fill(std::vector<Column> columns, const std::vector<Row>& rows);
    /// The stored value of a row, counted from 1 in the order of adding.
    const Variant& Stored(int row, int column) const { return table_.at(row).at(column); }
    /// Makes the dataset keep its fields, and adds a calculated one.
    template <class Field>
    Field& AddCalculated(const std::string& name) {
        Close();
        GetFieldDefs().Update();
        if (GetFieldCount() == 0) CreateFields();
        Field& field = *New<Field>(this).release();
        field.SetFieldName(name);
        field.SetFieldKind(fkCalculated);
        field.SetDataSet(this);
        return field;
    }
    void SetKey() { SetState(dsSetKey); }
    /// Moves the cursor to a row and the dataset after it, without ending an edit first.
    void Seek(int position);

    Ref<ado::Field> GetItem(const Variant& item) override;
    Ref<IUnknown> COMFields() override { return this; }
    bool ComBOF() override { return shown_.empty() || position_ < 0; }
    bool ComEOF() override { return position_ >= std::ssize(shown_) || shown_.empty(); }
    void MoveFirst() override { MoveTo(0); }
    void MoveNext() override { MoveTo(position_ + 1); }
    void MovePrevious() override { MoveTo(position_ - 1); }
    bool InTransaction() override { return Transaction; }
    void Requery() override;

    /// Stands for the engine's reading of a statement: whether a query shows the row.
    std::function<bool(const std::string& statement, const Row& row)> Selects;
    /// Every statement that was executed.
    Log Statements;
    /// While it is not empty, posts fail with this message.
    std::string Refusal;
    bool Transaction = false;
    bool Unavailable = false;
    Event<void()> OnCursorMove;

    static void Publish(Publisher<TAdoDataset> published);

protected:
    void CreateCOMObject() override;
    void InternalInitFieldDefs() override;
    TBookmark CursorBookmark() override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions, bool syncCursor) override;
    void ComClose() override { shown_.clear(); }
    void ComMoveLast() override { MoveTo(static_cast<int>(shown_.size()) - 1); }
    void ComEdit() override;
    void ComAddNew() override;
    bool ComEdited() override { return pending_ && !adding_; }
    bool ComInserted() override { return pending_ && adding_; }
    void ComPost() override;
    void ComCancel() override { pending_.reset(); }
    void InternalDelete() override;

private:
    friend class TAdoField;

    int CurrentKey();
    void MoveTo(int position);

    std::vector<Column> columns_;
    std::map<int, Row> table_;
    int last_key_ = 0;
    std::vector<int> shown_;
    int position_ = 0;
    std::optional<Row> pending_;
    bool adding_ = false;
};

/// An open table with the fields Id, Name (size 10) and Data, and the rows (1, "Name 1", "Data 1") to `count`.
Owned<TAdoDataset> AdoRows(int count);

/// The routine and the message of the EQXDBError that `action` throws, with ": " between them.
template <class Action>
std::string DBError(Action&& action) {
    try {
        action();
    } catch (const EQXDBError& error) {
        return error.GetRoutineName() + ": " + error.Message;
    }
    return "<nothing was thrown>";
}

}  // namespace qx::test
