#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "platform/jet/internal/objects/database.h"

namespace qx::jet {

class RemoteCursor;
class TableCursor;

/// A position and an edit buffer on a cursor.
class TRecordset : public Implements<TObject, Recordset, DaoObject, IDispatch> {
    QX_CLASS(TRecordset, TObject);

public:
    bool IsOpen() const { return cursor_ != nullptr; }

    // For its fields.
    const Variant& ValueAt(int column);
    void SetValueAt(int column, const Variant& value);
    void AppendAt(int column, const Variant& chunk);

    HRESULT GetIDsOfNames(std::span<const std::u16string_view> names, std::span<DISPID> ids) override;
    HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) override;
    Ref<Properties> GetProperties() override;

    std::string GetName() override { return Checked(source_.name); }
    std::int16_t GetType() override { return Checked(static_cast<std::int16_t>(source_.type)); }
    Ref<Database> GetParent() override { return Checked(database_); }
    Ref<Fields> GetFields() override { return Checked(fields_); }
    Variant GetCollect(const Variant& item) override { return GetFields()->GetItem(item)->GetValue(); }
    void SetCollect(const Variant& item, const Variant& value) override { GetFields()->GetItem(item)->SetValue(value); }
    Variant GetRows(const Variant& numRows) override;
    void Close() override;

    bool GetBOF() override { return IsAt(Place::BeforeFirst); }
    bool GetEOF() override { return IsAt(Place::AfterLast); }
    int GetRecordCount() override { return Polled().Count(); }
    bool GetBookmarkable() override { return Checked(true); }
    Variant GetBookmark() override;
    void SetBookmark(const Variant& value) override;
    Variant GetLastModified() override;
    int GetAbsolutePosition() override;
    void SetAbsolutePosition(int value) override;
    float GetPercentPosition() override;
    void SetPercentPosition(float value) override;
    void MoveFirst() override { Land(Polled().Step(nullptr, Direction::Forward), Direction::Forward); }
    void MoveLast(int) override { Land(Polled().Step(nullptr, Direction::Backward), Direction::Forward); }
    void MoveNext() override { Step(Direction::Forward); }
    void MovePrevious() override { Step(Direction::Backward); }
    void Move(int rows, const Variant& startBookmark) override;

    bool GetNoMatch() override { return Checked(no_match_); }
    void FindFirst(const std::string& criteria) override { Find(criteria, Direction::Forward, true); }
    void FindLast(const std::string& criteria) override { Find(criteria, Direction::Backward, true); }
    void FindNext(const std::string& criteria) override { Find(criteria, Direction::Forward, false); }
    void FindPrevious(const std::string& criteria) override { Find(criteria, Direction::Backward, false); }
    Ref<Indexes> GetIndexes() override;
    std::string GetIndex() override;
    void SetIndex(const std::string& value) override;
    void Seek(const std::string& comparison, std::span<const Variant> keys) override;

    bool GetUpdatable() override { return Rows().IsUpdatable(); }
    std::int16_t GetEditMode() override { return Checked(static_cast<std::int16_t>(edit_.mode)); }
    void Edit() override;
    void AddNew() override;
    void Update(int updateType, bool force) override;
    void CancelUpdate(int updateType) override;
    void Delete() override;
    bool GetLockEdits() override { return Checked(lock_edits_); }
    void SetLockEdits(bool value) override { lock_edits_ = Checked(value); }
    bool GetTransactions() override { return GetUpdatable() && database_->GetTransactions(); }
    std::string GetValidationRule() override { return Checked(std::string()); }
    std::string GetValidationText() override { return Checked(std::string()); }

    Variant GetDateCreated() override;
    Variant GetLastUpdated() override;
    bool GetRestartable() override {
        return GetType() != dbOpenTable && !(source_.name.empty() && source_.sql.empty());
    }
    void Requery(const Variant& newQueryDef) override;
    Ref<QueryDef> CopyQueryDef() override;
    Ref<Recordset> Clone() override { return Checked(database_)->Adopt(source_, cursor_); }
    Ref<Recordset> OpenRecordset(const Variant& type, const Variant& options) override;
    int GetCacheSize() override { return Checked(cache_size_); }
    void SetCacheSize(int value) override;
    void FillCache(const Variant& rows, const Variant& startBookmark) override;

    Ref<Connection> GetConnection() override { return Checked(database_)->GetConnection(); }
    void SetConnection(Connection* value) override;
    THandle GethStmt() override { return Checked(THandle{0}); }
    int GetODBCFetchCount() override;
    int GetODBCFetchDelay() override;
    bool GetStillExecuting() override;
    void Cancel() override;
    bool NextRecordset() override;
    int GetUpdateOptions() override;
    void SetUpdateOptions(int value) override;
    int GetBatchSize() override;
    void SetBatchSize(int value) override;
    int GetBatchCollisionCount() override;
    Variant GetBatchCollisions() override;
    std::int16_t GetRecordStatus() override;

    Ref<Recordset> ListFields() override { return Checked(database_)->ListColumns(cursor_->Columns()); }
    Ref<Recordset> ListIndexes() override;

protected:
    void Create(TDatabase& database, RecordSource source, std::shared_ptr<Cursor> cursor);

private:
    /// `Deleted`: between the neighbours of `row_`.
    enum class Place { BeforeFirst, OnRow, Deleted, AfterLast };

    struct PendingEdit {
        int mode = dbEditNone;
        RowPtr original;
        Values values;
        std::vector<bool> assigned;
        std::vector<bool> chunked;
        Lock lock;
    };

    template <class T>
    T Checked(T value) const {
        Rows();
        return value;
    }
    Cursor& Rows() const;
    /// The rows, aware of what other processes have written.
    Cursor& Polled() const;
    TableCursor& Table() const;
    RemoteCursor& Remote() const;

    void Use(std::shared_ptr<Cursor> cursor);
    bool IsAt(Place end);
    void Synchronize();
    const RowPtr& CurrentRow();
    /// Goes to the row; with none, beyond the end in that direction.
    void Land(RowPtr row, Direction direction);
    void Step(Direction direction);
    void Find(const std::string& criteria, Direction direction, bool fromEnd);
    void Discard();
    /// Starts an edit of the values in `edit_.values`.
    void StartEdit(int mode);
    void WriteEdit();

    Ref<TDatabase> database_;
    RecordSource source_;
    std::shared_ptr<Cursor> cursor_;
    TableCursor* table_ = nullptr;
    Ref<Fields> fields_;
    Ref<Properties> properties_;

    Place place_ = Place::BeforeFirst;
    RowPtr row_;
    std::uint64_t row_version_ = 0;
    PendingEdit edit_;
    /// Where a new row's values are made, so that a failure leaves the pending edit as it was.
    Values new_values_;
    /// The values that an update writes, kept for their storage.
    Assignments assignments_;
    RowId last_modified_ = 0;
    bool no_match_ = false;
    /// The rows that the last criteria may hold for, as the file was then.
    struct {
        std::string criteria;
        std::uint64_t version = 0;
        std::optional<std::unordered_set<RowId>> rows;
    } found_;
    bool lock_edits_ = true;
    int cache_size_ = 0;
    int batch_size_ = 15;
    std::vector<RowId> collisions_;
};

}  // namespace qx::jet
