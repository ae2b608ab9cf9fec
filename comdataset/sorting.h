#pragma once

// Keys and sort orders, as a grid asks for them. A dataset of another kind than `TQXComDataset` takes part through its
// published properties "Index" and "IndexDefs".

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dataset.h"

namespace qx {

/// An index definition's field list without the signs of direction: "+E-Mail;-Name" gives "E-Mail;Name".
std::string QXIndexFieldList(std::string_view fields);
/// Ignores letter case.
bool QXIndexHasField(const TIndexDef& index, std::string_view fieldName);
/// Null when there is none.
TIndexDef* QXPrimaryIndexDef(const TIndexDefs& indexes);
/// The names in an ORDER BY clause, without brackets, ASC and DESC.
std::vector<std::string> QXOrderByFieldNames(std::string_view clause);

/// Whether the field is part of the primary index.
bool QXIsKeyField(const TField* field);
bool QXIsSortField(const TField* field);
/// The fields of the current index, or the ORDER BY clause.
std::string QXGetSortFields(TDataSet* dataset);
/// Sorts a table by the index that begins with `fields`, or by none, and a query by that ORDER BY clause; a pending
/// edit is posted first. A dataset of another kind stays as it is, and only for that the sort fields are answered.
std::string QXSetSortFields(TDataSet* dataset, const std::string& fields);

}  // namespace qx
