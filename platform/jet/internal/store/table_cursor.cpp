/*
 * Walks, seeks and counts the rows of a table in the order of an index or of their ids, through a
 * window of neighbouring rows held in memory. A step is answered from the window where possible;
 * at its edge, more rows are read by comparing with the key of the outermost row, and not by an
 * offset. The window, its position and the count belong to one version of the file, and the public
 * reads drop them through `Revalidate` when that version has passed. Rows are shared pointers, so
 * those already handed out outlive the window.
 */
#include "platform/jet/internal/store/table_cursor.h"

#include "platform/jet/internal/failure.h"

namespace qx::jet {
namespace {

using enum Direction;

/// Rows that stay in the window behind those that were read ahead.
constexpr std::size_t kRowsKept = 64;

std::vector<std::string> NamesOf(const TableInfo& table) {
    std::vector<std::string> names;
    for (const Column& column : table.columns) names.push_back(column.name);
    return names;
}

/// A key as it compares with the column: 2.5 lies between the whole numbers, and 70000 beyond the short ones.
Variant KeyValue(const Variant& value, const Column& column) {
    if (KindOf(column.type) != Kind::Integer) return ConvertValue(value, column.type == dbGUID ? dbText : column.type);
    // Text for a 64-bit column is not turned into a double, which could not hold every such
    // number: "9007199254740993" would become 9007199254740992.
    return value.IsInteger() ? value
                             : ConvertValue(value, value.IsText() && column.type == dbBigInt ? dbBigInt : dbDouble);
}

}  // namespace

TableCursor::TableCursor(std::shared_ptr<Store> store, const TableInfo& table, int options)
    : TableCursor(StoredRows(std::move(store), table, NamesOf(table), options), nullptr) {}

TableCursor::TableCursor(const StoredRows& rows, const IndexInfo* index)
    : rows_(rows), file_(rows.GetStore().File()), db_(rows.GetStore().Db()) {
    columns_ = Table().columns;
    updatable_ = rows_.MarkUpdatable(columns_);
    select_sql_ = std::string("SELECT ") + kRowColumn;
    for (const Column& column : columns_) select_sql_ += ", " + QuoteName(column.name);
    from_sql_ = " FROM " + QuoteName(Table().name);
    if (index) {
        index_name_ = index->name;
        from_sql_ += " INDEXED BY " + Table().QuotedIndexName(*index);
        for (const auto& [name, descending] : index->fields)
            terms_.push_back({QuoteName(name), Table().PositionOf(name), descending});
    }
    index_fields_ = terms_.size();
    // The row id comes last and makes each key unique, so that rows with equal index fields still
    // have a fixed order and a step can neither repeat nor skip one of them. `index_fields_` is
    // taken before, as a seek may not name the id.
    terms_.push_back({kRowColumn, -1, false});
    read_sql_ = select_sql_ + " FROM " + QuoteName(Table().name) + " WHERE " + kRowColumn + " = ?";
}

std::shared_ptr<TableCursor> TableCursor::WithIndex(std::string_view name) const {
    const auto catalog = rows_.GetStore().GetCatalog();
    const IndexInfo* index = FindNamed(catalog->Table(Table().name).indexes, name);
    if (!index && !name.empty()) Fail(kNoSuchIndex, name);
    // The copy of `rows_` shares the table lock, which therefore lasts until the last of these
    // cursors is gone. Without an index the order is that of the row ids.
    return std::make_shared<TableCursor>(TableCursor(rows_, index));
}

Values TableCursor::KeyOf(const Row& row) const {
    Values key;
    for (const Term& term : terms_) key.push_back(term.column < 0 ? row.id : row.values[term.column]);
    return key;
}

/// The rows beyond a key, nearest first. Null sorts below every value, but SQL's comparisons never find it.
std::vector<TableCursor::Range> TableCursor::RangesBeyond(const Values& key, Direction direction) const {
    std::vector<Range> ranges;
    // The longest common beginning comes first, since its rows lie nearest. For an ascending field
    // A and the key (5, id 7), forward gives A IS 5 with id above 7, then A above 5. Backward
    // gives A IS 5 with id below 7, then A below 5, then A IS NULL. From a null A nothing lies
    // further back, and everything not null lies ahead.
    for (std::size_t i = key.size(); i-- > 0;) {
        if (terms_[i].descending == (direction == Backward)) {
            ranges.push_back({i, key[i].IsNull() ? Test::NotNull : Test::Above});
        } else if (!key[i].IsNull()) {
            ranges.push_back({i, Test::Below});
            if (terms_[i].column >= 0) ranges.push_back({i, Test::IsNull});
        }
    }
    return ranges;
}

std::string TableCursor::FromSql(Range range) const {
    static constexpr const char* kTests[] = {"", " > ?", " < ?", " IS NULL", " IS NOT NULL"};
    std::vector<std::string> conditions;
    // IS also matches null with null, which = would not. The conditions follow the order of the
    // key, so each ? meets its own value, and values beyond the last ? are left out by `Bind`.
    for (std::size_t i = 0; i < range.equal; ++i) conditions.push_back(terms_[i].sql + " IS ?");
    if (range.test != Test::None) conditions.push_back(terms_[range.equal].sql + kTests[static_cast<int>(range.test)]);
    return from_sql_ + (conditions.empty() ? "" : " WHERE " + Join(conditions, " AND "));
}

std::string TableCursor::OrderSql(Direction direction) const {
    std::vector<std::string> terms;
    // Backward flips every term, the id included, which makes it the exact reverse of the forward
    // order.
    for (const Term& term : terms_)
        terms.push_back(term.sql + (term.descending == (direction == Forward) ? " DESC" : ""));
    return " ORDER BY " + Join(terms, ", ");
}

Statement& TableCursor::Prepared(Range range, Use use, const Values& key) {
    // The key's values are not part of the SQL; whether one is null shows in the range's test. So
    // a few statements serve every key.
    auto place = prepared_.find({range, use});
    if (place == prepared_.end()) {
        const std::string sql = use == Use::Count
                                    ? "SELECT count(*)" + FromSql(range)
                                    : select_sql_ + FromSql(range) + OrderSql(use == Use::Forward ? Forward : Backward);
        place = prepared_.try_emplace({range, use}, db_.Handle(), sql).first;
    }
    place->second.BindAll(key);
    return place->second;
}

std::shared_ptr<Row> TableCursor::SpareRow(RowId id) {
    if (spare_rows_.empty()) return std::make_shared<Row>(Row{id});
    std::shared_ptr<Row> row = std::move(spare_rows_.back());
    spare_rows_.pop_back();
    // The old values stay in the row for their storage, and the caller must overwrite all of them.
    row->id = id;
    row->slot = 0;
    return row;
}

RowPtr TableCursor::MakeRow(const Statement& statement) {
    std::shared_ptr<Row> row = SpareRow(statement.Integer(0));
    statement.ReadRow(columns_, 1, row->values);
    return row;
}

RowPtr TableCursor::FirstIn(std::span<const Range> ranges, const Values& key, Direction direction) {
    RowPtr row;
    // The ranges come nearest first, so the first row found is the nearest of all and the rest
    // need no look.
    for (const Range range : ranges) {
        Prepared(range, direction == Forward ? Use::Forward : Use::Backward, key).ForEach([&](Statement& found) {
            row = MakeRow(found);
            return false;
        });
        if (row) break;
    }
    return row;
}

RowPtr TableCursor::ReadRow(RowId id) {
    RowPtr row;
    db_.ForEach(read_sql_, {id}, [&](Statement& found) { row = MakeRow(found); });
    return row;
}

void TableCursor::Revalidate() {
    if (version_ == Version()) return;
    version_ = Version();
    count_.reset();
    Restart(nullptr);
    read_ahead_.Start(false);
}

/// Starts a new window with the row, and answers it.
RowPtr TableCursor::Restart(RowPtr row, std::optional<int> position) {
    window_.clear();
    if (row) window_.push_back(row);
    current_ = 0;
    window_position_ = position;
    reaches_first_ = reaches_last_ = false;
    return row;
}

/// Looks for a row in the window, outwards from the last one used.
bool TableCursor::Locate(RowId id) {
    for (std::size_t distance = 0; distance < window_.size(); ++distance) {
        // Where the distance exceeds `current_`, the subtraction wraps round to a huge number,
        // which the test against the window's size rejects.
        for (const std::size_t i : {current_ + distance, current_ - distance}) {
            if (i >= window_.size() || window_[i]->id != id) continue;
            current_ = i;
            return true;
        }
    }
    return false;
}

void TableCursor::Trim(Direction direction) {
    if (window_.size() <= kRowsKept) return;
    const bool forward = direction == Forward;
    const std::size_t surplus = window_.size() - kRowsKept;
    for (std::size_t i = 0; i < surplus; ++i) {
        RowPtr& row = forward ? window_.front() : window_.back();
        // A row that someone else still holds must not be filled with other values, so it is
        // reused only if the window is its last owner.
        if (row.use_count() == 1) spare_rows_.push_back(std::const_pointer_cast<Row>(std::move(row)));
        forward ? window_.pop_front() : window_.pop_back();
    }
    if (forward && window_position_) *window_position_ += static_cast<int>(surplus);
    // With 100 rows and the last one current, going forward drops 36 from the front and moves
    // `current_` from 99 to 63, which is the same row.
    current_ = forward ? current_ - std::min(current_, surplus) : std::min(current_, window_.size() - 1);
    Reaches(forward ? Backward : Forward) = false;
}

/// Adds the rows that follow `from`, which is the window's last row in that direction or not in it at all.
void TableCursor::Extend(const Row* from, Direction direction) {
    const bool forward = direction == Forward;
    Trim(direction);
    read_ahead_.Start(!window_.empty());
    const Values key = from ? KeyOf(*from) : Values();
    bool more = true;
    // The ranges take several statements, and one bracket lets them all see the same state of the
    // file.
    db_.Reading([&] {
        for (const Range range : from ? RangesBeyond(key, direction) : std::vector<Range>{{0, Test::None}}) {
            if (!more) break;
            Prepared(range, forward ? Use::Forward : Use::Backward, key).ForEach([&](Statement& found) {
                if (forward) {
                    window_.push_back(MakeRow(found));
                } else {
                    window_.push_front(MakeRow(found));
                    // A row put in front shifts the others, so `current_` moves along with its
                    // row, except when the window was empty.
                    current_ += window_.size() > 1;
                    // The position is that of the window's front. Starting from the end of 10 rows
                    // it is 10, and the first row read makes it 9.
                    if (window_position_) --*window_position_;
                }
                return more = read_ahead_.WantsMore(forward ? *window_.back() : *window_.front());
            });
        }
    });
    if (!from && !window_.empty()) Reaches(forward ? Backward : Forward) = true;
    // Still wanting more after the last range means that the rows ran out. If reading stopped
    // exactly on the last row, the next call finds nothing and sets this then.
    if (more) Reaches(direction) = true;
}

RowPtr TableCursor::MakeRow(RowId id, std::span<const Variant> stored) {
    // A null answer means that the stored row may differ from the values given, or that they do
    // not fit the columns; `Added` then reads it from the file.
    if (stored.size() != columns_.size()) return nullptr;
    std::shared_ptr<Row> row = SpareRow(id);
    row->values.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!ReadAsStored(stored[i], columns_[i].type, row->values[i])) return nullptr;
    }
    return row;
}

void TableCursor::Added(RowId id, std::span<const Variant> stored) {
    // Taking over the new version keeps `Revalidate` from dropping the window. That is right only
    // because `Insert` has made sure that its own row is the sole difference.
    version_ = Version();
    if (count_) ++*count_;
    if (index_fields_ > 0) {
        Restart(nullptr);  // The new row may lie anywhere in the order.
        return;
    }
    // New rows come last in the order of their ids, so a window that does not reach the end stays as it is.
    if (!reaches_last_ || window_.empty()) return;
    RowPtr row = MakeRow(id, stored);
    if (!row) row = ReadRow(id);
    if (!row) return void(Restart(nullptr));
    window_.push_back(std::move(row));
    Trim(Forward);
    current_ = window_.size() - 1;  // Where the row is looked for first, as it is most likely to be used next.
}

int TableCursor::Count() {
    Revalidate();
    if (!count_) count_ = rows_.GetStore().RowCount(Table());
    return *count_;
}

RowPtr TableCursor::Step(const Row* from, Direction direction) {
    Revalidate();
    // No row to start from means the place before the first row or after the last. If the window
    // touches that end, the answer is already there.
    if (!from && !window_.empty() && Reaches(direction == Forward ? Backward : Forward)) {
        current_ = direction == Forward ? 0 : window_.size() - 1;
        return window_[current_];
    }
    if (!from || !Locate(from->id)) {
        const RowPtr now = from ? ReadRow(from->id) : nullptr;  // Its key may have changed.
        Restart(now, from ? std::nullopt : std::optional(direction == Forward ? 0 : Count()));
        // The row has been deleted, so the walk goes on from its old key. The empty window makes
        // `Extend` read a single row, which is the neighbour in either direction.
        if (!now) {
            Extend(from, direction);
            return window_.empty() ? nullptr : window_.front();
        }
    }
    const auto atEnd = [&] { return current_ == (direction == Forward ? window_.size() - 1 : 0); };
    // The temporary pointer keeps the row alive until `Extend` has returned, even while the window
    // is trimmed.
    if (atEnd() && !Reaches(direction)) Extend(RowPtr(window_[current_]).get(), direction);
    return atEnd() ? nullptr : window_[current_ += static_cast<std::size_t>(direction)];
}

RowPtr TableCursor::Fetch(RowId id) {
    Revalidate();
    if (Locate(id)) return window_[current_];
    read_ahead_.Start(false);
    return Restart(ReadRow(id));
}

RowPtr TableCursor::At(int position) {
    if (position < 0 || position >= Count()) return nullptr;
    // SQLite passes over the offset's rows one by one, so counting starts from the nearer end: of
    // 100 rows, position 90 is reached backward with an offset of 9.
    const bool nearStart = position < Count() / 2;
    const Variant id = db_.Scalar(std::string("SELECT ") + kRowColumn + from_sql_ +
                                      OrderSql(nearStart ? Forward : Backward) + " LIMIT 1 OFFSET ?",
                                  {nearStart ? position : Count() - 1 - position});
    return Restart(ReadRow(id.AsInteger()), position);
}

int TableCursor::PositionOf(const Row& row) {
    const RowPtr now = Fetch(row.id);
    if (!now) Fail(kRecordDeleted);
    if (!window_position_) {
        const Values key = KeyOf(*now);
        int before = 0;
        for (const Range range : RangesBeyond(key, Backward)) {
            Prepared(range, Use::Count, key).ForEach([&](Statement& found) {
                before += found.Integer(0);
                return false;
            });
        }
        // With 40 rows before this one and `current_` at 3, the window's front is at 37. Kept that
        // way, it answers for every row of the window without counting again.
        window_position_ = before - static_cast<int>(current_);
    }
    return *window_position_ + static_cast<int>(current_);
}

RowPtr TableCursor::Seek(std::string_view comparison, std::span<const Variant> keys) {
    if (index_fields_ == 0) Fail("Operation invalid without a current index.");
    const bool equal = comparison == "=";
    const bool known = equal || comparison == ">" || comparison == ">=" || comparison == "<" || comparison == "<=";
    if (!known || keys.empty() || keys.size() > index_fields_) Fail(kInvalidArgument);
    Values key;
    // The size of `key` so far is the place of the value being converted, so each value meets the
    // column of its own index field.
    for (const Variant& value : keys) key.push_back(KeyValue(value, columns_[terms_[key.size()].column]));

    const Direction direction = comparison.starts_with('<') ? Backward : Forward;
    Revalidate();
    read_ahead_.Start(false);
    const Range same{key.size(), Test::None};
    // Fewer values than the index has fields match by their beginning. On fields A, B with the key
    // 5, ">=" tries the rows where A is 5 and then those beyond, while ">" passes over every row
    // where A is 5. Beyond means further on in the index's order, so on a descending field ">"
    // leads to smaller values.
    RowPtr row = comparison.ends_with('=') ? FirstIn({&same, 1}, key, direction) : nullptr;
    if (!row && !equal) row = FirstIn(RangesBeyond(key, direction), key, direction);
    return Restart(std::move(row));
}

RowId TableCursor::Insert(const Assignments& values) {
    // Asked before the insert, which changes the version. If the window was already out of date,
    // or someone else committed in between, `version_` stays old and the next `Revalidate` drops
    // the window.
    const bool current = version_ == Version();
    const RowId id = rows_.Insert(values);
    if (current && rows_.GetStore().WroteAloneSince(version_)) Added(id, rows_.Inserted());
    return id;
}

void TableCursor::Update(const Row& original, const Assignments& values) {
    // The row is read from the file and not taken from the window, which could hold the very
    // values that the comparison is meant to test.
    rows_.Update(original, values, [&] { return ReadRow(original.id); });
}

}  // namespace qx::jet
