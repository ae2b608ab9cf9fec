#pragma once

#include <optional>

#include "platform/jet/internal/store/store.h"
#include "platform/jet/internal/store/table_writer.h"

namespace qx::jet {

/// What the cursors over the rows of one table share: how those rows are changed.
class StoredRows {
public:
    /// `fields` names the table's field behind each column of the cursor; it is empty for a computed one.
    StoredRows(std::shared_ptr<Store> store, const TableInfo& table, std::vector<std::string> fields, int options);

    Store& GetStore() const { return *store_; }
    const TableInfo& Table() const { return table_; }

    /// Marks the columns that can be written, and answers whether rows can be.
    bool MarkUpdatable(std::vector<Column>& columns) const;
    void NewValues(Values& values) const;
    RowId Insert(const Assignments& values);
    /// The values that the last `Insert` gave the row, by column; none where the table has changed.
    std::span<const Variant> Inserted();
    /// `reread` answers the row as it is now.
    void Update(const Row& original, const Assignments& values, const std::function<RowPtr()>& reread);
    void Delete(RowId id);

private:
    /// `onlyAdds`: the steps add one row, by one statement.
    template <class Steps>
    void Write(Steps&& steps, bool onlyAdds = false);
    void MakeWriter();
    const Assignments& ForTable(const Assignments& values);

    /// What is kept from one write to the next while the table stays as it is. A copy starts afresh: the writer holds
    /// statements of its own.
    struct Writing {
        Writing() = default;
        Writing(const Writing&) {}
        Writing& operator=(const Writing&) = delete;

        std::optional<TableWriter> writer;
        /// Where the writer's table has each field; -1 where it has none.
        std::vector<int> positions;
        /// Whether the fields are the writer's table's columns, in their order and of their types.
        bool same_columns = false;
        Assignments for_table;
        Values inserted;
    };

    std::shared_ptr<Store> store_;
    TableInfo table_;
    Writing writing_;
    std::vector<std::string> fields_;
    /// Where each field is in `table_`; -1 for a computed one.
    std::vector<int> positions_;
    /// What a new row starts with, but for the fields whose defaults are computed for each row.
    Values new_values_;
    std::vector<int> computed_defaults_;
    bool writable_;
    Lock lock_;
};

/// Decides how many rows to read at once: more and more while they are wanted one after the other.
class ReadAhead {
public:
    void Start(bool sequential);
    /// Whether another row should follow this one.
    bool WantsMore(const Row& row);

private:
    int size_ = 1;
    int rows_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace qx::jet
