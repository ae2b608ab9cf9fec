/*
 * Implements recordsets over a cursor that supplies rows. The state is the current row, a place
 * that says whether it is valid, and the cursor version at which it was read; Synchronize rereads
 * the row when that version has moved on. Movement ends in Land, which drops a pending edit and
 * sets all three. Edit and AddNew fill a buffer that field objects read and write by column
 * position, and WriteEdit passes the assigned columns to the cursor. Table and Remote limit some
 * members to one kind of cursor.
 */
#include "platform/jet/internal/objects/recordset.h"

#include <cmath>
#include <cstring>

#include "platform/jet/internal/objects/definitions.h"
#include "platform/jet/internal/objects/workspace.h"
#include "platform/jet/internal/remote_cursor.h"
#include "platform/jet/internal/store/table_cursor.h"
#include "platform/rtl/text/unicode.h"

namespace qx::jet {
namespace {

using enum Direction;

constexpr ResourceString kNoCurrentRecord = "No current record.";
constexpr ResourceString kBadBookmark = "Not a valid bookmark.";
constexpr ResourceString kNoPendingEdit = "Update or CancelUpdate without AddNew or Edit.";

constexpr DISPID kSeekId = 1;
/// How many rows a search tests one by one before it asks for the rows that its criteria may hold for.
constexpr int kRowsFoundOneByOne = 1;
/// An argument's id is its place here.
constexpr std::string_view kSeekArguments[] = {"Comparison", "Key1", "Key2", "Key3",  "Key4",  "Key5",  "Key6",
                                               "Key7",       "Key8", "Key9", "Key10", "Key11", "Key12", "Key13"};

// A bookmark is the raw bytes of the row id in a byte array, so it has meaning only to code that
// reads it back with the same layout.
Variant ToBookmark(RowId id) {
    Variant bookmark;
    bookmark.AssignText(varArray | varByte, {reinterpret_cast<const char*>(&id), sizeof id});
    return bookmark;
}

// Takes bytes or text of exactly the size of an id. Anything else leaves id at 0, which the check
// below refuses along with negative ids. The bytes are copied because the text need not be aligned
// for a RowId.
RowId FromBookmark(const Variant& bookmark) {
    RowId id = 0;
    if ((bookmark.IsBytes() || bookmark.IsText()) && bookmark.Text().size() == sizeof id)
        std::memcpy(&id, bookmark.Text().data(), sizeof id);
    if (id <= 0) Fail(kBadBookmark);
    return id;
}

// SetPercentPosition compares against this rounded float, so both directions must use the same
// formula.
float Percent(int position, int count) { return static_cast<float>(100.0 * position / count); }

// Order counts, and so does the number of columns. Attributes outside this comparison may differ
// without the field objects being replaced.
bool SameShape(const std::vector<Column>& a, const std::vector<Column>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto& x, auto& y) {
        return x.name == y.name && x.type == y.type && x.size == y.size && x.updatable == y.updatable;
    });
}

// A field is a view of one column position in the recordset. It holds no value, so it follows the
// current row and the edit buffer by itself.
class TRecordsetField : public Implements<TDefinedField, IQXFieldValue> {
    QX_CLASS(TRecordsetField, TDefinedField);

public:
    // Cuts the field off when the columns change; a caller who still holds it gets kObjectInvalid
    // instead of the value of some other column.
    void Invalidate() { recordset_.reset(); }

    Variant GetValue() override { return Owner().ValueAt(position_); }
    const Variant& PeekValue() override { return Owner().ValueAt(position_); }
    void SetValue(const Variant& value) override { Owner().SetValueAt(position_, value); }
    void AppendChunk(const Variant& value) override { Owner().AppendAt(position_, value); }
    // Null has size 0, text and binary count their stored bytes, and other types report the size
    // of the column.
    int GetFieldSize() override {
        const Variant& value = Owner().ValueAt(position_);
        if (value.IsNull()) return 0;
        return value.IsText() || value.IsBytes() ? static_cast<int>(value.Text().size()) : column_.size;
    }

protected:
    void Create(TRecordset* recordset, int position, Column column) {
        inherited::Create(std::move(column));
        // From here on the inherited setters for name, type and the rest refuse, since the column
        // is fixed by the cursor.
        MarkAppended();
        recordset_ = recordset;
        position_ = position;
    }

private:
    TRecordset& Owner() const {
        TRecordset* recordset = recordset_;
        if (!recordset) Fail(kObjectInvalid);
        return *recordset;
    }

    // Weak because the recordset owns its fields; a strong reference would keep both alive
    // forever.
    Weak<TRecordset> recordset_;
    int position_ = 0;
};

}  // namespace

void TRecordset::Create(TDatabase& database, RecordSource source, std::shared_ptr<Cursor> cursor) {
    database_ = &database;
    source_ = std::move(source);
    // Type 0, meaning none was asked for, counts as pessimistic: Edit then takes the row lock
    // rather than leaving conflicts to the write.
    lock_edits_ = source_.lockType == 0 || source_.lockType == dbPessimistic;
    Use(std::move(cursor));
}

/// Goes over to other rows, and to the first of them. The fields stay unless the columns differ.
void TRecordset::Use(std::shared_ptr<Cursor> cursor) {
    // The first row is read before any member changes, so a cursor that fails here leaves the
    // recordset on its old rows.
    RowPtr first = cursor->Step(nullptr, Forward);
    if (!cursor_ || !SameShape(cursor_->Columns(), cursor->Columns())) {
        for (int i = 0; fields_ && i < fields_->GetCount(); ++i)
            Cast<TRecordsetField>(fields_->GetItem(i)).Invalidate();
        int position = 0;
        fields_ = FixedCollection<Fields>(ItemsFor<Field>(
            cursor->Columns(), [&](auto& column) { return NewRef<TRecordsetField>(this, position++, column); }));
    }
    cursor_ = std::move(cursor);
    // A borrowed pointer into cursor_, null for other kinds of cursor. It must be set again
    // whenever cursor_ changes.
    table_ = dynamic_cast<TableCursor*>(cursor_.get());
    // The remembered candidate rows came from the old cursor, and versions of two cursors cannot
    // be compared.
    found_ = {};
    Land(std::move(first), Forward);
}

// Lets go of the edit, and with it the row lock, while the cursor still exists.
void TRecordset::Close() {
    Discard();
    row_.reset();
    cursor_.reset();
    table_ = nullptr;
    database_.reset();
}

Cursor& TRecordset::Rows() const {
    if (!cursor_) Fail(kObjectInvalid);
    return *cursor_;
}

Cursor& TRecordset::Polled() const {
    Rows().Poll();
    return *cursor_;
}

TableCursor& TRecordset::Table() const {
    if (!Checked(table_)) Fail(kWrongKindOfObject);
    return *table_;
}

// Several members below call this just for its check, so that they fail on a recordset without a
// remote cursor.
RemoteCursor& TRecordset::Remote() const {
    auto* remote = dynamic_cast<RemoteCursor*>(&Rows());
    if (!remote) Fail(kWrongKindOfObject);
    return *remote;
}

Ref<Properties> TRecordset::GetProperties() {
    if (Checked(properties_)) return properties_;
    // The list is cached in the recordset, so its callbacks hold the recordset weakly; with Ref
    // the two would keep each other alive.
    return properties_ = PropertyList<Recordset, Weak>(this)
                             .Add("Bookmark", dbBinary, &Recordset::GetBookmark,
                                  [](Recordset& self, const Variant& value) { self.SetBookmark(value); })
                             .Add("LastModified", dbBinary, &Recordset::GetLastModified)
                             .Add("Name", dbText, &Recordset::GetName)
                             .Add("Type", dbInteger, &Recordset::GetType)
                             .Add("BOF", dbBoolean, &Recordset::GetBOF)
                             .Add("EOF", dbBoolean, &Recordset::GetEOF)
                             .Add("RecordCount", dbLong, &Recordset::GetRecordCount)
                             .Add("AbsolutePosition", dbLong, &Recordset::GetAbsolutePosition)
                             .Add("PercentPosition", dbSingle, &Recordset::GetPercentPosition)
                             .Add("Bookmarkable", dbBoolean, &Recordset::GetBookmarkable)
                             .Add("NoMatch", dbBoolean, &Recordset::GetNoMatch)
                             .Add("Updatable", dbBoolean, &Recordset::GetUpdatable)
                             .Add("Restartable", dbBoolean, &Recordset::GetRestartable)
                             .Add("Transactions", dbBoolean, &Recordset::GetTransactions)
                             .Add("EditMode", dbInteger, &Recordset::GetEditMode)
                             .Add("LockEdits", dbBoolean, &Recordset::GetLockEdits)
                             .Add("CacheSize", dbLong, &Recordset::GetCacheSize);
}

// Position

/// Reads the current row again if it may have changed.
void TRecordset::Synchronize() {
    if (Rows().Version() == row_version_ || !row_) return;
    // The version is taken before the fetch. If fetching moves it on, the next call sees a
    // difference and reads again, rather than missing a change.
    const std::uint64_t version = cursor_->Version();
    RowPtr now = cursor_->Fetch(row_->id);
    place_ = now ? Place::OnRow : Place::Deleted;
    // A deleted row keeps its last contents in row_, so that Step can still go on from where it
    // was. If a later version has the row again, the place returns to OnRow.
    if (now) row_ = std::move(now);
    row_version_ = version;
}

const RowPtr& TRecordset::CurrentRow() {
    Synchronize();
    if (place_ != Place::OnRow) Fail(place_ == Place::Deleted ? kRecordDeleted : kNoCurrentRecord);
    return row_;
}

// Every arrival at a row, or past the last one, goes through here. A null row means that the rows
// ran out, and direction then tells which end was reached. The cursor must already be set, as its
// version is recorded.
void TRecordset::Land(RowPtr row, Direction direction) {
    Discard();
    place_ = row ? Place::OnRow : direction == Forward ? Place::AfterLast : Place::BeforeFirst;
    row_ = std::move(row);
    row_version_ = cursor_->Version();
}

// With no rows at all the recordset is at both ends at once, whatever place_ says. While a row is
// current the count is not asked for.
bool TRecordset::IsAt(Place end) {
    Synchronize();
    return place_ == end || (place_ != Place::OnRow && Polled().Count() == 0);
}

void TRecordset::Step(Direction direction) {
    // Moving onto the end is allowed, moving on from it is not. From the opposite end row_ is
    // null, which the cursor takes as a request for the first row in that direction.
    if (Checked(place_) == (direction == Forward ? Place::AfterLast : Place::BeforeFirst)) Fail(kNoCurrentRecord);
    Land(Polled().Step(row_.get(), direction), direction);
}

void TRecordset::Move(int rows, const Variant& startBookmark) {
    if (!startBookmark.IsMissing() && !startBookmark.IsNullOrEmpty()) SetBookmark(startBookmark);
    // Moving by zero still lands, which discards a pending edit, and fails if there is no current
    // row.
    if (rows == 0) return Land(CurrentRow(), Forward);
    // The step counts rows towards zero from either side and is cast to a Direction. Running out
    // of rows ends the loop quietly: Move(5) from the second of three rows goes to the third, then
    // past the end, and stops there. Only a move that begins at that end fails.
    const int step = rows > 0 ? 1 : -1;
    do {
        Step(static_cast<Direction>(step));
    } while ((rows -= step) != 0 && row_);
}

Variant TRecordset::GetBookmark() { return ToBookmark(CurrentRow()->id); }

void TRecordset::SetBookmark(const Variant& value) {
    const RowId id = FromBookmark(value);
    Cursor& rows = Polled();
    // Polling comes first so that the version compared is up to date. If the row is already
    // current and unchanged, nothing is fetched, but a pending edit is still dropped, as with any
    // other move.
    if (place_ == Place::OnRow && row_->id == id && row_version_ == rows.Version()) return Discard();
    RowPtr row = rows.Fetch(id);
    // Fails before Land, so a bookmark to a row that is gone leaves both position and edit alone.
    if (!row) Fail(kBadBookmark);
    Land(std::move(row), Forward);
}

Variant TRecordset::GetLastModified() {
    // Row ids start above 0, so 0 stands for nothing modified yet.
    if (Checked(last_modified_) == 0) Fail(kNoCurrentRecord);
    return ToBookmark(last_modified_);
}

int TRecordset::GetAbsolutePosition() {
    Polled();
    Synchronize();
    // Positions count from 0, and -1 means that no row is current.
    return place_ == Place::OnRow ? cursor_->PositionOf(*row_) : -1;
}

void TRecordset::SetAbsolutePosition(int value) {
    RowPtr row = Polled().At(value);
    if (!row) Fail(kInvalidArgument);
    Land(std::move(row), Forward);
}

float TRecordset::GetPercentPosition() {
    const int position = GetAbsolutePosition();
    if (position >= 0) return Percent(position, cursor_->Count());
    // Past the last row gives 100. Before the first row, on a deleted row or without rows the
    // answer is 0.
    return place_ == Place::AfterLast && cursor_->Count() > 0 ? 100.0F : 0.0F;
}

void TRecordset::SetPercentPosition(float value) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(value >= 0 && value <= 100)) Fail(kInvalidArgument);
    const int count = GetRecordCount();
    if (count == 0) Fail(kNoCurrentRecord);
    // The division only gives a first guess; the loops settle on the last position whose
    // percentage does not exceed value. This makes a percentage that was read lead back to its
    // row: position 1 of 3 reads as a float just under 33.33333 recurring, the guess truncates to
    // 0, and the first loop raises it to 1. For 100 the guess of 3 is cut to 2, the last row.
    int position = std::min(static_cast<int>(value / 100.0 * count), count - 1);
    while (position + 1 < count && Percent(position + 1, count) <= value) ++position;
    while (Percent(position, count) > value) --position;
    SetAbsolutePosition(position);
}

Variant TRecordset::GetRows(const Variant& numRows) {
    // The result is arranged by column, then by row: two rows of three columns give three arrays
    // of two values. Fewer rows than asked for shorten the arrays, and having no current row at
    // the start is an error.
    std::vector<Values> columns(CurrentRow()->values.size());
    for (int left = IntegerOr(numRows, 1); left > 0 && row_; --left) {
        for (std::size_t i = 0; i < columns.size(); ++i) columns[i].push_back(row_->values[i]);
        MoveNext();
    }
    Values arrays;
    for (Values& column : columns) arrays.push_back(Variant::Array(std::move(column)));
    return Variant::Array(std::move(arrays));
}

// Searching

void TRecordset::Find(const std::string& criteria, Direction direction, bool fromEnd) {
    if (Checked(table_)) Fail(kWrongKindOfObject);
    // Criteria that do not compile throw here, before the pending edit is discarded.
    const auto matches = CompileCriteria(database_->GetStore(), cursor_->Columns(), criteria);
    Discard();
    // At the end that the search runs towards, row_ is null, and the cursor would take null as a
    // start from the opposite end. Without this test a search that had run out would begin again.
    const bool beyond = !fromEnd && place_ == (direction == Forward ? Place::AfterLast : Place::BeforeFirst);
    RowPtr row = beyond ? nullptr : Polled().Step(fromEnd ? nullptr : row_.get(), direction);
    // The next row is tested on its own. Beyond it, the rows that the criteria may hold for come from one query, which
    // uses an index where it can, and only those are tested; the search for the next match takes them again.
    for (int tested = 1; row && !matches(row->values); ++tested) {
        // The candidates are kept for as long as criteria and version stay the same, so repeated
        // searches share one query. With the limit at 1, the query is made as soon as the first
        // row tested does not match.
        if (tested == kRowsFoundOneByOne && (found_.criteria != criteria || found_.version != cursor_->Version())) {
            found_ = {criteria, cursor_->Version(), cursor_->Candidates(criteria)};
        }
        // Without a list of candidates the search goes on through all rows. Candidates are still
        // tested, since the criteria only may hold for them.
        row = tested >= kRowsFoundOneByOne && found_.rows ? cursor_->StepAmong(row.get(), direction, *found_.rows)
                                                          : cursor_->Step(row.get(), direction);
    }
    // A failed search leaves the position as it was and is reported through no_match_ alone.
    no_match_ = !row;
    if (row) Land(std::move(row), direction);
}

Ref<Indexes> TRecordset::GetIndexes() {
    // The copy is needed because the name belongs to the table cursor.
    const std::string table = Table().Table().name;
    return IndexesOf(*database_, table);
}

std::string TRecordset::GetIndex() { return Table().IndexName(); }

// Changing the index swaps the cursor, so the position goes to the first row in the new order.
void TRecordset::SetIndex(const std::string& value) { Use(Table().WithIndex(value)); }

void TRecordset::Seek(const std::string& comparison, std::span<const Variant> keys) {
    // A comparison or key that the cursor refuses throws here, with no_match_ and the edit
    // untouched. A plain miss keeps the position but drops the edit.
    RowPtr row = Table().Seek(comparison, keys);
    no_match_ = !row;
    row ? Land(std::move(row), Forward) : Discard();
}

HRESULT TRecordset::GetIDsOfNames(std::span<const std::u16string_view> names, std::span<DISPID> ids) {
    // The first name is the method and the others are its arguments, each of which needs a slot in
    // ids.
    if (names.empty() || ids.size() < names.size()) return E_INVALIDARG;
    // Methods and arguments are numbered separately: "Seek" with "Key2" gives 1 and 2, the second
    // being the place of Key2 in the table.
    ids[0] = SameText(ToUtf8(names[0]), "Seek") ? kSeekId : DISPID_UNKNOWN;
    for (std::size_t i = 1; i < names.size(); ++i) {
        const auto* known = std::find_if(std::begin(kSeekArguments), std::end(kSeekArguments),
                                         [&](auto name) { return SameText(name, ToUtf8(names[i])); });
        ids[i] = known == std::end(kSeekArguments) ? DISPID_UNKNOWN : static_cast<DISPID>(known - kSeekArguments);
    }
    // All ids are filled in before the result is decided, so the caller can see which names were
    // unknown.
    return std::count(ids.begin(), ids.begin() + std::ssize(names), DISPID_UNKNOWN) == 0 ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT TRecordset::Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) {
    if (member != kSeekId || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    Values arguments;
    for (std::size_t i = 0; i < params.Args.size(); ++i) {
        // Automation passes arguments last to first, with the named ones in front. For Seek "=",
        // 5, Key2:=7 the array is 7, 5, "=" and the named ids are just 2: 7 goes to place 2, 5 to
        // 3-1-1 = 1, and "=" to 0. A negative id becomes a huge place in the cast and is refused
        // below.
        const std::size_t place =
            i < params.NamedArgs.size() ? static_cast<std::size_t>(params.NamedArgs[i]) : params.Args.size() - 1 - i;
        if (place >= std::size(kSeekArguments)) return DISP_E_PARAMNOTFOUND;
        // Places skipped over are marked missing, so that gaps can be told from values.
        if (place >= arguments.size()) arguments.resize(place + 1, Missing());
        arguments[place] = params.Args[i];
    }
    while (!arguments.empty() && arguments.back().IsMissing()) arguments.pop_back();
    // Missing arguments at the end have been dropped by now, so one that remains lies between
    // given keys and is refused. The comparison and at least one key are required.
    if (arguments.size() < 2 || std::any_of(arguments.begin(), arguments.end(), std::mem_fn(&Variant::IsMissing)))
        return DISP_E_PARAMNOTFOUND;
    // Callers of Invoke expect a result code, so standard exceptions are turned into one here,
    // with the message passed on if there is room for it.
    try {
        Seek(TextOr(arguments[0]), std::span(arguments).subspan(1));
    } catch (const std::exception& error) {
        if (exception) *exception = {kEngineSource, error.what()};
        return DISP_E_EXCEPTION;
    }
    if (result) *result = {};
    return S_OK;
}

// Editing

const Variant& TRecordset::ValueAt(int column) {
    // During an edit every column is read from the buffer, assigned or not. The reference points
    // into the row or the buffer, so it must not be kept across a move or an edit.
    return edit_.mode == dbEditNone ? CurrentRow()->values[column] : edit_.values[column];
}

void TRecordset::SetValueAt(int column, const Variant& value) {
    const Column& info = Rows().Columns()[column];
    if (edit_.mode == dbEditNone) Fail(kNoPendingEdit);
    if (!info.updatable) Fail(kFieldNotUpdatable, info.name);
    // FitInto comes before the flags, so a value that it refuses by throwing is not marked as
    // assigned. A plain assignment also ends a run of chunks, so the next chunk starts afresh.
    FitInto(value, info, edit_.values[column]);
    edit_.assigned[column] = true;
    edit_.chunked[column] = false;
}

void TRecordset::AppendAt(int column, const Variant& chunk) {
    const int type = Rows().Columns()[column].type;
    if (KindOf(type) != Kind::Text && KindOf(type) != Kind::Binary) Fail(kWrongKindOfObject);
    Variant value = ConvertValue(chunk, type);
    // The first chunk replaces the old value and later ones extend it: over "old", the chunks "ab"
    // and "cd" give "ab" and then "abcd".
    if (edit_.mode != dbEditNone && edit_.chunked[column] && !edit_.values[column].IsNull()) {
        value = edit_.values[column].Text() + VarToStr(value);
    }
    SetValueAt(column, value);
    // Must follow SetValueAt, which clears this flag.
    edit_.chunked[column] = true;
}

/// Keeps the storage of the edit buffer for the next edit.
void TRecordset::Discard() {
    // Runs on almost every move, so it returns at once when there is no edit. Releasing the lock
    // here ends the row lock that Edit took.
    if (edit_.mode == dbEditNone) return;
    edit_.mode = dbEditNone;
    edit_.original.reset();
    edit_.values.clear();
    edit_.lock.reset();
}

// The values must be in the buffer already, because the two flag lists take their size from it.
void TRecordset::StartEdit(int mode) {
    edit_.mode = mode;
    edit_.original = row_;
    edit_.assigned.assign(edit_.values.size(), false);
    edit_.chunked.assign(edit_.values.size(), false);
    edit_.lock.reset();
}

void TRecordset::Edit() {
    if (!Polled().IsUpdatable()) Fail(kReadOnly);
    // Preparing the edit may change what the cursor knows of the row, so the row is asked for
    // again afterwards, and that version is the one locked and copied.
    cursor_->PrepareEdit(*CurrentRow());
    const RowPtr row = CurrentRow();
    Lock lock = lock_edits_ ? cursor_->LockRow(row->id) : nullptr;
    edit_.values = row->values;
    StartEdit(dbEditInProgress);
    // Set last because StartEdit clears the lock. Until then a local holds it, so it is released
    // if something throws in between.
    edit_.lock = std::move(lock);
}

void TRecordset::AddNew() {
    if (!GetUpdatable()) Fail(kReadOnly);
    // Defaults go into a spare buffer first, so an error leaves a pending edit as it was. The swap
    // then lets both buffers keep their storage for later use.
    cursor_->NewValues(new_values_);
    edit_.values.swap(new_values_);
    new_values_.clear();
    StartEdit(dbEditAdd);
}

void TRecordset::WriteEdit() {
    if (Checked(edit_.mode) == dbEditNone) Fail(kNoPendingEdit);
    Assignments& values = assignments_;
    values.clear();
    for (int i = 0; i < std::ssize(edit_.values); ++i) {
        // Columns that were not assigned are left out, so an insert does not claim to set them and
        // an update does not write them back.
        if (edit_.assigned[i]) values.emplace_back(i, edit_.values[i]);
    }
    if (edit_.mode == dbEditAdd) {
        last_modified_ = cursor_->Insert(values);
    } else {
        // The row as it was when the edit began goes along, so the cursor can tell what the new
        // values were based on. An error here or in the insert skips Discard, and the edit can be
        // corrected or cancelled.
        cursor_->Update(*edit_.original, values);
        last_modified_ = edit_.original->id;
    }
    values.clear();
    // The position does not move: after an insert the row that was current before AddNew still is,
    // and the new one is reached through LastModified.
    Discard();
}

void TRecordset::Update(int updateType, bool force) {
    if (updateType == dbUpdateRegular) return WriteEdit();
    if (updateType != dbUpdateBatch && updateType != dbUpdateCurrentRecord) Fail(kInvalidArgument);
    RemoteCursor& remote = Remote();
    RowPtr only;
    // A pending edit is written into the remote cursor first, so that the batch includes it.
    if (edit_.mode != dbEditNone) {
        WriteEdit();
        // After an insert the current row is a different one, so the row just written is fetched
        // by its id.
        only = remote.Fetch(last_modified_);
    }
    if (updateType == dbUpdateCurrentRecord && !only) only = CurrentRow();
    // A null row stands for the whole batch. The collisions are stored before the failure is
    // raised, so that GetBatchCollisions can list them afterwards.
    collisions_ = remote.WriteBatch(updateType == dbUpdateBatch ? nullptr : only.get(), force);
    if (!collisions_.empty())
        Fail("%d records were not written because other users have changed them.", collisions_.size());
}

void TRecordset::CancelUpdate(int updateType) {
    // Cancelling a batch needs no pending edit, and discards one if there is one.
    if (updateType == dbUpdateBatch) {
        Remote().CancelBatch();
    } else if (Checked(edit_.mode) == dbEditNone) {
        Fail(kNoPendingEdit);
    }
    Discard();
}

void TRecordset::Delete() {
    if (!Polled().IsUpdatable()) Fail(kReadOnly);
    cursor_->Delete(*CurrentRow());
    Discard();
    // row_ is kept, so the next move continues from the place of the deleted row, while reading a
    // value fails with kRecordDeleted.
    place_ = Place::Deleted;
}

// The source

Variant TRecordset::GetDateCreated() { return Table().Table().created; }
Variant TRecordset::GetLastUpdated() { return Table().Table().updated; }

void TRecordset::Requery(const Variant& newQueryDef) {
    if (!GetRestartable()) Fail(kWrongKindOfObject);
    // Works on a copy and stores it once the new cursor is in use, so a failed requery leaves the
    // source as it was.
    RecordSource source = source_;
    if (!newQueryDef.IsMissing() && !newQueryDef.IsNullOrEmpty()) {
        const Ref<TQueryDef> query =
            newQueryDef.Type() == varUnknown ? As<TQueryDef>(newQueryDef.AsUnknown()) : nullptr;
        if (!query) Fail(kInvalidArgument);
        source.name = query->GetName();
        source.sql = query->GetSQL();
        source.arguments = query->Arguments();
    }
    auto cursor = database_->OpenCursor(source);
    // Remote still refers to the old cursor here, so the options have to be carried over before
    // Use replaces it.
    if (auto* remote = dynamic_cast<RemoteCursor*>(cursor.get())) remote->updateOptions = Remote().updateOptions;
    Use(std::move(cursor));
    source_ = std::move(source);
    last_modified_ = 0;
}

Ref<QueryDef> TRecordset::CopyQueryDef() {
    if (Checked(source_.sql).empty()) Fail(kWrongKindOfObject);
    // A name equal to the SQL text is not the name of a query, so the copy is left unnamed. It
    // belongs to the database without being stored, and gets the argument values too.
    const auto query =
        NewRef<TQueryDef>(database_.get(), StoredQuery{source_.name == source_.sql ? "" : source_.name, source_.sql});
    query->Arguments() = source_.arguments;
    return query;
}

Ref<Recordset> TRecordset::OpenRecordset(const Variant& type, const Variant& options) {
    RecordSource source = Checked(source_);
    // Without a type given, the new recordset takes the type of this one, except that a table
    // becomes a dynaset.
    source.type = IntegerOr(type, source.type == dbOpenTable ? dbOpenDynaset : source.type);
    source.options = IntegerOr(options, 0);
    return database_->Open(std::move(source));
}

void TRecordset::SetCacheSize(int value) {
    if (Checked(value) < 0) Fail(kInvalidArgument);
    cache_size_ = value;
}

void TRecordset::FillCache(const Variant& rows, const Variant& startBookmark) {
    const bool given = !startBookmark.IsMissing() && !startBookmark.IsNullOrEmpty();
    RowPtr row = given ? Polled().Fetch(FromBookmark(startBookmark)) : Checked(row_);
    if (given && !row) Fail(kBadBookmark);
    // Steps through the rows without moving the current one. The starting row counts as one of
    // them, so a request for 3 takes two steps.
    for (int left = IntegerOr(rows, cache_size_); left > 1 && row; --left) row = cursor_->Step(row.get(), Forward);
}

Ref<Recordset> TRecordset::ListIndexes() {
    const std::string table = Table().Table().name;
    const auto catalog = database_->GetCatalog();
    std::vector<Values> rows;
    // Gives one row per field of an index, so an index over two fields appears twice under the
    // same name, in field order.
    for (const IndexInfo& index : catalog->Table(table).indexes) {
        for (const IndexField& field : index.fields)
            rows.push_back({index.name, field.name, field.descending, index.primary, index.unique});
    }
    return database_->Listing(
        {MakeColumn("IndexName", dbText), MakeColumn("FieldName", dbText), MakeColumn("Descending", dbBoolean),
         MakeColumn("Primary", dbBoolean), MakeColumn("Unique", dbBoolean)},
        std::move(rows));
}

// ODBC workspaces. All rows are fetched at once, and no statement is ever left running.

void TRecordset::SetConnection(Connection* value) {
    // Assigning the connection it already has is accepted and does nothing.
    if (value != GetConnection().get()) Fail(kNotSupported, "Moving a recordset to another connection");
}

int TRecordset::GetODBCFetchCount() { return Remote().Count(); }

int TRecordset::GetODBCFetchDelay() {
    Remote();
    return 0;
}

bool TRecordset::GetStillExecuting() {
    Remote();
    return false;
}

void TRecordset::Cancel() { Remote(); }

bool TRecordset::NextRecordset() {
    auto next = Remote().NextResult();
    const bool found = next != nullptr;
    // If there is no further result, the present rows and position stay.
    if (found) Use(std::move(next));
    return found;
}

int TRecordset::GetUpdateOptions() { return Remote().updateOptions; }

void TRecordset::SetUpdateOptions(int value) {
    // The options are bit flags with dbCriteriaUpdate as the highest, so any combination up to
    // twice that value, less one, passes; having no flag at all does not.
    if (value < 1 || value >= 2 * dbCriteriaUpdate) Fail(kInvalidArgument);
    Remote().updateOptions = value;
}

int TRecordset::GetBatchSize() {
    Remote();
    return batch_size_;
}

void TRecordset::SetBatchSize(int value) {
    Remote();
    if (value < 0) Fail(kInvalidArgument);
    batch_size_ = value;
}

int TRecordset::GetBatchCollisionCount() { return static_cast<int>(GetBatchCollisions().Items().size()); }

Variant TRecordset::GetBatchCollisions() {
    Remote();
    Values bookmarks;
    // Lists the rows refused in the most recent batch write, as bookmarks that SetBookmark
    // accepts.
    for (const RowId id : collisions_) bookmarks.push_back(ToBookmark(id));
    return Variant::Array(std::move(bookmarks));
}

std::int16_t TRecordset::GetRecordStatus() {
    RemoteCursor& remote = Remote();
    // Uses row_ rather than CurrentRow, so a row that has been deleted can still be asked for its
    // status.
    if (!row_) Fail(kNoCurrentRecord);
    return static_cast<std::int16_t>(remote.StatusOf(*row_));
}

}  // namespace qx::jet
