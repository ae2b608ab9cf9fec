#include "platform/jet/internal/store/query_cursor.h"

#include <algorithm>
#include <unordered_map>

#include "platform/jet/internal/sql/statements.h"
#include "platform/jet/internal/store/stored_rows.h"
#include "platform/rtl/text/format.h"

namespace qx::jet {
namespace {

/// Rows that stay cached behind those that were read ahead.
constexpr int kRowsKept = 64;

class KeysetCursor : public ListCursor {
public:
    KeysetCursor(const std::shared_ptr<Store>& store, const Query& query, int options)
        : rows_(store, *query.table, query.fields, options),
          fields_(query.fields),
          store_(*store),
          read_row_(store->Db().Handle(), query.rowSql),
          id_number_(query.values.size() + 1),
          rollbacks_(store->Rollbacks()) {
        columns_ = query.columns;
        updatable_ = rows_.MarkUpdatable(columns_);
        read_row_.BindAll(query.values);
        if (options & dbAppendOnly) return;
        store->Db().ForEach(query.keysSql, query.values, [&](Statement& row) { ids_.push_back(row.Integer(0)); });
    }

    std::uint64_t Version() const override { return store_.File().Version(); }
    void Poll() override { store_.File().Poll(); }

    std::optional<std::unordered_set<RowId>> Candidates(std::string_view criteria) override {
        return RowsMatching(store_, rows_.Table(), columns_, fields_, criteria);
    }

    RowPtr StepAmong(const Row* from, Direction direction, const std::unordered_set<RowId>& candidates) override {
        Revalidate();
        const int step = static_cast<int>(direction);
        const int start = from ? from->slot + step : step > 0 ? 0 : SlotCount() - 1;
        if (candidates.size() * 8 < ids_.size()) {  // A few rows are reached through their slots.
            std::vector<int> slots;
            for (const RowId id : candidates) {
                if (const int slot = SlotOf(id); slot >= 0 && (slot - start) * step >= 0) slots.push_back(slot);
            }
            std::sort(slots.begin(), slots.end(), [step](int a, int b) { return a * step < b * step; });
            for (const int slot : slots) {
                if (RowPtr row = Visit(slot, direction)) return row;
            }
            return nullptr;
        }
        for (int slot = start; slot >= 0 && slot < SlotCount(); slot += step) {
            if (!candidates.contains(ids_[slot])) continue;
            if (RowPtr row = Visit(slot, direction)) return row;
        }
        return nullptr;
    }
    void NewValues(Values& values) override { rows_.NewValues(values); }
    Lock LockRow(RowId id) override { return store_.LockRow(rows_.Table(), id); }

    RowId Insert(const Assignments& values) override {
        const RowId id = rows_.Insert(values);
        // The id of a row that was rolled back can come again.
        if (const int earlier = rollbacks_ > 0 ? SlotOf(id) : -1; earlier >= 0) {
            MarkGone(earlier);
            ids_[earlier] = 0;
        }
        if (!slots_.empty()) slots_[id] = SlotCount();
        last_slot_ = SlotCount();
        ids_.push_back(id);
        return id;
    }

    void Update(const Row& original, const Assignments& values) override {
        rows_.Update(original, values, [&] { return Read(original.slot); });
    }

    void Delete(const Row& row) override {
        rows_.Delete(row.id);
        MarkGone(row.slot);
    }

private:
    int SlotCount() const override { return static_cast<int>(ids_.size()); }

    /// Bookmarks mostly lead to rows nearby, so the map of all ids is made only for one that does not.
    int SlotOf(RowId id) override {
        for (int distance = 0; distance < kRowsKept; ++distance) {
            for (const int slot : {last_slot_ + distance, last_slot_ - distance}) {
                if (slot >= 0 && slot < SlotCount() && ids_[slot] == id) return slot;
            }
        }
        if (slots_.empty()) {
            for (int slot = 0; slot < SlotCount(); ++slot) slots_[ids_[slot]] = slot;
        }
        const auto place = slots_.find(id);
        return place == slots_.end() ? -1 : place->second;
    }

    RowPtr Read(int slot) {
        RowPtr row;
        read_row_.Bind(id_number_, ids_[slot]);
        read_row_.ForEach([&](Statement& found) {
            row = std::make_shared<Row>(Row{ids_[slot], found.ReadRow(columns_), slot});
            return false;
        });
        return row;
    }

    RowPtr Load(int slot, Direction direction) override {
        const int step = static_cast<int>(direction);
        last_slot_ = slot;
        if (const auto cached = cache_.find(slot); cached != cache_.end()) return cached->second;
        read_ahead_.Start(cache_.contains(slot - step));
        std::erase_if(cache_, [&](const auto& entry) { return std::abs(entry.first - slot) > kRowsKept; });
        store_.Db().Reading([&] {
            RowPtr row = cache_[slot] = Read(slot);
            // A row whose computed values fail must not take the rows before it along.
            TryIgnore([&] {
                for (int next = slot + step; row && read_ahead_.WantsMore(*row) && next >= 0 && next < SlotCount();
                     next += step) {
                    row = cache_[next] = Read(next);
                }
            });
        });
        return cache_[slot];
    }

    void Revalidate() override {
        if (version_ == Version()) return;
        version_ = Version();
        cache_.clear();
        if (std::exchange(rollbacks_, store_.Rollbacks()) != store_.Rollbacks()) RecountAfterRollback();
    }

    /// Deleted rows may be back, and added ones gone.
    void RecountAfterRollback() {
        std::vector<RowId> existing;
        store_.Db().ForEach(Format("SELECT %s FROM %s ORDER BY 1", kRowColumn, QuoteName(rows_.Table().name)), {},
                            [&](Statement& row) { existing.push_back(row.Integer(0)); });
        gone_.clear();
        for (int slot = 0; slot < SlotCount(); ++slot) {
            if (!std::binary_search(existing.begin(), existing.end(), ids_[slot])) gone_.push_back(slot);
        }
    }

    StoredRows rows_;
    std::vector<std::string> fields_;
    Store& store_;
    Statement read_row_;
    std::size_t id_number_;
    std::vector<RowId> ids_;
    std::unordered_map<RowId, int> slots_;
    int last_slot_ = 0;
    std::unordered_map<int, RowPtr> cache_;
    ReadAhead read_ahead_;
    std::uint64_t version_ = 0;
    int rollbacks_;
};

}  // namespace

std::shared_ptr<Cursor> OpenSnapshot(Store& store, const Query& query) {
    std::vector<Values> rows;
    store.Db().ForEach(query.sql, query.values, [&](Statement& row) { rows.push_back(row.ReadRow(query.columns)); });
    return std::make_shared<SnapshotCursor>(query.columns, std::move(rows));
}

std::shared_ptr<Cursor> OpenDynaset(const std::shared_ptr<Store>& store, const Query& query, int options) {
    if (!query.table) return OpenSnapshot(*store, query);
    return std::make_shared<KeysetCursor>(store, query, options);
}

}  // namespace qx::jet
