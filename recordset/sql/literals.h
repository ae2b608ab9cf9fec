#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/variant.h"
#include "recordset/sql/scanner.h"

namespace qx {

std::string DuplicateQuotes(std::string_view text, char quoteChar);

/// NULL, a number with "." as its separator, a date by `dateFormat` and without quotes, or a quoted text. A text that
/// is exactly a GUID in braces stays unquoted, as Jet needs it. Throws EQXException for any other type, and for Empty.
std::string ValueAsSQLLiteral(const Variant& value, char quoteChar, std::string_view dateFormat);

/// `ValueAsSQLLiteral` with single quotes and the user's date format.
std::string SQLVarToStr(const Variant& value);

/// A literal that is safe to put into a statement: a date becomes {ts 'yyyy-mm-dd hh:nn:ss'}, and backslashes are
/// doubled where they would escape.
std::string ValueAsStatementLiteral(const Variant& value, SqlDialect dialect = {});

}  // namespace qx
