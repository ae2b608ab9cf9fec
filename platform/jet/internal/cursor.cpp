#include "platform/jet/internal/cursor.h"

#include <algorithm>

#include "platform/jet/internal/failure.h"

namespace qx::jet {

RowId Cursor::Insert(const Assignments&) { Fail(kReadOnly); }
void Cursor::Update(const Row&, const Assignments&) { Fail(kReadOnly); }
void Cursor::Delete(const Row&) { Fail(kReadOnly); }

int ListCursor::Count() {
    Revalidate();
    return SlotCount() - static_cast<int>(gone_.size());
}

RowPtr ListCursor::Step(const Row* from, Direction direction) {
    Revalidate();
    const int step = static_cast<int>(direction);
    for (int slot = from       ? from->slot + step
                    : step > 0 ? 0
                               : SlotCount() - 1;
         slot >= 0 && slot < SlotCount(); slot += step) {
        if (RowPtr row = Visit(slot, direction)) return row;
    }
    return nullptr;
}

RowPtr ListCursor::Fetch(RowId id) {
    Revalidate();
    const int slot = SlotOf(id);
    return slot < 0 ? nullptr : Visit(slot, Direction::Forward);
}

RowPtr ListCursor::At(int position) {
    while (position >= 0 && position < Count()) {
        int slot = position;
        for (const int gone : gone_) slot += gone <= slot;
        if (RowPtr row = Visit(slot, Direction::Forward)) return row;
    }
    return nullptr;
}

int ListCursor::PositionOf(const Row& row) {
    Revalidate();
    return row.slot - static_cast<int>(std::lower_bound(gone_.begin(), gone_.end(), row.slot) - gone_.begin());
}

void ListCursor::MarkGone(int slot) {
    const auto place = std::lower_bound(gone_.begin(), gone_.end(), slot);
    if (place == gone_.end() || *place != slot) gone_.insert(place, slot);
}

RowPtr ListCursor::Visit(int slot, Direction direction) {
    if (std::binary_search(gone_.begin(), gone_.end(), slot)) return nullptr;
    RowPtr row = Load(slot, direction);
    if (!row) MarkGone(slot);
    return row;
}

SnapshotCursor::SnapshotCursor(std::vector<Column> columns, std::vector<std::vector<Variant>> rows) {
    columns_ = std::move(columns);
    for (Column& column : columns_) column.updatable = false;
    for (auto& values : rows)
        rows_.push_back(std::make_shared<Row>(Row{SlotCount() + 1, std::move(values), SlotCount()}));
}

}  // namespace qx::jet
