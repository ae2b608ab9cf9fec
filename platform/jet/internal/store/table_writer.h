#pragma once

#include <optional>

#include "platform/jet/internal/store/store.h"

namespace qx::jet {

/// The only way in which rows change. It holds values to their types and sizes, fills in defaults and counters,
/// enforces relations and respects the locks of others. Use it inside `Store::Write`.
class TableWriter {
public:
    TableWriter(Store& store, std::string_view table);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;
    ~TableWriter();

    const TableInfo& Table() const { return table_; }
    /// Whether the writer still describes the table as the catalog does; one that does may serve later writes, once
    /// `Refresh`ed.
    bool Follows(const Catalog& catalog) const { return catalog_.get() == &catalog; }
    /// Looks again for the locks that others hold on the table and its rows, before a write.
    void Refresh() { rows_locked_ = store_.StartWriting(table_); }
    /// The same before rows are only added.
    void RefreshForAdding() { store_.StartAdding(table_); }

    RowId Insert(const Assignments& values);
    /// The values that the last `Insert` stored, in the order of the table's columns.
    const Values& Inserted() const { return inserted_; }
    // These answer false when the row does not exist.
    bool Update(RowId id, const Assignments& values);
    bool Delete(RowId id);
    /// Deletes every row at once, and answers how many; nothing, and deletes none, where others' locks on rows or
    /// enforced relations to the table's key need the rows one by one.
    std::optional<int> DeleteAll();

private:
    Variant Fit(int position, const Variant& value) const;
    void FitAt(int position, Variant& value) const;
    Variant Counter(Values& row);
    void PrepareInsert();
    /// Empty when the row does not exist.
    Values ReadFields(RowId id, const std::vector<std::string>& fields);
    std::vector<RowId> RowsWith(const std::string& table, const std::vector<std::string>& fields, const Values& key);
    void CheckParent(const RelationInfo& relation, RowId id);
    void FollowKey(const RelationInfo& relation, const Values& oldKey, const Values& newKey);
    std::vector<Values> ReferencedKeys(RowId id);

    Store& store_;
    Sqlite& db_;
    std::shared_ptr<const Catalog> catalog_;
    const TableInfo& table_;
    bool rows_locked_;
    std::vector<bool> required_;
    std::vector<const RelationInfo*> parents_;
    std::vector<const RelationInfo*> children_;
    int depth_ = 0;
    // Made by the first Insert. The defaults that are expressions are computed for each row.
    Values defaults_;
    std::vector<int> computed_defaults_;
    std::vector<int> counters_;
    std::string insert_sql_;
    std::optional<Statement> insert_;
    Values inserted_;
};

}  // namespace qx::jet
