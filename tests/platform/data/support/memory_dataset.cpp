/*
 * Implements a dataset over a vector of rows, identified by bookmarks that stay with a row when
 * others come or go. GetRecord copies the row at cursor_ into a buffer, edits change the buffer,
 * and InternalPost copies it back. Field reads and writes find their row through ShownRow, which
 * chooses by state between the search key, the calculation buffer and the active buffer. Searches
 * evaluate copies of the stored rows. The link at the end reads several rows of a dataset and
 * reports the events it gets.
 */
#include "tests/platform/data/support/memory_dataset.h"

#include <algorithm>

#include "platform/rtl/memory_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx::test {
namespace {

// Equals the width of the bookmarks that InternalPost formats with "%.8d".
constexpr int kBookmarkSize = 8;

/// Hands its contents on whenever they change.
class TCellStream : public TMemoryStream {
    QX_CLASS(TCellStream, TMemoryStream);

public:
    // Passes on the whole contents after each write, not just the new part, because the receiver
    // replaces the cell.
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        const std::int64_t written = inherited::Write(buffer, count);
        Store(GetBytes());
        return written;
    }

    Event<void(const std::string& bytes)> Store;
};

// With loPartialKey a text matches by its beginning, so the key "Na" finds "Name 1", while other
// values match from the key upwards, so 5 also finds 7. The length of the prefix is counted in
// bytes.
bool Matches(const Variant& value, const Variant& key, TLocateOptions options) {
    if (!value.IsText() || !key.IsText()) return options.Contains(loPartialKey) ? value >= key : value == key;
    const std::string text = value.Text().substr(0, options.Contains(loPartialKey) ? key.Text().size() : SIZE_MAX);
    return options.Contains(loCaseInsensitive) ? AnsiSameText(text, key.Text()) : text == key.Text();
}

std::vector<Variant> AsList(const Variant& value) { return value.IsArray() ? value.Items() : std::vector{value}; }

}  // namespace

void TMemoryDataSet::Publish(Publisher<TMemoryDataSet> published) {
    published.Property("Active", &TDataSet::GetActive, &TDataSet::SetActive).Default(false);
}

void TMemoryDataSet::InternalOpen() {
    open_ = true;
    cursor_ = -1;
    SetBookmarkSize(kBookmarkSize);
    // The fields have to exist before they are bound; InternalClose undoes the two steps in
    // reverse.
    if (GetDefaultFields()) CreateFields();
    BindFields(true);
}

void TMemoryDataSet::InternalClose() {
    BindFields(false);
    if (GetDefaultFields()) DestroyFields();
    open_ = false;
}

void TMemoryDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
    // A buffer handle is the address of a list element, so the row is found by address and not by
    // contents. A list keeps the other handles valid.
    buffer_rows_.remove_if([&](const Row& row) { return &row == &RowIn(buffer); });
    buffer = nullptr;
}

TGetResult TMemoryDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool) {
    // The cursor ranges from -1, before the first row, to the count, after the last. With three
    // rows, gmNext from 2 gives 3 and grEOF, and gmPrior from there returns to 2.
    cursor_ = std::clamp(cursor_ + (mode == gmNext) - (mode == gmPrior), -1, GetRecordCount());
    if (cursor_ < 0) return grBOF;
    if (cursor_ == GetRecordCount()) return grEOF;
    RowIn(buffer) = rows_[cursor_];
    GetCalcFields(buffer);
    return grOK;
}

int TMemoryDataSet::IndexOf(const TBookmark& bookmark) const {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.bookmark == bookmark; });
    return row == rows_.end() ? -1 : static_cast<int>(row - rows_.begin());
}

int TMemoryDataSet::GetRecNo() { return IsEmpty() ? 0 : IndexOf(RowIn(ActiveBuffer()).bookmark) + 1; }

void TMemoryDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    if (!BookmarkValid(bookmark)) throw EDatabaseError("No such row");
    cursor_ = IndexOf(bookmark);
}

void TMemoryDataSet::InternalPost() {
    if (!Refusal.empty()) throw EDatabaseError(Refusal);
    Row row = RowIn(ActiveBuffer());
    if (GetState() == dsEdit) {
        rows_[cursor_] = row;
        return;
    }
    // Numbers are not reused after a deletion, so an old bookmark cannot come to mean another row.
    row.bookmark = Format("%.8d", ++last_id_);
    row.flag = bfCurrent;
    // A cursor before the first row inserts at 0, and one equal to the count appends.
    cursor_ = std::max(cursor_, 0);
    rows_.insert(rows_.begin() + cursor_, row);
}

void TMemoryDataSet::InternalDelete() {
    if (!Refusal.empty()) throw EDatabaseError(Refusal);
    // Leaves the cursor on the row that followed, or at the count if the last row went.
    rows_.erase(rows_.begin() + cursor_);
}

void TMemoryDataSet::SetKey() {
    CheckBrowseMode();
    key_ = {};
    SetState(dsSetKey);
    DataEvent(deDataSetChange);
}

TMemoryDataSet::Row* TMemoryDataSet::ShownRow() {
    if (GetState() == dsSetKey) return &key_;
    if (GetState() == dsCalcFields) return &RowIn(CalcBuffer());
    return IsEmpty() ? nullptr : &RowIn(ActiveBuffer());
}

TMemoryDataSet::Row& TMemoryDataSet::WritableRow() {
    if (!dsEditModes.Contains(GetState()) && GetState() != dsCalcFields) throw EDatabaseError("Not editing");
    return *ShownRow();
}

bool TMemoryDataSet::GetFieldData(const TField& field, void* dest) {
    const Row* row = ShownRow();
    if (!row || !row->cells.contains(field.GetFieldName())) return false;
    // A null dest just asks whether there is a value. A cell shorter than the field leaves the
    // rest of dest untouched.
    if (dest) row->cells.at(field.GetFieldName()).copy(static_cast<char*>(dest), field.GetDataSize());
    return true;
}

void TMemoryDataSet::SetFieldData(TField& field, const void* source) {
    Row& row = WritableRow();
    // Runs before the erase, so a value that fails validation leaves the old cell in place.
    field.Validate(source);
    row.cells.erase(field.GetFieldName());
    if (source) row.cells[field.GetFieldName()].assign(static_cast<const char*>(source), field.GetDataSize());
    if (GetState() != dsCalcFields) DataEvent(deFieldChange, {&field});
}

void TMemoryDataSet::ClearCalcFields(TRecordBuffer buffer) {
    for (const TField* field : GetFields()) {
        if (field->GetFieldKind() != fkData) RowIn(buffer).cells.erase(field->GetFieldName());
    }
}

Ref<TStream> TMemoryDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    const auto stream = NewRef<TCellStream>();
    const std::string name = field.GetFieldName();
    if (mode != bmRead) {
        stream->Store = [this, name](const std::string& bytes) {
            // Looks the row up at each write, so a write after the dataset has left its editing
            // state throws.
            WritableRow().cells[name] = bytes;
            SetModified(true);
        };
    }
    if (mode == bmWrite) {
        stream->Store({});
    } else if (Row* row = ShownRow()) {
        stream->SetBytes(row->cells[name]);
    }
    return stream;
}

// Takes the row by value, which keeps calculated fields out of the stored row. Until the return,
// the temporary state makes ShownRow answer this copy.
Variant TMemoryDataSet::ValueIn(Row row, const std::string& fields) {
    const auto buffer = reinterpret_cast<TRecordBuffer>(&row);
    GetCalcFields(buffer);
    const auto state = SetTempState(dsCalcFields);
    const auto shown = SetCalcBuffer(buffer);
    return GetFieldValue(fields);
}

// Keys must agree with the fields in number as well as in value. The result points into rows_, so
// it holds until rows are added or removed.
TMemoryDataSet::Row* TMemoryDataSet::FindRow(const std::string& keyFields, const Variant& keyValues,
                                             TLocateOptions options) {
    const auto matches = [&](const Variant& value, const Variant& key) { return Matches(value, key, options); };
    for (Row& row : rows_) {
        if (std::ranges::equal(AsList(ValueIn(row, keyFields)), AsList(keyValues), matches)) return &row;
    }
    return nullptr;
}

bool TMemoryDataSet::Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    // Comes before the search, because posting a pending record can insert into rows_ and
    // invalidate the pointer.
    CheckBrowseMode();
    const Row* row = FindRow(keyFields, keyValues, options);
    if (row) GotoBookmark(TBookmark(row->bookmark));
    return row != nullptr;
}

Variant TMemoryDataSet::Lookup(const std::string& keyFields, const Variant& keyValues,
                               const std::string& resultFields) {
    // Searches the stored rows without moving the cursor, so unposted changes are not seen.
    const Row* row = FindRow(keyFields, keyValues, {});
    return row ? ValueIn(*row, resultFields) : Variant(Null);
}

Owned<TMemoryDataSet> NumberedRows(int count) {
    auto dataset = New<TMemoryDataSet>(nullptr);
    dataset->GetFieldDefs().Add("Id", ftInteger);
    dataset->GetFieldDefs().Add("Name", ftString, 20);
    dataset->Open();
    for (int id = 1; id <= count; ++id) dataset->AppendRecord({id, Format("Name %d", id)});
    dataset->First();
    return dataset;
}

void TWindowLink::Create(TDataSet& dataset, int rows) {
    own_source_ = New<TDataSource>(nullptr);
    own_source_->SetDataSet(&dataset);
    SetDataSource(own_source_);
    SetBufferCount(rows);
}

void TWindowLink::DataEvent(TDataEvent event, TDataEventInfo info) {
    inherited::DataEvent(event, info);
    OnEvent(event, info.Field);
}

std::vector<std::string> TWindowLink::Column(const std::string& fieldName) {
    std::vector<std::string> texts;
    for (int row = 0; row < GetRecordCount(); ++row) {
        // Makes the row current until the end of the iteration, so its text must be read within
        // it.
        const auto shown = ShowRecord(row);
        texts.push_back(GetDataSet()->FieldByName(fieldName).GetDisplayText());
    }
    return texts;
}

}  // namespace qx::test
