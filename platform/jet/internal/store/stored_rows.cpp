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
}

bool StoredRows::MarkUpdatable(std::vector<Column>& columns) const {
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i].updatable &= writable_ && !fields_[i].empty();
    return writable_;
}

Values StoredRows::NewValues() const {
    Values values;
    for (const int position : positions_)
        values.push_back(position < 0 ? Null : DefaultValue(*store_, table_.columns[position]));
    return values;
}

template <class Steps>
void StoredRows::Write(Steps&& steps, Store::Changes changes) {
    store_->Write(
        [&] {
            if (writer_ && writer_->Follows(*store_->GetCatalog())) {
                writer_->Refresh();
            } else {
                MakeWriter();
            }
            if (writer_->Table().id != table_.id)
                Fail(kObjectInvalid);  // Dropped, and another one made under its name.
            steps(*writer_);
        },
        changes);
}

void StoredRows::MakeWriter() {
    writer_.reset();
    writer_.emplace(*store_, table_.name);
    const std::vector<Column>& columns = writer_->Table().columns;
    writer_positions_.clear();
    for (const std::string& field : fields_) writer_positions_.push_back(FindColumn(columns, field));
}

Assignments StoredRows::ForTable(const Assignments& values) const {
    Assignments result;
    result.reserve(values.size());
    for (const auto& [position, value] : values) {
        // A field that the table has lost since the cursor was opened.
        if (writer_positions_[position] < 0) writer_->Table().PositionOf(fields_[position]);
        result.emplace_back(writer_positions_[position], value);
    }
    return result;
}

RowId StoredRows::Insert(const Assignments& values, Values* stored) {
    RowId id = 0;
    Write([&](TableWriter& writer) { id = writer.Insert(ForTable(values)); }, Store::Changes::OneStatement);
    if (!stored) return id;
    stored->clear();
    const std::vector<Column>& columns = writer_->Table().columns;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int position = writer_positions_[i];
        if (position < 0 || positions_[i] < 0 || columns[position].type != table_.columns[positions_[i]].type) {
            stored->clear();
            break;
        }
        stored->push_back(writer_->Inserted()[position]);
    }
    return id;
}

void StoredRows::Update(const Row& original, const Assignments& values, const std::function<RowPtr()>& reread) {
    Write([&](TableWriter& writer) {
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
    size_ = sequential ? std::min(size_ * 4, kMostRowsAhead) : 1;
    rows_ = 0;
    bytes_ = 0;
}

bool ReadAhead::WantsMore(const Row& row) {
    for (const Variant& value : row.values) {
        if (value.IsText() || value.IsBytes()) bytes_ += value.Text().size();
    }
    return ++rows_ < size_ && bytes_ < kMostBytesAhead;
}

}  // namespace qx::jet
