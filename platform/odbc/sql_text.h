#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::odbc {

/// Cuts a statement into words, quoted texts and names, and single characters, leaving out blanks and comments.
/// The pieces point into `sql`.
std::vector<std::string_view> SplitSql(std::string_view sql);

/// A SELECT whose rows are rows of one table. Names stand as they were written, quotes included.
struct TableSelect {
    /// Nothing for any other statement, and for one that is not understood. Drivers' own accounts of where a column
    /// comes from cannot tell a table from its join with itself.
    static std::optional<TableSelect> Parse(std::string_view sql);

    /// The statement up to its WHERE.
    std::string Head;
    /// The table's name, after those of its catalogue and schema.
    std::vector<std::string> Table;
    /// For each item of the list: the column's name, "*", or "" for a computed one.
    std::vector<std::string> Items;
};

/// A name without its quotes; nothing when it has none.
std::optional<std::string> Unquoted(std::string_view name);

}  // namespace qx::odbc
