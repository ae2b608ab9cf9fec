#pragma once

// The ":name" parameters of an SQL text. A colon in a literal, a quoted name or a comment is none.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/variant.h"
#include "recordset/sql/scanner.h"

namespace qx {

/// In the order of the text, each time it occurs.
std::vector<std::string> FindSQLParameters(std::string_view sql, SqlDialect dialect = {});

/// Puts the literal of its value in place of each parameter, in one pass. A comparison with Null or Empty becomes
/// IS NULL, or IS NOT NULL for "<>" and "!="; anywhere else such a value is NULL. What follows a colon and has no value
/// stays as it is.
std::string ResolveSQLParameters(std::string_view sql,
                                 const std::function<std::optional<Variant>(const std::string& name)>& valueOf,
                                 SqlDialect dialect = {});

}  // namespace qx
