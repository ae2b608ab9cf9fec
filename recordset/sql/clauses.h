#pragma once

// The clauses of an SQL text, found by their keywords. Subqueries are not told from the statement around them.

#include <string>
#include <string_view>

#include "recordset/sql/scanner.h"

namespace qx {

enum class SqlClause { SelectedFields, Table, Where, GroupBy, Having, OrderBy, ForUpdateOf };

/// Without its keyword and a closing ";"; empty when the text has no such clause.
std::string GetSQLClause(std::string_view sql, SqlClause clause, SqlDialect dialect = {});

/// The text with the clause replaced, added in its place, or for an empty value removed.
std::string SetSQLClause(std::string sql, SqlClause clause, const std::string& value, SqlDialect dialect = {});

}  // namespace qx
