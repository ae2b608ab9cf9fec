#pragma once

#include <deque>
#include <map>
#include <optional>

#include "platform/jet/internal/store/stored_rows.h"

namespace qx::jet {

/// The rows of a table in the order of an index, as they are now. It finds its way from the key of a row, so opening
/// and moving cost the same however large the table is.
class TableCursor : public Cursor {
public:
    TableCursor(std::shared_ptr<Store> store, const TableInfo& table, int options);

    const TableInfo& Table() const { return rows_.Table(); }
    const std::string& IndexName() const { return index_name_; }
    /// The same table in another order; "" is the order in which the rows were added.
    std::shared_ptr<TableCursor> WithIndex(std::string_view name) const;
    RowPtr Seek(std::string_view comparison, std::span<const Variant> keys);

    int Count() override;
    RowPtr Step(const Row* from, Direction direction) override;
    RowPtr Fetch(RowId id) override;
    RowPtr At(int position) override;
    int PositionOf(const Row& row) override;
    std::uint64_t Version() const override { return file_.Version(); }
    void Poll() override { file_.Poll(); }

    void NewValues(Values& values) override { rows_.NewValues(values); }
    Lock LockRow(RowId id) override { return rows_.GetStore().LockRow(Table(), id); }
    RowId Insert(const Assignments& values) override;
    void Update(const Row& original, const Assignments& values) override;
    void Delete(const Row& row) override { rows_.Delete(row.id); }

private:
    /// A field of the order. The last one is the row id.
    struct Term {
        std::string sql;
        int column;
        bool descending;
    };
    /// What a range asks of the term after those that equal the key.
    enum class Test { None, Above, Below, IsNull, NotNull };
    /// A run of rows that the index delivers in order.
    struct Range {
        std::size_t equal;
        Test test;
        auto operator<=>(const Range&) const = default;
    };
    enum class Use { Forward, Backward, Count };

    TableCursor(const StoredRows& rows, const IndexInfo* index);

    Values KeyOf(const Row& row) const;
    std::vector<Range> RangesBeyond(const Values& key, Direction direction) const;
    std::string FromSql(Range range) const;
    std::string OrderSql(Direction direction) const;
    Statement& Prepared(Range range, Use use, const Values& key);
    /// A row with the id, in the storage of a row that left the window when there is one.
    std::shared_ptr<Row> SpareRow(RowId id);
    RowPtr MakeRow(const Statement& statement);
    RowPtr FirstIn(std::span<const Range> ranges, const Values& key, Direction direction);
    RowPtr ReadRow(RowId id);

    void Revalidate();
    RowPtr Restart(RowPtr row, std::optional<int> position = std::nullopt);
    bool Locate(RowId id);
    /// Whether the window holds the last row in that direction.
    bool& Reaches(Direction direction) { return direction == Direction::Forward ? reaches_last_ : reaches_first_; }
    /// Keeps the rows nearest to the end of the window in that direction.
    void Trim(Direction direction);
    void Extend(const Row* from, Direction direction);
    /// The row as the values that it was given read from the file; null where some would read otherwise.
    RowPtr MakeRow(RowId id, std::span<const Variant> stored);
    /// Takes in a row that this cursor has just added with those values, and nobody else changed the file meanwhile.
    void Added(RowId id, std::span<const Variant> stored);

    StoredRows rows_;
    SharedFile& file_;
    Sqlite& db_;
    std::string index_name_;
    std::string from_sql_;
    std::string select_sql_;
    std::string read_sql_;
    std::vector<Term> terms_;
    std::size_t index_fields_ = 0;
    std::map<std::pair<Range, Use>, Statement> prepared_;

    // Neighbouring rows as they were at `version_`.
    std::deque<RowPtr> window_;
    /// Rows that left the window and that nobody else holds.
    std::vector<std::shared_ptr<Row>> spare_rows_;
    std::size_t current_ = 0;
    std::optional<int> window_position_;
    std::optional<int> count_;
    std::uint64_t version_ = 0;
    bool reaches_first_ = false;
    bool reaches_last_ = false;
    ReadAhead read_ahead_;
};

}  // namespace qx::jet
