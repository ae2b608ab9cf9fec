#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/jet/internal/values.h"

namespace qx::jet {

/// What a bookmark holds. Never 0.
using RowId = std::int32_t;

/// The values that a row had when it was read.
struct Row {
    RowId id = 0;
    std::vector<Variant> values;
    int slot = 0;  // Its place in a ListCursor.
};

using RowPtr = std::shared_ptr<const Row>;
/// Column positions with their new values.
using Assignments = std::vector<std::pair<int, Variant>>;
/// Holds a lock for as long as a copy of it exists.
using Lock = std::shared_ptr<void>;

enum class Direction { Backward = -1, Forward = 1 };

/// The rows of a recordset in their order. It has no position of its own, so clones share it.
class Cursor {
public:
    virtual ~Cursor() = default;

    const std::vector<Column>& Columns() const { return columns_; }
    bool IsUpdatable() const { return updatable_; }

    virtual int Count() = 0;
    /// The neighbour of a row, which may have been deleted; with none, the first row in that direction.
    virtual RowPtr Step(const Row* from, Direction direction) = 0;
    /// The ids of the rows that a condition on the columns may hold for, found in one pass; none when the cursor cannot
    /// tell them.
    virtual std::optional<std::unordered_set<RowId>> Candidates(std::string_view /*criteria*/) { return std::nullopt; }
    /// As `Step`, but passes over the rows that are not among the candidates without reading them.
    virtual RowPtr StepAmong(const Row* from, Direction direction, const std::unordered_set<RowId>& /*candidates*/) {
        return Step(from, direction);
    }
    /// Null when there is no such row, or no longer.
    virtual RowPtr Fetch(RowId id) = 0;
    virtual RowPtr At(int position) = 0;
    virtual int PositionOf(const Row& row) = 0;

    /// Changes whenever rows that were read before may be out of date.
    virtual std::uint64_t Version() const = 0;
    /// Lets `Version` notice what other processes have written.
    virtual void Poll() {}

    /// Makes `values` those with which a new row starts.
    virtual void NewValues(std::vector<Variant>& values) { values.assign(columns_.size(), Null); }
    /// Brings the row up to date where `Poll` cannot.
    virtual void PrepareEdit(const Row&) {}
    /// Keeps other workspaces from changing the row.
    virtual Lock LockRow(RowId) { return nullptr; }
    // These fail unless the cursor is updatable; `Update` also when the row is no longer as in `original`.
    virtual RowId Insert(const Assignments& values);
    virtual void Update(const Row& original, const Assignments& values);
    virtual void Delete(const Row& row);

protected:
    std::vector<Column> columns_;
    bool updatable_ = false;
};

/// A cursor whose members were listed when it was opened. Each keeps its slot, also once it is gone.
class ListCursor : public Cursor {
public:
    int Count() override;
    RowPtr Step(const Row* from, Direction direction) override;
    RowPtr Fetch(RowId id) override;
    RowPtr At(int position) override;
    int PositionOf(const Row& row) override;

protected:
    virtual int SlotCount() const = 0;
    /// -1 for an id that is not in the list.
    virtual int SlotOf(RowId id) { return id >= 1 && id <= SlotCount() ? id - 1 : -1; }
    /// Null when the row has been deleted.
    virtual RowPtr Load(int slot, Direction direction) = 0;
    /// Runs before the list is looked at.
    virtual void Revalidate() {}

    void MarkGone(int slot);
    RowPtr Visit(int slot, Direction direction);

    std::vector<int> gone_;  // In ascending order.
};

/// Rows that never change.
class SnapshotCursor : public ListCursor {
public:
    SnapshotCursor(std::vector<Column> columns, std::vector<std::vector<Variant>> rows);
    std::uint64_t Version() const override { return 0; }

private:
    int SlotCount() const override { return static_cast<int>(rows_.size()); }
    RowPtr Load(int slot, Direction) override { return rows_[slot]; }

    std::vector<RowPtr> rows_;
};

}  // namespace qx::jet
