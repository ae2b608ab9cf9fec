#include "platform/jet/internal/store/schema.h"

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/statements.h"
#include "platform/rtl/text/unicode.h"

namespace qx::jet {
namespace {

constexpr int kMostNameLength = 64;
constexpr std::size_t kMostIndexFields = 13;
/// The system table that lists the tables (type 1) and the queries (type 5).
constexpr char kObjectsTable[] = "MSysObjects";

constexpr ResourceString kPartOfRelation = "'%s' cannot be deleted: it is part of the relation '%s'.";

void CheckName(std::string_view name) {
    const bool plain =
        std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < ' ' || c == '[' || c == ']'; });
    if (Trim(name).empty() || !plain || Utf8Length(name) > kMostNameLength || StartsText("qx$", name)) {
        Fail("'%s' is not a valid name.", name);
    }
}

/// Checks a new column of the table, and gives it its final size.
void Complete(Column& column, const TableInfo& table) {
    CheckName(column.name);
    if (FindNamed(table.columns, column.name)) Fail("Cannot define field '%s' more than once.", column.name);
    const Kind kind = KindOf(column.type);
    const bool otherCounter = std::any_of(table.columns.begin(), table.columns.end(), std::mem_fn(&Column::IsCounter));
    if (kind == Kind::None || (column.IsCounter() && (column.type != dbLong || otherCounter))) {
        Fail("Invalid data type for field '%s'.", column.name);
    }
    const int natural = NaturalSize(column.type);
    const bool sized = (kind == Kind::Text || kind == Kind::Binary) && natural > 0 && column.type != dbGUID;
    if (!sized || column.size == 0) column.size = natural;
    if (column.size < 0 || column.size > natural) Fail("The size of field '%s' is too long.", column.name);
}

std::string Declaration(const Column& column) {
    const std::string name = QuoteName(column.name);
    switch (KindOf(column.type)) {
        case Kind::Text: return name + " TEXT" + kCollate;
        case Kind::Binary: return name + " BLOB";
        case Kind::Real:
        case Kind::Date: return name + " REAL";
        default: return name + " INTEGER";
    }
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](auto& one) { return AnsiSameText(one, name); });
}

bool IsKeyOf(const IndexInfo& index, const std::vector<std::string>& fields) {
    return index.unique && index.fields.size() == fields.size() &&
           std::all_of(index.fields.begin(), index.fields.end(),
                       [&](auto& field) { return Contains(fields, field.name); });
}

template <class Item>
void EraseNamed(std::vector<Item>& items, std::string_view name) {
    const Item* item = FindNamed(items, name);
    if (!item) Fail(kItemNotFound);
    items.erase(items.begin() + (item - items.data()));
}

}  // namespace

void Schema::Change(Store& store, const std::function<void(Schema&)>& steps) {
    store.Write([&] {
        store.SaveCounts();  // Definitions write counts of their own, or drop them.
        Schema schema(store);
        steps(schema);
        schema.catalog_.Save(schema.db_);
        schema.ListObjects();
    });
}

void Schema::Initialize(Store& store) {
    Catalog::Create(store.Db());
    Change(store, [](Schema& schema) {
        schema.CreateTable({.name = kObjectsTable,
                            .attributes = dbSystemObject,
                            .columns = {MakeColumn("Name", dbText), MakeColumn("Type", dbInteger)}});
    });
}

void Schema::ListObjects() {
    db_.Run(Format("DELETE FROM %s", kObjectsTable));
    db_.Run(Format("INSERT INTO %s (Name, Type) SELECT name, 1 FROM qx$tables UNION ALL SELECT name, 5 FROM qx$queries",
                   kObjectsTable));
    db_.Run("UPDATE qx$counts SET row_count = changes() WHERE table_id = ?", {catalog_.Table(kObjectsTable).id});
}

TableInfo& Schema::Alter(std::string_view name) {
    auto& table = const_cast<TableInfo&>(catalog_.Table(name));
    if (table.IsSystem()) Fail(kReadOnly);
    store_.LockTable(table, dbDenyWrite);
    table.updated = Now();
    return table;
}

void Schema::CheckNewName(std::string_view name) const {
    CheckName(name);
    if (FindNamed(catalog_.tables, name) || FindNamed(catalog_.queries, name)) Fail(kAlreadyExists, name);
}

void Schema::CreateTable(TableInfo table) {
    CheckNewName(table.name);
    if (table.columns.empty()) Fail("No field defined for table '%s'.", table.name);
    const auto indexes = std::exchange(table.indexes, {});
    std::string sql =
        Format("CREATE TABLE %s (%s INTEGER PRIMARY KEY AUTOINCREMENT", QuoteName(table.name), kRowColumn);
    for (Column& column : std::exchange(table.columns, {})) {
        Complete(column, table);
        DefaultValue(store_, column);
        sql += ", " + Declaration(column);
        table.columns.push_back(std::move(column));
    }
    db_.Run(sql + ")");
    table.id = Catalog::NewTableId(db_);
    table.created = table.updated = Now();
    catalog_.tables.push_back(table);
    for (const IndexInfo& index : indexes) CreateIndex(table.name, index);
}

void Schema::DropTable(std::string_view name) {
    const TableInfo& table = Alter(name);
    std::erase_if(catalog_.relations, [&](auto& relation) { return relation.foreignTable == table.name; });
    for (const RelationInfo& relation : catalog_.relations) {
        if (relation.table == table.name) Fail(kPartOfRelation, name, relation.name);
    }
    db_.Run("DROP TABLE " + QuoteName(table.name));
    EraseNamed(catalog_.tables, name);
}

void Schema::SetCounter(std::string_view table, int next, int step) {
    if (step < 1) Fail(kInvalidArgument);
    db_.Run("UPDATE qx$counts SET next_counter = ?, counter_step = ? WHERE table_id = ?",
            {next, step, Alter(table).id});
}

void Schema::AddColumn(std::string_view tableName, Column column) {
    TableInfo& table = Alter(tableName);
    Complete(column, table);
    const std::string update = Format("UPDATE %s SET %s = ", QuoteName(table.name), QuoteName(column.name));
    db_.Run(Format("ALTER TABLE %s ADD COLUMN %s", QuoteName(table.name), Declaration(column)));
    if (column.IsCounter()) {
        db_.Run(update + kRowColumn);
        SetCounter(
            tableName,
            db_.Scalar(Format("SELECT ifnull(max(%s), 0) + 1 FROM %s", kRowColumn, QuoteName(table.name))).AsInteger(),
            1);
    } else if (const Variant value = DefaultValue(store_, column); !value.IsNull()) {
        db_.Run(update + "?", {value});
    }
    if (column.required) CheckNoNulls(table, column.name);
    table.columns.push_back(std::move(column));
}

void Schema::CheckUnrelated(const TableInfo& table, std::string_view column) const {
    for (const RelationInfo& relation : catalog_.relations) {
        if ((relation.table == table.name && Contains(relation.fields, column)) ||
            (relation.foreignTable == table.name && Contains(relation.foreignFields, column))) {
            Fail(kPartOfRelation, column, relation.name);
        }
    }
}

void Schema::DropColumn(std::string_view tableName, std::string_view column) {
    TableInfo& table = Alter(tableName);
    const std::string name = table.columns[table.PositionOf(column)].name;
    if (table.columns.size() == 1) Fail("No field defined for table '%s'.", table.name);
    CheckUnrelated(table, name);
    for (const IndexInfo& index : table.indexes) {
        if (FindNamed(index.fields, name))
            Fail("'%s' cannot be deleted: it is part of the index '%s'.", name, index.name);
    }
    db_.Run(Format("ALTER TABLE %s DROP COLUMN %s", QuoteName(table.name), QuoteName(name)));
    EraseNamed(table.columns, name);
}

void Schema::CheckNoNulls(const TableInfo& table, const std::string& column) {
    if (!db_.Scalar(Format("SELECT 1 FROM %s WHERE %s IS NULL", QuoteName(table.name), QuoteName(column))).IsEmpty()) {
        Fail(kValueRequired, table.name, column);
    }
}

void Schema::CreateIndex(std::string_view tableName, IndexInfo index) {
    TableInfo& table = Alter(tableName);
    CheckName(index.name);
    if (FindNamed(table.indexes, index.name)) Fail("Index '%s' already exists.", index.name);
    if (index.fields.empty() || index.fields.size() > kMostIndexFields)
        Fail("Invalid definition of index '%s'.", index.name);
    if (index.primary && std::any_of(table.indexes.begin(), table.indexes.end(), std::mem_fn(&IndexInfo::primary))) {
        Fail("Primary key already exists.");
    }
    index.unique |= index.primary;
    std::vector<std::string> terms;
    for (IndexField& field : index.fields) {
        field.name = table.columns[table.PositionOf(field.name)].name;
        if (index.primary) CheckNoNulls(table, field.name);
        terms.push_back(QuoteName(field.name) + (field.descending ? " DESC" : ""));
    }
    db_.Run(Format("CREATE %s INDEX %s ON %s (%s)", index.unique ? "UNIQUE" : "", table.QuotedIndexName(index),
                   QuoteName(table.name), Join(terms, ", ")));
    table.indexes.push_back(std::move(index));
}

void Schema::DropIndex(std::string_view tableName, std::string_view name) {
    TableInfo& table = Alter(tableName);
    const IndexInfo* index = FindNamed(table.indexes, name);
    if (!index) Fail(kNoSuchIndex, name);
    for (const RelationInfo& relation : catalog_.relations) {
        if (relation.table == table.name && IsKeyOf(*index, relation.fields))
            Fail(kPartOfRelation, name, relation.name);
    }
    db_.Run("DROP INDEX " + table.QuotedIndexName(*index));
    EraseNamed(table.indexes, name);
}

void Schema::CheckReferences(const RelationInfo& relation) {
    const TableInfo& table = catalog_.Table(relation.table);
    if (std::none_of(table.indexes.begin(), table.indexes.end(),
                     [&](auto& index) { return IsKeyOf(index, relation.fields); })) {
        Fail("No unique index found for the referenced fields of table '%s'.", table.name);
    }
    std::string complete;
    std::string match;
    for (std::size_t i = 0; i < relation.fields.size(); ++i) {
        complete += Format("c.%s IS NOT NULL AND ", QuoteName(relation.foreignFields[i]));
        match += Format(" AND p.%s = c.%s", QuoteName(relation.fields[i]), QuoteName(relation.foreignFields[i]));
    }
    const Variant orphan = db_.Scalar(Format("SELECT 1 FROM %s c WHERE %s NOT EXISTS (SELECT 1 FROM %s p WHERE 1%s)",
                                             QuoteName(relation.foreignTable), complete, QuoteName(table.name), match));
    if (!orphan.IsEmpty()) Fail(kRelatedRecordRequired, table.name);
}

void Schema::CreateRelation(RelationInfo relation) {
    CheckName(relation.name);
    if (FindNamed(catalog_.relations, relation.name)) Fail(kAlreadyExists, relation.name);
    const TableInfo& table = Alter(relation.table);
    const TableInfo& foreign = Alter(relation.foreignTable);
    relation.table = table.name;
    relation.foreignTable = foreign.name;
    for (const IndexInfo& index : table.indexes) {
        if (!index.primary || !relation.fields.empty()) continue;
        for (const IndexField& field : index.fields) relation.fields.push_back(field.name);
    }
    bool fits = !relation.fields.empty() && relation.fields.size() == relation.foreignFields.size();
    for (std::size_t i = 0; fits && i < relation.fields.size(); ++i) {
        const Column& key = table.columns[table.PositionOf(relation.fields[i])];
        const Column& reference = foreign.columns[foreign.PositionOf(relation.foreignFields[i])];
        relation.fields[i] = key.name;
        relation.foreignFields[i] = reference.name;
        fits = KindOf(key.type) == KindOf(reference.type);
    }
    if (!fits) Fail("A relation must be on the same number of fields with the same data types.");
    if (!(relation.attributes & dbRelationDontEnforce)) CheckReferences(relation);
    catalog_.relations.push_back(std::move(relation));
}

void Schema::DropRelation(std::string_view name) { EraseNamed(catalog_.relations, name); }

void Schema::CreateQuery(StoredQuery query) {
    CheckNewName(query.name);
    catalog_.queries.push_back(std::move(query));
}

void Schema::DropQuery(std::string_view name) { EraseNamed(catalog_.queries, name); }

}  // namespace qx::jet
