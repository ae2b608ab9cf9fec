#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/jet/internal/store/sqlite.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/text.h"

namespace qx::jet {

/// Every table has this hidden key. Its values are the bookmarks, and are not used again after a deletion.
inline constexpr char kRowColumn[] = "\"qx$row\"";

inline constexpr ResourceString kNoSuchIndex = "'%s' is not an index in this table.";
inline constexpr ResourceString kValueRequired = "The field '%s.%s' cannot contain a Null value.";
inline constexpr ResourceString kRelatedRecordRequired = "A related record is required in table '%s'.";

struct IndexField {
    std::string name;
    bool descending = false;
};

struct IndexInfo {
    std::string name;
    bool primary = false;
    bool unique = false;
    std::vector<IndexField> fields;
};

/// "+A;-B". A name without a sign is ascending.
std::string IndexFieldsToText(const std::vector<IndexField>& fields, char separator = ';');
std::vector<IndexField> IndexFieldsFromText(std::string_view text, char separator = ';');

struct TableInfo {
    std::string name;
    int id = 0;
    int attributes = 0;
    TDateTime created;
    TDateTime updated;
    std::vector<Column> columns;
    std::vector<IndexInfo> indexes;

    bool IsSystem() const { return (attributes & dbSystemObject) != 0; }
    /// Fails when the table has no such column.
    int PositionOf(std::string_view column) const;
    /// What SQLite calls an index of this table.
    std::string QuotedIndexName(const IndexInfo& index) const;
};

struct StoredQuery {
    std::string name;
    std::string sql;
};

struct RelationInfo {
    std::string name;
    std::string table;
    std::string foreignTable;
    int attributes = 0;
    std::vector<std::string> fields;
    std::vector<std::string> foreignFields;
};

/// The item of that name in any letter case, or null.
template <class Items>
auto* FindNamed(Items& items, std::string_view name) {
    const auto place =
        std::find_if(items.begin(), items.end(), [&](auto& item) { return AnsiSameText(item.name, name); });
    return place == items.end() ? nullptr : &*place;
}

/// What a database holds, as its hidden tables describe it. Tables, indexes and queries are sorted by name.
struct Catalog {
    std::int64_t revision = 0;
    std::vector<TableInfo> tables;
    std::vector<StoredQuery> queries;
    std::vector<RelationInfo> relations;

    /// Fails when there is no such table.
    const TableInfo& Table(std::string_view name) const;

    /// Makes the hidden tables in an empty database.
    static void Create(Sqlite& db);
    static Catalog Load(Sqlite& db);
    /// Writes all descriptions under a new revision. The tables' ids come from `NewTableId`.
    void Save(Sqlite& db);
    static int NewTableId(Sqlite& db);
};

/// Empty when the database has no such setting.
Variant ReadSetting(Sqlite& db, const char* name);
void WriteSetting(Sqlite& db, const char* name, const Variant& value);

}  // namespace qx::jet
