#pragma once

// Reading a recordset's rows through a copy of it, or without its clients noticing.

#include <string>

#include "foundation/open_array.h"
#include "platform/rtl/variant.h"
#include "recordset/sql/scanner.h"

namespace qx {

/// Opens a copy of `source` with the condition in place of, or in addition to, its WHERE clause, and gives each named
/// item of `values` the value of that column in the first row. False, and Null for each, when there is no row.
bool QXLookupValues(const IUnknown* source, IUnknown* values, const std::string& condition, bool replaceWhere);
/// The same for one column; Null when there is no row.
OleVariant QXLookupValue(const IUnknown* source, const std::string& fieldName, const std::string& condition,
                         bool replaceWhere);

/// An unopened copy of `source` for just those of its rows in which the column has this value.
HRESULT QXGetSubItemsBySQL(const IUnknown* source, const std::string& name, const OleVariant& value,
                           const IntfOut& intf, SqlDialect dialect = {});

/// Appends the display texts of the rows in the control's "SelectedPositions", or of all rows, to `contents`. A null
/// control stands for the recordset, which is left where it was.
void QXBuildContentsString(IUnknown* recordset, OpenArray<std::string> fieldNames, const IUnknown* control,
                           bool withHeader, const std::string& columnSeparator, const std::string& lineSeparator,
                           std::string& contents);

}  // namespace qx
