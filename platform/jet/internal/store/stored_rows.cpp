/*
 * Changes the rows of one table on behalf of cursors, and decides how far they read ahead. Each
 * change runs inside the store's `Write`, where a writer kept from the last change is used again
 * if it still fits the catalog, and is otherwise made anew. Values arrive by cursor column and are
 * translated to the table's present columns, which may have moved since the cursor was opened.
 */
#include "platform/jet/internal/store/stored_rows.h"

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/statements.h"

namespace qx::jet {
namespace {

constexpr int kMostRowsAhead = 256;
constexpr std::size_t kMostBytesAhead = 1 << 20;

}  // namespace

StoredRows::StoredRows(std::shared_ptr<Store> store, const TableInfo& table, std::vector<std::string> fields,
                       int options)
    : store_(std::move(store)),
      table_(table),
      fields_(std::move(fields)),
      writable_(!(options & dbReadOnly) && store_->IsWritable() && !table.IsSystem()),
      lock_(store_->LockTable(table, options)) {
    store_->CheckReadable(table);
    for (const std::string& field : fields_) positions_.push_back(field.empty() ? -1 : table_.PositionOf(field));
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const Column* column = positions_[i] < 0 ? nullptr : &table_.columns[positions_[i]];
        // These are positions among the cursor's columns, not the table's. The matching entry in
        // `new_values_` stays Null until `NewValues` computes it.
        if (column && !column->defaultValue.empty()) computed_defaults_.push_back(static_cast<int>(i));
        new_values_.push_back(column && column->defaultValue.empty() ? DefaultValue(*store_, *column) : Null);
    }
}

bool StoredRows::MarkUpdatable(std::vector<Column>& columns) const {
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i].updatable &= writable_ && !fields_[i].empty();
    return writable_;
}

void StoredRows::NewValues(Values& values) const {
    values = new_values_;
    for (const int i : computed_defaults_) values[i] = DefaultValue(*store_, table_.columns[positions_[i]]);
}

template <class Steps>
void StoredRows::Write(Steps&& steps, bool onlyAdds) {
    const auto write = [&] {
        // The catalog is asked for inside the write, after the store has looked for commits by
        // others, so the writer is measured against definitions that can no longer change under
        // it.
        if (writing_.writer && writing_.writer->Follows(*store_->GetCatalog())) {
            onlyAdds ? writing_.writer->RefreshForAdding() : writing_.writer->Refresh();
        } else {
            MakeWriter();
        }
        if (writing_.writer->Table().id != table_.id)
            Fail(kObjectInvalid);  // Dropped, and another one made under its name.
        steps(*writing_.writer);
    };
    // One reference is small enough for the function to hold without taking memory for it.
    store_->Write([&write] { write(); }, onlyAdds ? Store::Changes::OneStatement : Store::Changes::RowsOnly);
}

void StoredRows::MakeWriter() {
    writing_.writer.reset();
    writing_.writer.emplace(*store_, table_.name);
    const std::vector<Column>& columns = writing_.writer->Table().columns;
    writing_.positions.clear();
    for (const std::string& field : fields_) writing_.positions.push_back(FindColumn(columns, field));
    writing_.same_columns = writing_.positions.size() == columns.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int position = writing_.positions[i];
        // Fields A, B over a table A, B pass. B, A fails by order, and a third column in the table
        // fails by number. The order of the tests matters: the types are looked up once the
        // position is known to be valid.
        writing_.same_columns &= position == static_cast<int>(i) && positions_[i] == position &&
                                 columns[position].type == table_.columns[position].type;
    }
}

const Assignments& StoredRows::ForTable(const Assignments& values) {
    if (writing_.same_columns) return values;
    writing_.for_table.clear();
    for (const auto& [position, value] : values) {
        // A field that the table has lost since the cursor was opened.
        if (writing_.positions[position] < 0) writing_.writer->Table().PositionOf(fields_[position]);
        // For fields B, A over a table A, B the positions are 1, 0, so a value for cursor column 0
        // goes to table column 1.
        writing_.for_table.emplace_back(writing_.positions[position], value);
    }
    return writing_.for_table;
}

RowId StoredRows::Insert(const Assignments& values) {
    RowId id = 0;
    Write([&](TableWriter& writer) { id = writer.Insert(ForTable(values)); }, true);
    return id;
}

std::span<const Variant> StoredRows::Inserted() {
    // The span points into storage that the next insert reuses, so it must be read before then. An
    // `Insert` must have come first, as it makes the writer.
    if (writing_.same_columns) return writing_.writer->Inserted();
    writing_.inserted.clear();
    const std::vector<Column>& columns = writing_.writer->Table().columns;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int position = writing_.positions[i];
        if (position < 0 || positions_[i] < 0 || columns[position].type != table_.columns[positions_[i]].type)
            return {};
        writing_.inserted.push_back(writing_.writer->Inserted()[position]);
    }
    return writing_.inserted;
}

void StoredRows::Update(const Row& original, const Assignments& values, const std::function<RowPtr()>& reread) {
    Write([&](TableWriter& writer) {
        // The row is read again inside the write, so nobody can change it between this comparison
        // and the update. Every named field counts, not just those being assigned: a change to B
        // by someone else refuses an update of A.
        const RowPtr now = reread();
        if (!now) Fail(kRecordDeleted);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (!fields_[i].empty() && now->values[i] != original.values[i]) Fail(kDataChanged);
        }
        writer.Update(original.id, ForTable(values));
    });
}

void StoredRows::Delete(RowId id) {
    Write([&](TableWriter& writer) {
        if (!writer.Delete(id)) Fail(kRecordDeleted);
    });
}

void ReadAhead::Start(bool sequential) {
    // A run of sequential reads asks for 4, 16, 64 and then 256 rows, and a jump starts again from
    // 1.
    size_ = sequential ? std::min(size_ * 4, kMostRowsAhead) : 1;
    rows_ = 0;
    bytes_ = 0;
}

bool ReadAhead::WantsMore(const Row& row) {
    for (const Variant& value : row.values) {
        if (value.IsText() || value.IsBytes()) bytes_ += value.Text().size();
    }
    // The size is tested after the row has been taken, so a batch can pass the limit by its last
    // row, and a single huge row is still delivered.
    return ++rows_ < size_ && bytes_ < kMostBytesAhead;
}

}  // namespace qx::jet
