#pragma once

#include <functional>
#include <optional>
#include <unordered_set>

#include "platform/jet/internal/store/store.h"

// Statements of the Jet dialect, translated for SQLite.

namespace qx::jet {

struct ParameterValue {
    std::string name;
    int type = kNoType;  // As declared.
    Variant value;       // Empty while unset.
};

using ParameterValues = std::vector<ParameterValue>;

/// A SELECT, ready for SQLite.
struct Query {
    std::vector<Column> columns;
    std::string sql;
    Values values;

    /// Set when each row is a row of this table.
    const TableInfo* table = nullptr;
    std::shared_ptr<const Catalog> catalog;
    /// The table's field behind each column; empty for a computed one.
    std::vector<std::string> fields;
    /// Selects the ids of the rows.
    std::string keysSql;
    /// Selects the columns of the row whose id follows `values`.
    std::string rowSql;
};

/// Whether the text starts like a statement, rather than like a name.
bool IsStatement(std::string_view text);

Query TranslateQuery(Store& store, std::string_view sql, const ParameterValues& parameters);
/// Answers the number of rows that it added, changed or deleted.
int ExecuteStatement(Store& store, std::string_view sql, const ParameterValues& parameters);
/// Those that the statement declares, then the names in it that are no fields. Fails for a faulty statement.
ParameterValues DescribeParameters(Store& store, std::string_view sql);

/// Tests the values of a row against a condition on the columns.
std::function<bool(const Values&)> CompileCriteria(Store& store, const std::vector<Column>& columns,
                                                   std::string_view criteria);
/// The ids of the table's rows for which a condition on the columns holds, by one query on the table; none when the
/// condition uses a column that is no field of it. `fields` names the field behind each column, empty for a computed
/// one.
std::optional<std::unordered_set<RowId>> RowsMatching(Store& store, const TableInfo& table,
                                                      const std::vector<Column>& columns,
                                                      const std::vector<std::string>& fields,
                                                      std::string_view criteria);
/// What a new row holds in the column.
Variant DefaultValue(Store& store, const Column& column);

}  // namespace qx::jet
