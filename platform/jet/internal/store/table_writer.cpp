/*
 * Adds, changes and deletes the rows of one table through SQL, holding them to the column rules
 * and the enforced relations of the catalog. Insert builds a full row from defaults, given values
 * and counters, stores it and then looks for its parents. Update and Delete read the keys that
 * other tables may refer to, run their statement, and have FollowKey carry the change to the
 * referring rows. FollowKey does so with a further writer for the other table, so cascades
 * recurse.
 */
#include "platform/jet/internal/store/table_writer.h"

#include <limits>

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/statements.h"

namespace qx::jet {
namespace {

// Relations may form a cycle or lead back to the same table, and each level of a cascade nests
// another writer on the stack, so the depth needs a bound. The first writer has depth 0.
constexpr int kMostCascadeDepth = 500;

// A key with a null in it, such as (3, Null), refers to no row, and an empty key comes from a row
// that does not exist; neither is checked or followed.
bool IsComplete(const Values& key) {
    return !key.empty() && std::none_of(key.begin(), key.end(), std::mem_fn(&Variant::IsNull));
}

std::string RowCondition() { return std::string(" WHERE ") + kRowColumn + " = ?"; }

}  // namespace

TableWriter::TableWriter(Store& store, std::string_view table)
    : store_(store),
      db_(store.Db()),
      catalog_(store.GetCatalog()),
      table_(catalog_->Table(table)),
      rows_locked_(store.StartWriting(table_)) {
    if (table_.IsSystem()) Fail(kReadOnly);
    for (const Column& column : table_.columns) {
        const auto inKey = [&](const IndexInfo& index) {
            return index.primary && FindNamed(index.fields, column.name);
        };
        required_.push_back(column.required || std::any_of(table_.indexes.begin(), table_.indexes.end(), inKey));
    }
    // The lists point into the catalog, which `catalog_` keeps alive as long as the writer. A
    // relation of the table with itself lands in both.
    for (const RelationInfo& relation : catalog_->relations) {
        if (relation.attributes & dbRelationDontEnforce) continue;
        if (relation.foreignTable == table_.name) parents_.push_back(&relation);
        if (relation.table == table_.name) children_.push_back(&relation);
    }
}

TableWriter::~TableWriter() {
    if (insert_) db_.Keep(insert_sql_, std::move(*insert_));
}

Variant TableWriter::Fit(int position, const Variant& value) const {
    Variant result = value;
    FitAt(position, result);
    return result;
}

void TableWriter::FitAt(int position, Variant& value) const {
    const Column& column = table_.columns[position];
    FitInPlace(value, column);
    // A null boolean turns into false before the required check, so it passes even in a required
    // column. A null counter passes too, because `Counter` fills it in later.
    if (value.IsNull() && column.type == dbBoolean) value = false;
    if (value.IsNull() && required_[position] && !column.IsCounter()) Fail(kValueRequired, table_.name, column.name);
}

/// Gives the new row its counter value unless it brings one, and answers that value.
Variant TableWriter::Counter(Values& row) {
    Variant counter = Null;
    for (const int position : counters_) {
        if (row[position].IsNull()) row[position] = Fit(position, store_.NextCounter(table_));
        counter = row[position];
    }
    return counter;
}

void TableWriter::PrepareInsert() {
    if (insert_) {
        for (const int position : computed_defaults_)
            defaults_[position] = DefaultValue(store_, table_.columns[position]);
        return;
    }
    // A default that failed may have left some of this behind.
    defaults_.clear();
    computed_defaults_.clear();
    counters_.clear();
    // The leading NULL leaves the row id to SQLite; for a table with two columns the text ends in
    // VALUES (NULL, ?, ?). The parameters follow the column order, as the row in Insert does.
    insert_sql_ = "INSERT INTO " + QuoteName(table_.name) + " VALUES (NULL";
    for (int position = 0; const Column& column : table_.columns) {
        if (!column.defaultValue.empty()) computed_defaults_.push_back(position);
        if (column.IsCounter()) counters_.push_back(position);
        defaults_.push_back(DefaultValue(store_, column));
        insert_sql_ += ", ?";
        ++position;
    }
    insert_sql_ += ")";
    // Set last, because a filled `insert_` tells the next call that the lists above are complete.
    insert_.emplace(db_.Take(insert_sql_));
}

RowId TableWriter::Insert(const Assignments& values) {
    PrepareInsert();
    Values& row = inserted_;
    row = defaults_;
    // Given values replace defaults, even with a null. Counters come after the fitting, which lets
    // their nulls through.
    for (const auto& [position, value] : values) row[position] = value;
    for (int i = 0; i < std::ssize(row); ++i) FitAt(i, row[i]);
    const Variant counter = Counter(row);
    RowId id = 0;
    // Its parents are looked for once it is in, so a missing one must take it out again.
    const auto insert = [&] {
        insert_->Run(row, [](Statement&) { return true; });
        const std::int64_t rowId = sqlite3_last_insert_rowid(db_.Handle());
        // SQLite row ids have 64 bits and may exceed RowId. The row is taken out here because
        // without parents no `Whole` surrounds the insert.
        if (rowId > std::numeric_limits<RowId>::max()) {
            db_.Run("DELETE FROM " + QuoteName(table_.name) + RowCondition(), {rowId});
            Fail(kOverflow);
        }
        id = static_cast<RowId>(rowId);
        for (const RelationInfo* relation : parents_) CheckParent(*relation, id);
    };
    parents_.empty() ? insert() : store_.Whole(insert);
    store_.Counted(table_, 1, counter);
    return id;
}

bool TableWriter::Update(RowId id, const Assignments& values) {
    if (rows_locked_) store_.CheckWritable(table_, id);
    if (values.empty()) return true;
    std::vector<std::string> terms;
    Values arguments;
    for (const auto& [position, value] : values) {
        const Column& column = table_.columns[position];
        if (column.IsCounter()) Fail(kFieldNotUpdatable, column.name);
        terms.push_back(QuoteName(column.name) + " = ?");
        arguments.push_back(Fit(position, value));
    }
    arguments.push_back(id);
    // The old keys have to be read before the UPDATE overwrites them. Both lists follow the order
    // of `children_`, so index i pairs a relation with its keys.
    const auto oldKeys = ReferencedKeys(id);
    db_.Run("UPDATE " + QuoteName(table_.name) + " SET " + Join(terms, ", ") + RowCondition(), arguments);
    if (sqlite3_changes(db_.Handle()) == 0) return false;
    const auto newKeys = ReferencedKeys(id);
    // The row already carries its new key here, which the CheckParent of a cascaded child update
    // needs to find.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (oldKeys[i] != newKeys[i]) FollowKey(*children_[i], oldKeys[i], newKeys[i]);
    }
    for (const RelationInfo* relation : parents_) CheckParent(*relation, id);
    return true;
}

bool TableWriter::Delete(RowId id) {
    if (rows_locked_) store_.CheckWritable(table_, id);
    // Read before the row goes, as FollowKey needs the keys afterwards. With the row gone first,
    // one that refers to itself is not found among its own children.
    const auto keys = ReferencedKeys(id);
    db_.Run("DELETE FROM " + QuoteName(table_.name) + RowCondition(), {id});
    if (sqlite3_changes(db_.Handle()) == 0) return false;
    store_.Counted(table_, -1);
    for (std::size_t i = 0; i < children_.size(); ++i) FollowKey(*children_[i], keys[i], {});
    return true;
}

std::optional<int> TableWriter::DeleteAll() {
    if (rows_locked_ || !children_.empty()) return std::nullopt;
    db_.Run("DELETE FROM " + QuoteName(table_.name));
    const int rows = sqlite3_changes(db_.Handle());
    store_.Counted(table_, -rows);
    return rows;
}

Values TableWriter::ReadFields(RowId id, const std::vector<std::string>& fields) {
    Values values;
    for (const std::string& field : fields) {
        values.push_back(db_.Scalar("SELECT " + QuoteName(field) + " FROM " + QuoteName(table_.name) + RowCondition(),
                                    {id}, table_.columns[table_.PositionOf(field)].type));
        if (values.back().IsEmpty()) return {};
    }
    return values;
}

std::vector<Values> TableWriter::ReferencedKeys(RowId id) {
    std::vector<Values> keys;
    for (const RelationInfo* relation : children_) keys.push_back(ReadFields(id, relation->fields));
    return keys;
}

std::vector<RowId> TableWriter::RowsWith(const std::string& table, const std::vector<std::string>& fields,
                                         const Values& key) {
    // WHERE 1 lets each field append its own AND. The ids are collected first, so that callers
    // change rows after the query instead of during it.
    std::string sql = Format("SELECT %s FROM %s WHERE 1", kRowColumn, QuoteName(table));
    for (const std::string& field : fields) sql += " AND " + QuoteName(field) + " = ?";
    std::vector<RowId> rows;
    db_.ForEach(sql, key, [&](Statement& row) { rows.push_back(row.Integer(0)); });
    return rows;
}

void TableWriter::CheckParent(const RelationInfo& relation, RowId id) {
    const Values key = ReadFields(id, relation.foreignFields);
    if (IsComplete(key) && RowsWith(relation.table, relation.fields, key).empty())
        Fail(kRelatedRecordRequired, relation.table);
}

/// Takes the rows that refer to a key along to the new one; with no new key, deletes them.
void TableWriter::FollowKey(const RelationInfo& relation, const Values& oldKey, const Values& newKey) {
    if (!IsComplete(oldKey)) return;
    const auto rows = RowsWith(relation.foreignTable, relation.foreignFields, oldKey);
    if (rows.empty()) return;
    const bool cascades = relation.attributes & (newKey.empty() ? dbRelationDeleteCascade : dbRelationUpdateCascade);
    // Going from abc to ABC makes the two keys differ in Update, yet the old key still finds the
    // parent row, so the references hold without a cascade.
    if (!cascades && !RowsWith(relation.table, relation.fields, oldKey).empty())
        return;  // Only its letter case changed.
    if (!cascades || depth_ >= kMostCascadeDepth) {
        Fail("The record cannot be deleted or changed because table '%s' includes related records.",
             relation.foreignTable);
    }
    TableWriter children(store_, relation.foreignTable);
    children.depth_ = depth_ + 1;
    Assignments values;
    // Field i of the parent key belongs to foreign field i. A delete has an empty new key and
    // skips the loop.
    for (std::size_t i = 0; i < newKey.size(); ++i)
        values.emplace_back(children.table_.PositionOf(relation.foreignFields[i]), newKey[i]);
    // An earlier cascade may have removed a listed row already; the false answer is then ignored.
    for (const RowId row : rows) newKey.empty() ? children.Delete(row) : children.Update(row, values);
}

}  // namespace qx::jet
