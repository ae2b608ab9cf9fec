/*
 * Stores the description of a database in hidden qx$ tables and reads it back as a Catalog value.
 * Load collects it inside one Reading call, and Save does the reverse by emptying the description
 * tables and writing them anew from memory. qx$counts stands apart: it holds counts that a Catalog
 * does not carry, so Save only prunes it. A new table therefore takes its id from NewTableId
 * first, then joins the catalog, and is saved last.
 */
#include "platform/jet/internal/store/catalog.h"

#include "platform/jet/internal/failure.h"

namespace qx::jet {
namespace {

// Rows are inserted without column names, and relations are read with SELECT *, so the column
// order here must match SaveTable, Save and Load. AUTOINCREMENT keeps the id of a deleted table
// from being given out again.
constexpr const char* kLayout[] = {
    "CREATE TABLE qx$settings (name TEXT PRIMARY KEY, value)",
    "CREATE TABLE qx$properties (name TEXT COLLATE DAO PRIMARY KEY, type, value)",
    "CREATE TABLE qx$counts (table_id INTEGER PRIMARY KEY AUTOINCREMENT, row_count DEFAULT 0, next_counter DEFAULT 1, "
    "counter_step DEFAULT 1)",
    "CREATE TABLE qx$tables (id INTEGER PRIMARY KEY, name TEXT COLLATE DAO, attributes, created, updated)",
    "CREATE TABLE qx$fields (table_id, position, name, type, size, attributes, required, default_value, "
    "PRIMARY KEY (table_id, position))",
    "CREATE TABLE qx$indexes (table_id, name TEXT COLLATE DAO, is_primary, is_unique, fields, PRIMARY KEY (table_id, "
    "name))",
    "CREATE TABLE qx$queries (name TEXT COLLATE DAO, sql)",
    "CREATE TABLE qx$relations (name TEXT COLLATE DAO, table_name, foreign_table, attributes, fields, foreign_fields)",
};

/// No name holds a control character.
constexpr char kListSeparator[] = "\n";

void LoadParts(Sqlite& db, TableInfo& table) {
    db.ForEach(
        "SELECT name, type, size, attributes, required, default_value FROM qx$fields WHERE table_id = ? ORDER BY "
        "position",
        {table.id}, [&](Statement& row) {
            Column column{row.Text(0), row.Integer(1), row.Integer(2), row.Integer(3), row.Integer(4) != 0};
            column.updatable = !column.IsCounter();
            column.defaultValue = row.Text(5);
            table.columns.push_back(std::move(column));
        });
    db.ForEach("SELECT name, is_primary, is_unique, fields FROM qx$indexes WHERE table_id = ? ORDER BY name",
               {table.id}, [&](Statement& row) {
                   table.indexes.push_back({row.Text(0), row.Integer(1) != 0, row.Integer(2) != 0,
                                            IndexFieldsFromText(row.Text(3), *kListSeparator)});
               });
}

// These plain INSERTs rely on Save having emptied the tables; rows left over would clash with the
// primary keys.
void SaveTable(Sqlite& db, const TableInfo& table) {
    db.Run("INSERT INTO qx$tables VALUES (?, ?, ?, ?, ?)",
           {table.id, table.name, table.attributes, table.created, table.updated});
    for (int position = 0; const Column& column : table.columns) {
        db.Run("INSERT INTO qx$fields VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {table.id, position++, column.name, column.type, column.size, column.attributes, column.required,
                column.defaultValue});
    }
    for (const IndexInfo& index : table.indexes) {
        db.Run("INSERT INTO qx$indexes VALUES (?, ?, ?, ?, ?)",
               {table.id, index.name, index.primary, index.unique, IndexFieldsToText(index.fields, *kListSeparator)});
    }
}

}  // namespace

std::string IndexFieldsToText(const std::vector<IndexField>& fields, char separator) {
    std::vector<std::string> parts;
    // The sign is written even for ascending fields, so a name that itself starts with one
    // survives: an ascending "-A" becomes "+-A", and reading strips just the first character.
    for (const IndexField& field : fields) parts.push_back((field.descending ? "-" : "+") + field.name);
    return Join(parts, {&separator, 1});
}

std::vector<IndexField> IndexFieldsFromText(std::string_view text, char separator) {
    std::vector<IndexField> fields;
    for (const std::string& part : Split(text, separator)) {
        const bool descending = part.starts_with('-');
        fields.push_back({part.substr(descending || part.starts_with('+') ? 1 : 0), descending});
    }
    return fields;
}

int TableInfo::PositionOf(std::string_view column) const {
    const int position = FindColumn(columns, column);
    if (position < 0) Fail("There is no field named '%s' in table '%s'.", column, name);
    return position;
}

// SQLite wants index names unique across the whole database, while two tables here may each have
// an index of the same name. The id tells them apart: index PK of table 7 becomes qx$7$PK, and
// renaming the table does not disturb it.
std::string TableInfo::QuotedIndexName(const IndexInfo& index) const {
    return QuoteName("qx$" + std::to_string(id) + "$" + index.name);
}

// The reference points into `tables`, so it holds only while this catalog lives and that vector is
// unchanged.
const TableInfo& Catalog::Table(std::string_view name) const {
    const TableInfo* table = FindNamed(tables, name);
    if (!table) Fail("The database engine cannot find the table or query '%s'.", name);
    return *table;
}

void Catalog::Create(Sqlite& db) {
    for (const char* sql : kLayout) db.Run(sql);
    Catalog().Save(db);
}

Catalog Catalog::Load(Sqlite& db) {
    Catalog catalog;
    db.Reading([&] {
        catalog.revision = ReadSetting(db, "revision").AsInt64();
        db.ForEach("SELECT name, id, attributes, created, updated FROM qx$tables ORDER BY name", {},
                   [&](Statement& row) {
                       catalog.tables.push_back({row.Text(0), row.Integer(1), row.Integer(2),
                                                 row.Read(3, dbDate).AsDateTime(), row.Read(4, dbDate).AsDateTime()});
                       // The new element is filled before the next row is added, since push_back
                       // may move the vector's elements.
                       LoadParts(db, catalog.tables.back());
                   });
        db.ForEach("SELECT name, sql FROM qx$queries ORDER BY name", {}, [&](Statement& row) {
            catalog.queries.push_back({row.Text(0), row.Text(1)});
        });
        db.ForEach("SELECT * FROM qx$relations ORDER BY name", {}, [&](Statement& row) {
            catalog.relations.push_back({row.Text(0), row.Text(1), row.Text(2), row.Integer(3),
                                         Split(row.Text(4), *kListSeparator), Split(row.Text(5), *kListSeparator)});
        });
    });
    return catalog;
}

// Opens no transaction of its own, so the caller must hold one; otherwise a failure midway would
// leave the description half written. The new revision goes to the database only, and this object
// keeps its old one.
void Catalog::Save(Sqlite& db) {
    for (const std::string part : {"tables", "fields", "indexes", "queries", "relations"})
        db.Run("DELETE FROM qx$" + part);
    for (const TableInfo& table : tables) SaveTable(db, table);
    for (const StoredQuery& query : queries) db.Run("INSERT INTO qx$queries VALUES (?, ?)", {query.name, query.sql});
    for (const RelationInfo& relation : relations) {
        db.Run("INSERT INTO qx$relations VALUES (?, ?, ?, ?, ?, ?)",
               {relation.name, relation.table, relation.foreignTable, relation.attributes,
                Join(relation.fields, kListSeparator), Join(relation.foreignFields, kListSeparator)});
    }
    // This must come after the tables are written: while qx$tables is empty, every count would be
    // deleted.
    db.Run("DELETE FROM qx$counts WHERE table_id NOT IN (SELECT id FROM qx$tables)");
    // Random, because a count would come round again after a rollback.
    WriteSetting(db, "revision", db.Scalar("SELECT random()"));
}

// The inserted row reserves the id, because an INTEGER PRIMARY KEY is SQLite's rowid. A Save
// before the table has joined the catalog would delete that row again.
int Catalog::NewTableId(Sqlite& db) {
    db.Run("INSERT INTO qx$counts DEFAULT VALUES");
    return static_cast<int>(sqlite3_last_insert_rowid(db.Handle()));
}

Variant ReadSetting(Sqlite& db, const char* name) {
    return db.Scalar("SELECT value FROM qx$settings WHERE name = ?", {name});
}

void WriteSetting(Sqlite& db, const char* name, const Variant& value) {
    db.Run("INSERT OR REPLACE INTO qx$settings VALUES (?, ?)", {name, value});
}

}  // namespace qx::jet
