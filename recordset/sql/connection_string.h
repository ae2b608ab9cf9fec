#pragma once

// ODBC connection strings: Name=Value pairs between semicolons, the names in any letter case. A value in braces may
// hold semicolons, and "}" doubled.

#include <string>
#include <string_view>

namespace qx {

enum class TConnectionStrCompareKind { cnpExactMatch, cnpLazyMatch };
using enum TConnectionStrCompareKind;

/// The value as it is written, with its braces; empty when there is no such pair.
std::string GetConnectionStringValue(std::string_view connStr, std::string_view name);
/// Puts the value in braces when it needs them, so that it cannot add pairs. An empty one removes the pair.
std::string SetConnectionStringValue(std::string_view connStr, const std::string& name, const std::string& value);

/// DSN, else FILEDSN, else the file name of DBQ.
std::string ExtractDSNFromConnectionString(std::string_view connStr);
std::string ReplaceDSNInConnectionString(std::string_view connStr, const std::string& dsn);
/// What stands between the first ":" and the first "[".
std::string ExtractDSNFromDisplayName(std::string_view displayName);

/// Exact: the same values in any order and letter case. Lazy: the same DSN or FILEDSN, or none on either side.
bool QXCompareConnectionStrings(std::string_view a, std::string_view b, TConnectionStrCompareKind kind);

}  // namespace qx
