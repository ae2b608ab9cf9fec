/*
 * Runs statements of the dialect on the store. ExecuteStatement lets ParseAction pick a parser by
 * the first word; the parser gives back an Action to be called later, so DescribeParameters can
 * use the same parsers and leave the Action uncalled. TranslateQuery turns a SELECT into text and
 * values for SQLite, and AddKeys adds further queries when each row is a row of one table.
 * CompileCriteria and RowsMatching test a condition on given columns, row by row or in one query.
 * The Actions made here refer to the store and the translator, so they must run while both exist.
 */
#include "platform/jet/internal/sql/statements.h"

#include <optional>
#include <unordered_set>

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/translator.h"
#include "platform/jet/internal/store/schema.h"
#include "platform/jet/internal/store/table_writer.h"

// A statement that changes rows first selects them all, then hands them to the TableWriter one by one.

namespace qx::jet {
namespace {

constexpr ResourceString kNotUpdatableQuery = "Operation must use an updateable query.";

// True when each row of the result stands for one row of one table, so that a row id can tell them
// apart. A subquery or a union fails the test because its source has no table.
bool ShowsRowsOfOneTable(const Select& select) {
    return select.sources.size() == 1 && select.sources[0]->table && !select.distinct && !select.grouped;
}

/// Without ORDER BY, the rows of a table come as they were added.
void SettleOrder(Select& select) {
    if (!select.order.empty() || !ShowsRowsOfOneTable(select)) return;
    // The "+" keeps SQLite from preferring this order to an index that serves the condition.
    select.order = (select.where.empty() ? " ORDER BY " : " ORDER BY +") + select.sources[0]->RowIdSql();
}

// All rows are in memory before the first one is written, so INSERT INTO t SELECT * FROM t does
// not come upon its own new rows. The select is taken by value because SettleOrder changes it.
std::vector<Values> ReadAll(Store& store, const Translator& translator, Select select) {
    SettleOrder(select);
    const auto columns = select.Columns();
    std::vector<Values> rows;
    store.Db().ForEach(select.Sql(), translator.BoundValues(),
                       [&](Statement& row) { rows.push_back(row.ReadRow(columns)); });
    return rows;
}

// There may be more values than positions: this is how the row id that ChangeRows puts last is
// left out. There must not be fewer.
Assignments Pair(const std::vector<int>& positions, Values values) {
    Assignments assignments;
    for (std::size_t i = 0; i < positions.size(); ++i) assignments.emplace_back(positions[i], std::move(values[i]));
    return assignments;
}

void AddPosition(std::vector<int>& positions, const TableInfo& table, const std::string& field) {
    const int position = table.PositionOf(field);
    // Comparing positions rather than names also catches two spellings that lead to one field.
    if (std::count(positions.begin(), positions.end(), position)) Fail("Duplicate output destination '%s'.", field);
    positions.push_back(position);
}

int InsertRows(Store& store, const std::string& table, const std::vector<int>& positions, std::vector<Values> rows) {
    TableWriter writer(store, table);
    for (Values& row : rows) writer.Insert(Pair(positions, std::move(row)));
    return static_cast<int>(rows.size());
}

Action ParseInsert(Store& store, Translator& translator) {
    Tokens& in = translator.In();
    in.Expect("INTO");
    const TableInfo& table = translator.GetCatalog()->Table(in.TakeName());
    auto fields = in.At("(") ? in.TakeNames() : std::vector<std::string>();
    const bool listed = !fields.empty();
    Select select;
    if (in.Accept("VALUES")) {
        in.Expect("(");
        do {
            select.items.push_back({{}, translator.ParseValue()});
        } while (in.Accept(","));
        in.Expect(")");
        // Without a list of fields, VALUES fill the table's fields in order, while a SELECT goes
        // by the names of its columns: INSERT INTO t SELECT b, a FROM u sets b and a, wherever
        // they stand in t.
        for (const Column& column : listed ? std::vector<Column>() : table.columns) fields.push_back(column.name);
    } else {
        select = translator.ParseSelect();
        for (const Column& column : listed ? std::vector<Column>() : select.Columns()) fields.push_back(column.name);
    }
    if (fields.size() != select.items.size()) Fail("Number of query values and destination fields are not the same.");
    std::vector<int> positions;
    for (const std::string& field : fields) AddPosition(positions, table, field);
    // The table is held by reference and belongs to the translator's catalog. The select and the
    // positions would end with this function, so the action has its own copies.
    return
        [&, select, positions] { return InsertRows(store, table.name, positions, ReadAll(store, translator, select)); };
}

/// Changes each row of the source that the query finds, once; the query's items become the row's values.
Action ChangeRows(Store& store, Translator& translator, const Source& target, Select select,
                  std::function<void(TableWriter&, RowId, Values)> change) {
    if (!target.table) Fail(kNotUpdatableQuery);
    select.items.push_back({{}, {target.RowIdSql(), dbLong}});
    return [&, select, change] {
        TableWriter writer(store, target.table->name);
        std::unordered_set<RowId> done;
        for (Values& row : ReadAll(store, translator, select)) {
            const Variant id = row.back();
            // The id is Null where an outer join found no row of the target. When a join finds a
            // row several times, its first set of values is used: ids 5, 5, 7 make two changes and
            // a count of 2.
            if (!id.IsNull() && done.insert(id.AsInteger()).second) change(writer, id.AsInteger(), std::move(row));
        }
        return static_cast<int>(done.size());
    };
}

Action ParseUpdate(Store& store, Translator& translator) {
    Tokens& in = translator.In();
    const Translator::Scope scope(translator);
    Select select;
    select.from = translator.ParseSources();
    in.Expect("SET");
    const Source* target = nullptr;
    std::vector<int> positions;
    do {
        const Expr field = translator.ParseColumn();
        if (!field.source->table) Fail(kNotUpdatableQuery);
        // Sources are compared by address, so one table under two aliases counts as two.
        if (target && target != field.source) Fail(kNotSupported, "An UPDATE of several tables");
        target = field.source;
        AddPosition(positions, *target->table, field.column->name);
        in.Expect("=");
        // The new values are all read before any is written, so SET a = b, b = a swaps the fields:
        // for a = 1 and b = 2 the query gives 2 and 1.
        select.items.push_back({{}, translator.ParseValue()});
    } while (in.Accept(","));
    select.where = translator.ParseWhere();
    return ChangeRows(store, translator, *target, std::move(select),
                      [positions](TableWriter& writer, RowId id, Values values) {
                          writer.Update(id, Pair(positions, std::move(values)));
                      });
}

Action ParseDelete(Store& store, Translator& translator) {
    Tokens& in = translator.In();
    const Translator::Scope scope(translator);
    in.Accept("DISTINCTROW");
    // FROM is reserved and so is not taken for a name: "DELETE FROM t" leaves the name empty,
    // while "DELETE t.* FROM t INNER JOIN u" gives t.
    const std::string name = in.AtName() ? in.TakeName() : "";
    if (!name.empty()) in.Expect(".");
    in.Accept("*");
    in.Expect("FROM");
    Select select;
    select.from = translator.ParseSources();
    select.where = translator.ParseWhere();
    if (name.empty() && scope.sources.size() > 1) Fail("Specify the table containing the records you want to delete.");
    const Source& target = name.empty() ? *scope.sources[0] : translator.FindSource(name);
    // This must be worked out before the select is moved away below.
    const bool wholeTable = select.where.empty() && scope.sources.size() == 1 && target.table;
    Action rowByRow = ChangeRows(store, translator, target, std::move(select),
                                 [](TableWriter& writer, RowId id, const Values&) { writer.Delete(id); });
    if (!wholeTable) return rowByRow;
    return [&store, table = target.table->name, rowByRow] {
        // DeleteAll may answer without a count; the rows are then deleted one by one.
        const std::optional<int> deleted = TableWriter(store, table).DeleteAll();
        return deleted ? *deleted : rowByRow();
    };
}

/// SELECT ... INTO makes a table. Any other SELECT has no action.
Action ParseMakeTable(Store& store, Translator& translator) {
    const Select select = translator.ParseSelect();
    // The failure waits until the action is called, so DescribeParameters works for a plain SELECT
    // too. The 0 only gives the lambda its int result.
    if (select.into.empty()) return [] { return Fail("Cannot execute a select query."), 0; };
    return [&, select] {
        TableInfo table{select.into};
        std::vector<int> positions;
        for (const Column& column : select.Columns()) {
            positions.push_back(static_cast<int>(positions.size()));
            // Only name, type and size are carried over; attributes of the old fields, such as
            // dbAutoIncrField, are not.
            table.columns.push_back({column.name, column.type, column.size});
        }
        // The rows are read before the table is made, so a query that fails makes no table.
        auto rows = ReadAll(store, translator, select);
        Schema::Change(store, [&](Schema& schema) { schema.CreateTable(table); });
        return InsertRows(store, table.name, positions, std::move(rows));
    };
}

Action ParseAction(Store& store, Translator& translator) {
    Tokens& in = translator.In();
    translator.ParseDeclarations();
    Action action = in.Accept("INSERT")   ? ParseInsert(store, translator)
                    : in.Accept("UPDATE") ? ParseUpdate(store, translator)
                    : in.Accept("DELETE") ? ParseDelete(store, translator)
                    : in.At("SELECT")     ? ParseMakeTable(store, translator)
                                          : ParseDefinition(store, translator);
    // The text must end here, so a second statement after the first fails before the action is
    // called.
    in.ExpectEnd();
    return action;
}

/// Adds what a dynaset needs to follow the rows of the query's only table.
void AddKeys(Query& query, const Select& select) {
    const Source& source = *select.sources[0];
    query.table = source.table;
    query.keysSql = "SELECT " + source.RowIdSql() + select.from + select.where + select.order + select.limit;
    // The query's condition is left out, so a row can still be read by its id after a change has
    // taken it out of the result. The id is numbered after the query's own values: with two of
    // them it is parameter 3.
    query.rowSql = "SELECT " + select.ItemsSql() + select.from + " WHERE " + source.RowIdSql() + " = " +
                   Placeholder(query.values.size() + 1);
    for (std::size_t i = 0; i < select.items.size(); ++i) {
        const Column* field = select.items[i].expr.column;
        query.fields.push_back(field ? field->name : "");
    }
}

}  // namespace

bool IsStatement(std::string_view text) {
    const std::string start = TrimLeft(text);
    // The word also ends at "*", "[" and "(", which may follow a verb without a space:
    // "select[Name] from t" gives SELECT.
    const std::string word = UpperCase(start.substr(0, start.find_first_of(" \t\r\n*[(")));
    constexpr std::string_view verbs[] = {"SELECT", "PARAMETERS", "INSERT", "UPDATE",   "DELETE",
                                          "CREATE", "ALTER",      "DROP",   "TRANSFORM"};
    return std::count(std::begin(verbs), std::end(verbs), word) > 0;
}

Query TranslateQuery(Store& store, std::string_view sql, const ParameterValues& parameters) {
    constexpr ResourceString returnsNoRows = "This statement does not return records.";
    Translator translator(store, sql, &parameters);
    translator.ParseDeclarations();
    if (!translator.In().At("SELECT")) Fail(returnsNoRows);
    Select select = translator.ParseSelect();
    translator.In().ExpectEnd();
    if (!select.into.empty()) Fail(returnsNoRows);
    translator.CheckParametersSet();

    // The query's table points into the catalog, so the query holds on to the catalog as well.
    // SettleOrder has to come before AddKeys and Sql, so that the ids and the rows arrive in the
    // same order.
    Query query{.columns = select.Columns(), .values = translator.BoundValues(), .catalog = translator.GetCatalog()};
    SettleOrder(select);
    if (ShowsRowsOfOneTable(select)) AddKeys(query, select);
    query.sql = select.Sql();
    return query;
}

int ExecuteStatement(Store& store, std::string_view sql, const ParameterValues& parameters) {
    int count = 0;
    // Parsing is inside the write too, so the catalog that the translator takes and the rows that
    // the action reads belong to the same write.
    store.Write([&] {
        Translator translator(store, sql, &parameters);
        const Action action = ParseAction(store, translator);
        translator.CheckParametersSet();
        count = action();
    });
    return count;
}

ParameterValues DescribeParameters(Store& store, std::string_view sql) {
    const ParameterValues none;
    Translator translator(store, sql, &none);
    if (!translator.In().AtEnd()) ParseAction(store, translator);
    return translator.Parameters();
}

std::function<bool(const Values&)> CompileCriteria(Store& store, const std::vector<Column>& columns,
                                                   std::string_view criteria) {
    Translator translator(store, criteria, nullptr);
    const Translator::Scope scope(translator);
    // The columns are named parameters, so that only those which the condition uses are bound for each row.
    Source row{.columns = columns};
    for (std::size_t i = 0; i < columns.size(); ++i) row.columnSql.push_back(Format(":c%d", i));
    translator.AddSource(std::move(row));
    const std::string condition = translator.ParseCondition().sql;
    translator.In().ExpectEnd();

    // Named parameters are numbered after the highest number before them.
    const Values& constants = translator.BoundValues();
    // The placeholder in front takes the number after the last constant; without it, a ":c0" that
    // stood before "?1" would get number 1 as well. With two constants it is number 3, and the
    // named ones start at 4. Its value does not matter, only whether a row comes back.
    const auto statement = std::make_shared<Statement>(
        store.Db().Handle(), "SELECT " + Placeholder(constants.size() + 1) + " WHERE " + condition);
    statement->BindAll(constants);
    std::vector<std::pair<std::size_t, std::size_t>> used;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (const std::size_t number = statement->NumberOf(Format(":c%d", i))) used.emplace_back(number, i);
    }
    // Copies of the function share one statement and bind it anew for each row, so they must not
    // run at the same time. A condition that comes out Null gives no row and counts as false.
    return [statement, used](const Values& values) {
        for (const auto& [number, position] : used) statement->Bind(number, values[position]);
        bool found = false;
        statement->ForEach([&](Statement&) { return found = true; });
        return found;
    };
}

std::optional<std::unordered_set<RowId>> RowsMatching(Store& store, const TableInfo& table,
                                                      const std::vector<Column>& columns,
                                                      const std::vector<std::string>& fields,
                                                      std::string_view criteria) {
    Translator translator(store, criteria, nullptr);
    const Translator::Scope scope(translator);
    Source row{.alias = QuoteName(table.name), .table = &table, .columns = columns};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A computed column gets a parameter name merely as a mark, which the search for ":c"
        // below finds. There must be an entry in the fields for each column.
        row.columnSql.push_back(fields[i].empty() ? Format(":c%d", i) : row.alias + "." + QuoteName(fields[i]));
    }
    translator.AddSource(std::move(row));
    const std::string condition = translator.ParseCondition().sql;
    translator.In().ExpectEnd();
    if (condition.find(":c") != std::string::npos) return std::nullopt;  // Only computed columns have parameters.
    std::unordered_set<RowId> ids;
    store.Db().ForEach(Format("SELECT %s FROM %s WHERE %s", kRowColumn, QuoteName(table.name), condition),
                       translator.BoundValues(), [&](Statement& found) { ids.insert(found.Integer(0)); });
    return ids;
}

Variant DefaultValue(Store& store, const Column& column) {
    // A column without a default starts as Null, but a Boolean one starts as false.
    if (column.defaultValue.empty()) return column.type == dbBoolean ? Variant(false) : Variant(Null);
    Translator translator(store, column.defaultValue, nullptr);
    const Expr value = translator.ParseValue();
    translator.In().ExpectEnd();
    // The default is an expression of the dialect, so SQLite computes it before FitValue fits the
    // result to the column.
    return FitValue(store.Db().Scalar("SELECT " + value.sql, translator.BoundValues(), value.type), column);
}

}  // namespace qx::jet
