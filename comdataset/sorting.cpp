/*
 * Reads and changes the sort order of a dataset, and tells whether a field belongs to the primary
 * index or is the one sorted by. A `TQXComDataset` is asked directly, by index for a table and by
 * ORDER BY clause for a query or view; another dataset is only read, through its published
 * properties. Index field lists and ORDER BY clauses are written differently, so each has its own
 * parser.
 */
#include "comdataset/sorting.h"

#include <algorithm>

#include "comdataset/com_dataset.h"
#include "foundation/components/component_utils.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/prop_info.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

TIndexDefs* PublishedIndexDefs(TDataSet* dataset) { return As<TIndexDefs>(GetObjectProp(dataset, "IndexDefs")); }

/// The field list of the index that a dataset's published properties name.
std::string PublishedSortFields(TDataSet* dataset, bool ignoreCase) {
    std::string name;
    const TIndexDefs* indexes = PublishedIndexDefs(dataset);
    // Without index definitions or a readable "Index" property, the answer is an empty list, just
    // as for a name that matches no definition.
    if (!indexes || !QXGetStringProperty(dataset, "Index", name)) return {};
    const TIndexDef* index =
        ignoreCase ? indexes->Find(name) : indexes->FindIf([&](const TIndexDef& def) { return def.Name == name; });
    return index ? index->Fields : "";
}

// A view counts here because its clause can be read; `Sort` itself changes only tables and
// queries.
bool SortsByClause(const TQXComDataset& dataset) {
    return IsQueryType(dataset.GetRecordSetType()) || dataset.GetRecordSetType() == rtView;
}

void Sort(TQXComDataset& dataset, const std::string& fields) {
    if (IsTableType(dataset.GetRecordSetType())) {
        dataset.SetIndex(dataset.IndexForFields(fields));
    } else if (IsQueryType(dataset.GetRecordSetType())) {
        // The clause has to be in place before the requery, which fetches the rows in the new
        // order. The visible fields are set up last, from the clause then in force.
        dataset.IDESetSQLOrderBy(fields);
        dataset.Requery();
        if (dataset.GetAttributes().Contains(daOnlySortFieldsVisible)) dataset.SetupVisibleFields();
    }
}

}  // namespace

std::string QXIndexFieldList(std::string_view fields) {
    std::string list;
    for (const std::string& item : Split(fields, ';')) {
        const std::string name = QXStrip(item, " ");
        // Removes one sign at most, and only in front: the hyphen within "E-Mail" stays.
        list = QXAppendWithSeparator(list, ";", name.starts_with('+') || name.starts_with('-') ? name.substr(1) : name);
    }
    return list;
}

bool QXIndexHasField(const TIndexDef& index, std::string_view fieldName) {
    const std::string wanted = QXStrip(fieldName, " ;");
    const std::vector<std::string> names = Split(QXIndexFieldList(index.Fields), ';');
    // Compares whole names, so "Name" is not found in an index over "LastName".
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return AnsiSameText(name, wanted); });
}

TIndexDef* QXPrimaryIndexDef(const TIndexDefs& indexes) {
    return indexes.FindIf([](const TIndexDef& index) { return index.Options.Contains(ixPrimary); });
}

std::vector<std::string> QXOrderByFieldNames(std::string_view clause) {
    std::vector<std::string> names;
    // Semicolons count as commas, so an index field list can be read as well.
    for (const std::string& item : Split(ReplaceAll(clause, ";", ","), ',')) {
        std::string name = QXStrip(item);
        // "[Last Name] DESC" is cut at its last space, since "DESC" follows, and ends as "Last
        // Name". The bracket is among the separators for the sake of "[Name]DESC". A column that
        // is itself called "Desc" survives, as nothing separates it from a name before it.
        const std::size_t end = name.find_last_of(" \t\n\r]");
        if (end != std::string::npos && QXIsOneOfStrings(name.substr(end + 1), {"ASC", "DESC"}, true)) name.resize(end);
        name = QXStrip(QXDeleteChars(name, "[]"));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

bool QXIsKeyField(const TField* field) {
    const TIndexDefs* indexes = field ? PublishedIndexDefs(field->GetDataSet()) : nullptr;
    const TIndexDef* primary = indexes ? QXPrimaryIndexDef(*indexes) : nullptr;
    return primary && QXIndexHasField(*primary, field->GetFieldName());
}

bool QXIsSortField(const TField* field) {
    if (!field) return false;
    const std::string& name = field->GetFieldName();
    auto* dataset = As<TQXComDataset>(field->GetDataSet());
    if (!dataset) {
        const std::vector<std::string> names = Split(PublishedSortFields(field->GetDataSet(), true), ';');
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    if (IsTableType(dataset->GetRecordSetType())) {
        // The current index must be the one chosen for this field alone. Without the first test, a
        // field that no index fits would count as sorted while no index is set.
        return !dataset->GetIndex().empty() && dataset->GetIndex() == dataset->IndexForFields(name);
    }
    // The clause must consist of this one name: "[Name]" matches the field "Name", but "Name,
    // City" does not.
    return SortsByClause(*dataset) && QXDeleteChars(dataset->IDEGetSQLOrderBy(), "[]") == name;
}

std::string QXGetSortFields(TDataSet* dataset) {
    auto* com = As<TQXComDataset>(dataset);
    if (!com) return PublishedSortFields(dataset, false);
    if (IsTableType(com->GetRecordSetType())) return com->FieldsOfIndex(com->GetIndex());
    return SortsByClause(*com) ? com->IDEGetSQLOrderBy() : "";
}

std::string QXSetSortFields(TDataSet* dataset, const std::string& fields) {
    auto* com = As<TQXComDataset>(dataset);
    if (!com) return PublishedSortFields(dataset, false);
    if (com->GetActive()) com->CheckBrowseMode();  // While the controls can still hand over what was typed.
    // Lives until the function returns, and so spans the sorting and any requery.
    const auto waiting = New<TQXTempCursor>(gDBWaitCursor);
    com->WithControlsDisabled([&] { Sort(*com, fields); });
    QXSetStringProperty(com, "PartialSearchKey", "");
    return {};
}

}  // namespace qx
