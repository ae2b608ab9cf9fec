#pragma once

// Classifying, taking apart and building SQL texts. Positions count from 1.

#include <string>
#include <string_view>

#include "platform/rtl/object.h"
#include "recordset/sql/scanner.h"

namespace qx {

enum class TQXSqlStatementKind { skUnknown, skSelect, skExecute, skDataModify, skDDL };
using enum TQXSqlStatementKind;

inline constexpr std::string_view CSQLAggregatFunctions[] = {"min", "max", "avg", "count", "sum"};

/// By the first word.
TQXSqlStatementKind QXSqlStatmentKind(std::string_view sql);
bool IsSelectSQL(std::string_view sql);
/// Throws EQXException for a text of white space.
void QXCheckSQLNotEmpty(std::string_view sql, const IUnknown* raisor, std::string_view callerName = {});
/// Whether every item of a select list starts with an aggregate function; false for an empty list.
bool IsAggregatSelectList(std::string_view selectList);

/// The token at `pos`, which moves behind it and the separators that follow. Separators in square brackets do not
/// count; quotes mean nothing here.
std::string QXNextSQLToken(int& pos, std::string_view text, std::string_view separators);
/// The next name of a list separated by commas or semicolons, without its quotes or brackets.
std::string QXExtractNextFieldName(int& pos, std::string_view list);
/// False when the part at `pos` is empty.
bool QXExtractQualifier(std::string_view text, int& pos, std::string& part, std::string_view separators);
/// The first two parts of "Qualifier.Rest"; false unless both are there.
bool QXSplitQualifiedName(std::string_view name, std::string& qualifier, std::string& rest);
/// The number of "?" markers.
int QXCalcParamCount(std::string_view sql);

std::string ExtractSQLSelectList(std::string_view sql);
/// What stands between FROM and the first join or clause.
std::string QXExtractTableName(std::string_view sql);

/// Empty without a table name.
std::string QXBuildSQLDelete(const std::string& tableName, std::string_view where);
std::string QXSelectAllSQL(const std::string& tableName, const std::string& orderByColumn = {});

}  // namespace qx
