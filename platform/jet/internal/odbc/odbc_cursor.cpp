/*
 * Shows the rows of an ODBC result as an editable list and carries transactions over to the
 * connection. OdbcCursor numbers its rows by slot: fetched rows first, then the added ones, which
 * map to the client cursor's slots through added_. In batch mode changes gather in pending_ and
 * are laid over the client's values until WriteBatch sends them; otherwise they are written at
 * once. Link turns nested transaction levels into one ODBC transaction with savepoints, and its
 * rollback count tells cursors when to reread what they wrote.
 */
#include "platform/jet/internal/odbc/odbc_cursor.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace qx::jet {
namespace {

using Guard = odbc::ClientCursor::Guard;

/// Longer texts and binaries are long values.
constexpr SQLULEN kLongestShortValue = 8000;

// Types that are not listed, SQL_VARCHAR among them, become dbText in ColumnFor.
constexpr std::pair<SQLSMALLINT, int> kTypes[] = {
    {SQL_BIT, dbBoolean},
    {SQL_TINYINT, dbInteger},
    {SQL_SMALLINT, dbInteger},
    {SQL_INTEGER, dbLong},
    {SQL_BIGINT, dbBigInt},
    {SQL_REAL, dbDouble},
    {SQL_FLOAT, dbFloat},
    {SQL_DOUBLE, dbDouble},
    {SQL_NUMERIC, dbNumeric},
    {SQL_DECIMAL, dbDecimal},
    {SQL_TYPE_DATE, dbDate},
    {SQL_TYPE_TIME, dbTime},
    {SQL_TYPE_TIMESTAMP, dbTimeStamp},
    {SQL_CHAR, dbChar},
    {SQL_WCHAR, dbChar},
    {SQL_LONGVARCHAR, dbMemo},
    {SQL_WLONGVARCHAR, dbMemo},
    {SQL_BINARY, dbBinary},
    {SQL_VARBINARY, dbVarBinary},
    {SQL_LONGVARBINARY, dbLongBinary},
    {SQL_GUID, dbGUID},
};

Column ColumnFor(const odbc::ColumnInfo& info) {
    const auto* known =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](auto& type) { return type.first == info.Type; });
    Column column = MakeColumn(info.Name, known == std::end(kTypes) ? dbText : known->second);
    const Kind kind = KindOf(column.type);
    // Only columns that MakeColumn gave a size take the server's length. A text of 8000 keeps its
    // type and size; one of 8001 becomes dbMemo with size 0.
    if ((kind == Kind::Text || kind == Kind::Binary) && column.size > 0 && column.type != dbGUID) {
        if (info.Size > kLongestShortValue) column.type = kind == Kind::Text ? dbMemo : dbLongBinary;
        column.size = info.Size > kLongestShortValue ? 0 : static_cast<int>(info.Size);
    }
    column.attributes = info.AutoIncrement ? dbAutoIncrField : 0;
    // A counter is filled in by the server, so a new row may leave it out even though it cannot be
    // null.
    column.required = !info.Nullable && !info.AutoIncrement;
    return column;
}

Variant FieldValue(const Variant& value, int type) {
    if (value.IsText() && KindOf(type) == Kind::Real) {
        // from_chars reads a point as the decimal sign whatever the locale. Text that is no number
        // gives 0.
        double number = 0;
        std::from_chars(value.Text().data(), value.Text().data() + value.Text().size(), number);
        return number;
    }
    // An unsigned column, or one of SQLite's, may hold more than its type promises.
    if (value.IsInteger()) {
        // 40000 in a dbInteger column is converted as dbLong, and 3000000000 is returned
        // unconverted, so neither is cut to fit.
        const std::int64_t number = value.AsInt64();
        if (number != static_cast<std::int32_t>(number)) return value;
        if (type == dbInteger && number != static_cast<std::int16_t>(number)) type = dbLong;
    }
    return ConvertValue(value, type);
}

// A row's id is its slot plus one. Slots are never reused or moved: a deleted row keeps its slot
// and is listed as gone, so ids stay valid while the cursor lives.
class OdbcCursor : public RemoteCursor {
public:
    OdbcCursor(std::shared_ptr<Link> link, std::vector<odbc::ClientCursor> results, WriteMode mode)
        : link_(std::move(link)),
          results_(std::move(results)),
          client_(results_.front()),
          batch_(mode == WriteMode::Batch),
          fetched_(client_.SlotCount()),
          rollbacks_(link_->Rollbacks()) {
        // Even in a writable mode the client cursor may find that the result cannot be written, so
        // both have to agree.
        updatable_ = mode != WriteMode::ReadOnly && CallOdbc([&] { return client_.PrepareWriting(); });
        for (int i = 0; const odbc::ColumnInfo& info : client_.Columns()) {
            columns_.push_back(ColumnFor(info));
            columns_.back().updatable = client_.IsWritable(i++);
        }
    }

    // Grows with each local change and each rollback on the link, so a differing number means that
    // rows read earlier may be out of date.
    std::uint64_t Version() const override { return changes_ + static_cast<std::uint64_t>(link_->Rollbacks()); }

    void PrepareEdit(const Row& row) override {
        // A batch edit stays on the client. Otherwise the row is fetched again, so that the edit
        // starts from the server's present values.
        if (batch_) return;
        ++changes_;
        CallOdbc([&] { client_.Refresh(ClientSlot(row.slot)); });
    }

    RowId Insert(const Assignments& values) override {
        ++changes_;
        // SlotCount is the new row's slot only until added_ grows, so the pending entry must come
        // first. With 10 fetched rows the first new one gets slot 10, and the id returned after
        // the push is 11.
        if (batch_) pending_[SlotCount()] = {values};
        added_.push_back(batch_ ? -1 : Write([&] { return client_.Insert(values); }));
        return SlotCount();
    }

    void Update(const Row& original, const Assignments& values) override {
        ++changes_;
        if (!batch_) return Write([&] { client_.Update(ClientSlot(original.slot), values, Guard::All); });
        // Edits of the same row are merged: a later value replaces the earlier one for its column,
        // and the other columns keep theirs.
        Assignments& all = pending_[original.slot].values;
        for (const auto& value : values) {
            std::erase_if(all, [&](auto& earlier) { return earlier.first == value.first; });
            all.push_back(value);
        }
    }

    void Delete(const Row& row) override {
        ++changes_;
        if (!batch_) {
            Write([&] { client_.Delete(ClientSlot(row.slot)); });
        } else if (ClientSlot(row.slot) < 0) {
            // The server has never seen this row, so forgetting the change is enough. Its slot
            // keeps the -1, which IsGone reads as gone.
            pending_.erase(row.slot);
        } else {
            pending_[row.slot].deleted = true;
        }
        MarkGone(row.slot);
    }

    int StatusOf(const Row& row) override {
        const auto change = pending_.find(row.slot);
        if (change == pending_.end()) return dbRecordUnmodified;
        return change->second.deleted ? dbRecordDeleted : ClientSlot(row.slot) < 0 ? dbRecordNew : dbRecordModified;
    }

    std::vector<RowId> WriteBatch(const Row* only, bool force) override {
        // Force drops the guard. Comparing all columns or a timestamp both lead to the strictest
        // guard, and the default options, which include neither of these nor dbCriteriaModValues,
        // lead to none.
        const Guard guard = force                                                       ? Guard::None
                            : updateOptions & (dbCriteriaAllCols | dbCriteriaTimestamp) ? Guard::All
                            : updateOptions & dbCriteriaModValues                       ? Guard::Changed
                                                                                        : Guard::None;
        std::vector<RowId> collisions;
        ++changes_;
        // Iterates over a copy, because written changes are erased from pending_ inside the loop.
        // A failure that is no collision ends the loop by exception, and the changes written
        // before it are no longer pending.
        for (const auto& [slot, change] : std::map(pending_)) {
            if (only && only->slot != slot) continue;
            if (Write([&] { return WriteChange(slot, change, guard); })) {
                pending_.erase(slot);
            } else {
                collisions.push_back(slot + 1);
            }
        }
        return collisions;
    }

    void CancelBatch() override {
        ++changes_;
        pending_.clear();
        // Rows deleted in the batch come back and new rows that were never written vanish, so the
        // list is built afresh.
        ListGone();
    }

    std::shared_ptr<RemoteCursor> NextResult() override {
        // The remaining results are copied into the next cursor, whose first is then the one
        // shown. After the last there is nothing to copy, hence null.
        if (results_.size() == 1) return nullptr;
        return OpenOdbcCursor(link_, {results_.begin() + 1, results_.end()}, WriteMode::ReadOnly);
    }

private:
    struct Change {
        Assignments values;
        bool deleted = false;
    };

    // Joins the transaction before the steps run, so that a rollback of the workspace undoes them
    // too.
    template <class Steps>
    std::invoke_result_t<Steps> Write(Steps&& steps) {
        link_->JoinTransaction();
        return CallOdbc(steps);
    }

    /// False for a collision.
    bool WriteChange(int slot, const Change& change, Guard guard) try {
        if (ClientSlot(slot) < 0) {
            // Storing the client's slot turns the row into a written one: ClientSlot no longer
            // gives -1, and later changes become updates.
            added_[slot - fetched_] = client_.Insert(change.values);
        } else if (change.deleted) {
            client_.Delete(ClientSlot(slot), guard);
        } else {
            client_.Update(ClientSlot(slot), change.values, guard);
        }
        return true;
    } catch (const odbc::EOdbcFailure& failure) {
        // The conflict has to be caught here, before the CallOdbc in Write turns it into an engine
        // error. Other failures go on to it.
        if (failure.Records[0].State != odbc::kConflictState) throw;
        return false;
    }

    /// -1 for a new row that has not been written.
    int ClientSlot(int slot) const { return slot < fetched_ ? slot : added_[slot - fetched_]; }
    int SlotCount() const override { return fetched_ + static_cast<int>(added_.size()); }

    bool IsGone(int slot) const {
        // A pending change decides first. A new row in a batch has no client slot yet but must
        // still be shown.
        if (const auto change = pending_.find(slot); change != pending_.end()) return change->second.deleted;
        return ClientSlot(slot) < 0 || client_.IsDeleted(ClientSlot(slot));
    }

    void ListGone() {
        gone_.clear();
        for (int slot = 0; slot < SlotCount(); ++slot) {
            if (IsGone(slot)) gone_.push_back(slot);
        }
    }

    RowPtr Load(int slot, Direction) override {
        if (IsGone(slot)) return nullptr;
        Row row{slot + 1, {}, slot};
        if (ClientSlot(slot) < 0) {
            NewValues(row.values);
        } else {
            row.values = client_.ValuesAt(ClientSlot(slot));
        }
        for (std::size_t i = 0; i < columns_.size(); ++i) row.values[i] = FieldValue(row.values[i], columns_[i].type);
        // Pending values go on last, over the converted ones, so that the user sees the edits
        // before they are written.
        if (const auto change = pending_.find(slot); change != pending_.end()) {
            for (const auto& [column, value] : change->second.values) row.values[column] = value;
        }
        return std::make_shared<Row>(std::move(row));
    }

    void Revalidate() override {
        // Stores the present count and compares the old one with it, so several rollbacks cost one
        // refresh. Rows written in an undone transaction are then read again, and the list of gone
        // rows follows.
        if (std::exchange(rollbacks_, link_->Rollbacks()) == link_->Rollbacks()) return;
        CallOdbc([&] { client_.RefreshWritten(); });
        ListGone();
    }

    std::shared_ptr<Link> link_;
    std::vector<odbc::ClientCursor> results_;
    // Refers to the first element of results_, which must therefore be declared earlier, never be
    // empty and not be resized.
    odbc::ClientCursor& client_;
    bool batch_;
    int fetched_;
    // The client's slot for each added row, or -1 while it waits in a batch or was dropped from
    // it.
    std::vector<int> added_;
    std::map<int, Change> pending_;
    std::uint64_t changes_ = 0;
    int rollbacks_;
};

}  // namespace

void RaiseOdbcFailure(const odbc::EOdbcFailure& failure) {
    // The last record becomes the exception, and the driver's first says the most.
    std::vector<ErrorRecord> records;
    // Each record goes in front of those before it, so A, B, C become C, B, A.
    for (const odbc::Diagnostic& record : failure.Records)
        records.insert(records.begin(), {"ODBC", record.State + ": " + record.Message});
    Raise(std::move(records));
}

Link::Link(std::shared_ptr<odbc::OwnedHandle> environment, std::weak_ptr<Transactions> transactions)
    : environment_(std::move(environment)),
      connection_(SQL_HANDLE_DBC, *environment_),
      transactions_(std::move(transactions)) {}

void Link::JoinTransaction() {
    // Does nothing once the workspace's transactions are gone. The link has to be owned by a
    // shared_ptr for shared_from_this to work.
    if (const auto transactions = transactions_.lock()) transactions->Join(shared_from_this());
}

void Link::RunOnSavepoint(const char* verb, int level) {
    odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, connection_), Format("%s qx_level%d", verb, level));
}

void Link::BeginLevel(int level) {
    // Level 1 starts the real transaction by switching autocommit off. Deeper levels are
    // savepoints named after their number, such as qx_level2.
    CallOdbc([&] { level == 1 ? odbc::SetAutoCommit(connection_, false) : RunOnSavepoint("SAVEPOINT", level); });
}

void Link::EndLevel(int level, SQLSMALLINT completion, const char* savepointVerb) {
    CallOdbc([&] {
        if (level > 1) return RunOnSavepoint(savepointVerb, level);
        // The transaction is ended before autocommit returns, because switching it on would commit
        // whatever is still open.
        odbc::EndTransaction(connection_, completion);
        odbc::SetAutoCommit(connection_, true);
    });
}

void Link::RollbackLevel(int level) {
    // Counted before the attempt, so that cursors reread their rows even if the rollback fails.
    ++rollbacks_;
    try {
        EndLevel(level, SQL_ROLLBACK, "ROLLBACK TO SAVEPOINT");
    } catch (const Exception&) {
        // A lost connection has taken its transaction along, and must not keep the workspace in it for ever.
        SQLUINTEGER dead = SQL_CD_FALSE;
        SQLGetConnectAttr(connection_, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr);
        if (dead != SQL_CD_TRUE) throw;
    }
}

std::shared_ptr<RemoteCursor> OpenOdbcCursor(std::shared_ptr<Link> link, std::vector<odbc::ClientCursor> results,
                                             WriteMode mode) {
    return std::make_shared<OdbcCursor>(std::move(link), std::move(results), mode);
}

}  // namespace qx::jet
