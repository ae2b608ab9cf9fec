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
    Values NewValues() const;
    /// With `stored`, also answers the values that the row was given, by column; none where the table has changed.
    RowId Insert(const Assignments& values, Values* stored = nullptr);
    /// `reread` answers the row as it is now.
    void Update(const Row& original, const Assignments& values, const std::function<RowPtr()>& reread);
    void Delete(RowId id);

private:
    template <class Steps>
    void Write(Steps&& steps, Store::Changes changes = Store::Changes::RowsOnly);
    void MakeWriter();
    Assignments ForTable(const Assignments& values) const;

    std::shared_ptr<Store> store_;
    TableInfo table_;
    /// Kept from one write to the next while the table stays as it is.
    std::optional<TableWriter> writer_;
    /// Where the writer's table has each field; -1 where it has none.
    std::vector<int> writer_positions_;
    std::vector<std::string> fields_;
    /// Where each field is in `table_`; -1 for a computed one.
    std::vector<int> positions_;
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
