#pragma once

// Changing the conditions of a WHERE clause.

#include <string>
#include <string_view>

#include "platform/rtl/variant.h"
#include "recordset/sql/scanner.h"

namespace qx {

/// Replaces the first comparison of the column by "column operator value", or by "column IS NULL" for Null. When there
/// is none, the new one is appended in parentheses, behind `linkOperator`.
std::string QXReplaceSqlValue(std::string_view sql, const std::string& columnName, std::string_view comparison,
                              std::string_view linkOperator, const Variant& value, SqlDialect dialect = {});

/// A WHERE clause that only rows with this value in the column can meet. A comparison of the column is replaced only
/// when every row must meet it; one that is negated or an alternative stays, and the new one is added.
std::string RestrictSQLCondition(std::string_view where, const std::string& columnName, const Variant& value,
                                 SqlDialect dialect = {});

/// "(first) AND (second)", or `second` alone when `first` is empty.
std::string JoinSQLConditions(std::string_view first, std::string_view second);

}  // namespace qx
