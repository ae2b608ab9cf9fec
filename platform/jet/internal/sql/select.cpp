/*
 * Translates a SELECT of the dialect into a Select, which holds SQLite text clause by clause.
 * ParseSelect reads one SELECT, or several that Unite then joins. ParseSelectCore reads FROM and
 * WHERE first and then goes back in the tokens for the items, whose names mean nothing until the
 * sources are known. A source gets its alias from its place in sources_ and is entered in the
 * current scope, where names are looked up. A query within a query, written in parentheses or
 * stored, becomes a subquery with columns c0, c1 and so on.
 */
#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/translator.h"
#include "platform/rtl/scope.h"

namespace qx::jet {
namespace {

/// Computed columns without a name are numbered from here.
constexpr std::size_t kFirstExpressionNumber = 1000;

/// Whether a UNION follows at this level of parentheses, before the SELECT ends.
bool UnionFollows(const Tokens& tokens) {
    // A closing parenthesis that was not opened here takes the depth to -1 and ends the search. In
    // "SELECT a FROM (SELECT b FROM x UNION SELECT c FROM y)" the outer SELECT meets UNION at
    // depth 1 and is no union; the inner one meets it at depth 0.
    int depth = 0;
    for (std::size_t ahead = 0; depth >= 0 && tokens.Peek(ahead).type != Token::Type::End; ++ahead) {
        if (depth == 0 && tokens.At("UNION", ahead)) return true;
        depth += tokens.At("(", ahead) - tokens.At(")", ahead);
    }
    return false;
}

/// Makes a row of a join count once for each combination of the rows that it shows.
std::string GroupByShownRows(const Select& select, const std::set<const Column*>& shown) {
    // Grouping by the row ids of the shown sources folds rows that differ only in the other
    // sources. If t0 alone is shown and one of its rows meets three rows of t1, the join gives
    // three rows and the grouping leaves one.
    std::vector<std::string> rows;
    for (const Source* source : select.sources) {
        if (std::none_of(source->columns.begin(), source->columns.end(),
                         [&](auto& column) { return shown.contains(&column); }))
            continue;
        if (!source->table) Fail(kNotSupported, "DISTINCTROW over a query");
        rows.push_back(source->RowIdSql());
    }
    // With each source shown, no two joined rows have the same ids, so there is nothing to fold.
    return rows.empty() || rows.size() == select.sources.size() ? "" : " GROUP BY " + Join(rows, ", ");
}

}  // namespace

// An item that is just a field keeps that field's definition under the item's name. A computed one
// has only a type, and becomes text when even that is unknown.
std::vector<Column> Select::Columns() const {
    std::vector<Column> columns;
    for (const auto& [name, expr] : items) {
        Column column = expr.column ? *expr.column : MakeColumn(name, expr.type == kNoType ? dbText : expr.type);
        if (!expr.column && column.type == dbText) column.size = 0;
        column.name = name;
        columns.push_back(std::move(column));
    }
    return columns;
}

// Items are named by position, and AddSubquery counts on it when it reads column i as c followed
// by i. The collation on text items also decides which texts DISTINCT treats as equal.
std::string Select::ItemsSql() const {
    std::string sql;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Expr& expr = items[i].expr;
        sql += Format("%s%s%s AS c%d", i > 0 ? ", " : "", expr.sql, KindOf(expr.type) == Kind::Text ? kCollate : "", i);
    }
    return sql;
}

std::string Select::Sql() const {
    return (distinct ? "SELECT DISTINCT " : "SELECT ") + ItemsSql() + from + where + grouping + order + limit;
}

Translator::Translator(Store& store, std::string_view sql, const ParameterValues* given)
    : store_(store), catalog_(store.GetCatalog()), own_tokens_(sql), given_(given) {}

// Scopes keep pointers to the elements of sources_, so these must not move when another is added.
// Names have to differ within one scope only, and sources without a name never clash.
const Source& Translator::AddSource(Source source) {
    if (std::any_of(scope_->sources.begin(), scope_->sources.end(),
                    [&](auto* other) { return !source.name.empty() && AnsiSameText(other->name, source.name); })) {
        Fail("The name '%s' is used for more than one table in the FROM clause.", source.name);
    }
    scope_->sources.push_back(&sources_.emplace_back(std::move(source)));
    return sources_.back();
}

const Source& Translator::FindSource(std::string_view name) const {
    for (const Source* source : scope_->sources) {
        if (AnsiSameText(source->name, name)) return *source;
    }
    Fail(kNoSuchField, std::string(name) + ".*");
}

// The columns must follow the order of the items in the SQL, since they are matched by position.
// The alias counts the sources of all scopes, so an inner query never repeats an outer alias: the
// third source is t2 and its second column t2.c1. The table stays null, which marks a source
// without row ids.
std::string Translator::AddSubquery(std::string name, std::vector<Column> columns, const std::string& sql) {
    Source source{std::move(name), Format("t%d", sources_.size()), nullptr, std::move(columns)};
    for (std::size_t i = 0; i < source.columns.size(); ++i)
        source.columnSql.push_back(Format("%s.c%d", source.alias, i));
    return "(" + sql + ") AS " + AddSource(std::move(source)).alias;
}

Select Translator::ParseStoredQuery(const StoredQuery& query) {
    Tokens tokens(query.sql);
    const ScopedValue reading(tokens_, &tokens);
    // Without the caller's scope, a stored query cannot see the names of the statement that uses
    // it. The depth does carry over, so a stored query that leads back to itself ends with
    // kTooComplex in ParseJoins.
    const ScopedValue alone(scope_, nullptr);
    ParseDeclarations();
    Select select = ParseSelect();
    tokens.ExpectEnd();
    return select;
}

std::string Translator::ParseSource() {
    const auto alias = [&](const std::string& name) {
        return In().Accept("AS") || In().AtName() ? In().TakeName() : name;
    };
    if (In().Accept("(")) {
        if (!In().At("SELECT")) {
            const std::string joins = ParseJoins();
            In().Expect(")");
            // Parentheses stay around joins, where they set the order of joining, and are dropped
            // around a single table.
            return joins.find(" JOIN ") == std::string::npos ? joins : "(" + joins + ")";
        }
        const Select select = ParseSelect();
        In().Expect(")");
        return AddSubquery(alias({}), select.Columns(), select.Sql());
    }
    const std::string name = In().TakeName();
    if (const StoredQuery* query = FindNamed(catalog_->queries, name)) {
        const Select select = ParseStoredQuery(*query);
        return AddSubquery(alias(name), select.Columns(), select.Sql());
    }
    const TableInfo& table = catalog_->Table(name);
    store_.CheckReadable(table);
    Source source{alias(name), Format("t%d", sources_.size()), &table, table.columns};
    for (const Column& column : table.columns) source.columnSql.push_back(source.alias + "." + QuoteName(column.name));
    return QuoteName(table.name) + " AS " + AddSource(std::move(source)).alias;
}

std::string Translator::ParseJoins() {
    const ScopedValue deeper(depth_, depth_ + 1);
    if (depth_ > kMostDepth) Fail(kTooComplex);
    std::string sql = ParseSource();
    while (In().At("INNER") || In().At("LEFT") || In().At("RIGHT") || In().At("JOIN")) {
        if (!In().At("JOIN")) sql += " " + In().Take().text;
        In().Accept("OUTER");
        In().Expect("JOIN");
        sql += " JOIN " + ParseSource();
        // The right-hand source is already in the scope here, so the condition can name both
        // sides.
        In().Expect("ON");
        sql += " ON " + ParseCondition().sql;
    }
    return sql;
}

std::string Translator::ParseSources() {
    std::string sql = " FROM " + ParseJoins();
    while (In().Accept(",")) sql += ", " + ParseJoins();
    return sql;
}

std::string Translator::ParseWhere() { return In().Accept("WHERE") ? " WHERE " + ParseCondition().sql : ""; }

/// The items can be understood only after the FROM clause.
void Translator::SkipItems() {
    // Only words outside parentheses count, so the FROM of a subquery among the items is passed
    // over. INTO does not stop the skipping; ParseSelectCore reads it after the items.
    for (int depth = 0; !In().AtEnd(); In().Take()) {
        if (depth == 0 && (In().At("FROM") || In().At("UNION") || In().At(")") || In().At(";"))) return;
        depth += In().At("(") - In().At(")");
    }
}

void Translator::ParseItems(Select& select) {
    const auto addAll = [&](const Source& source) {
        for (std::size_t i = 0; i < source.columns.size(); ++i) {
            select.items.push_back({source.columns[i].name, ColumnExpr(*scope_, source, i)});
        }
    };
    do {
        if (!select.sources.empty() && In().Accept("*")) {
            for (const Source* source : select.sources) addAll(*source);
        } else if (In().At(".", 1) && In().At("*", 2)) {
            addAll(FindSource(In().TakeName()));
            In().MoveTo(In().Position() + 2);
        } else {
            Expr expr = ParseValue();
            // The number grows with the item's place, named items included: an unnamed expression
            // in third place is Expr1002.
            std::string name =
                expr.column ? expr.column->name : Format("Expr%d", kFirstExpressionNumber + select.items.size());
            if (In().Accept("AS")) name = In().TakeName();
            select.items.push_back({std::move(name), std::move(expr)});
        }
    } while (In().Accept(","));
}

void Translator::ParseGrouping(Select& select, std::set<const Column*>& grouped) {
    if (In().Accept("GROUP")) {
        In().Expect("BY");
        // While the terms are read, their columns are noted in the grouped set instead of the
        // loose one. This ends before HAVING, whose columns are held to the same rule as those of
        // the items.
        const ScopedValue noting(scope_->loose, &grouped);
        std::vector<std::string> terms;
        do {
            terms.push_back(Collated(ParseValue()));
        } while (In().Accept(","));
        select.grouping = " GROUP BY " + Join(terms, ", ");
    }
    if (In().Accept("HAVING")) select.grouping += " HAVING " + ParseCondition().sql;
}

void Translator::ParseOrder(Select& select) {
    if (!In().Accept("ORDER")) return;
    In().Expect("BY");
    std::vector<std::string> terms;
    do {
        const std::size_t start = In().Position();
        const Token& first = In().Peek();
        // A name can be an alias only when it is the whole term, not the start of one such as
        // "Price * 2". The test for IS below does the same for "Price IS NULL".
        const bool alone =
            In().Peek(1).type != Token::Type::Symbol || In().At(",", 1) || In().At(";", 1) || In().At(")", 1);
        const Select::Item* item = alone && In().AtName() ? FindNamed(select.items, first.text) : nullptr;
        Expr expr = item ? item->expr : Expr();
        if (item && (!item->expr.column || item->name != item->expr.column->name) && !In().At("IS", 1)) {
            In().Take();  // An alias goes before a field of the same name.
        } else {
            expr = ParseValue();
        }
        // A lone whole number picks an item by its place: ORDER BY 2 means items[1], while 0 or a
        // number past the last item fails.
        if (In().Position() == start + 1 && first.value.IsInteger()) {
            const std::int64_t number = first.value.AsInt64();
            if (number < 1 || number > std::ssize(select.items)) Fail(kNoSuchField, first.value.AsString());
            expr = select.items[number - 1].expr;
        }
        terms.push_back(Collated(expr) + (!In().Accept("ASC") && In().Accept("DESC") ? " DESC" : ""));
    } while (In().Accept(","));
    select.order = " ORDER BY " + Join(terms, ", ");
}

Select Translator::ParseSelectCore(bool ordered) {
    Scope scope(*this);
    Select select;
    In().Expect("SELECT");
    select.distinct = !In().Accept("ALL") && In().Accept("DISTINCT");
    const bool distinctRows = In().Accept("DISTINCTROW");
    // TOP is not reserved, so a field may have that name; only a literal after it makes it the row
    // limit.
    if (In().At("TOP") && In().Peek(1).type == Token::Type::Literal) {
        In().Take();
        select.limit = Format(" LIMIT %d", In().TakeInteger());
        if (In().At("PERCENT")) Fail(kNotSupported, "TOP PERCENT");
    }

    const std::size_t itemsStart = In().Position();
    SkipItems();
    const std::size_t itemsEnd = In().Position();
    if (In().Accept("FROM")) select.from = ParseSources();
    select.sources = scope.sources;
    select.where = ParseWhere();
    const std::size_t clausesEnd = In().Position();

    std::set<const Column*> loose;
    std::set<const Column*> grouped;
    // Columns are noted only from here on, so those in ON and WHERE, which are tested before
    // grouping, need not be grouped.
    scope.loose = &loose;
    scope.items = &select.items;
    In().MoveTo(itemsStart);
    ParseItems(select);
    if (In().Accept("INTO")) select.into = In().TakeName();
    // Reading must stop exactly where skipping stopped. Anything left over, such as an alias
    // without AS, is an error.
    if (In().Position() != itemsEnd) In().FailHere();
    In().MoveTo(clausesEnd);
    // The copy is taken before HAVING and ORDER BY add their columns, since DISTINCTROW goes by
    // the items alone.
    const std::set<const Column*> shown = loose;
    ParseGrouping(select, grouped);
    if (ordered) ParseOrder(select);

    select.grouped = scope.aggregates || !select.grouping.empty();
    for (const Column* column : loose) {
        if (select.grouped && !grouped.contains(column)) {
            Fail("The query does not include the field '%s' as part of an aggregate function.", column->name);
        }
    }
    // This comes after the check, so a grouping added here does not count as one that the query
    // asked for.
    if (distinctRows && !select.grouped && select.sources.size() > 1) select.grouping = GroupByShownRows(select, shown);
    return select;
}

Select Translator::Unite(std::vector<Select> selects, const std::vector<std::string>& operators) {
    std::vector<Column> columns = selects[0].Columns();
    for (const Select& select : selects) {
        if (select.items.size() != columns.size())
            Fail("The number of columns in the queries of a union do not match.");
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        int type = kNoType;
        for (const Select& select : selects) type = CommonType(type, select.items[i].expr.type);
        for (Select& select : selects) select.items[i].expr = Coerce(select.items[i].expr, type);
        columns[i] = MakeColumn(columns[i].name, type == kNoType ? dbText : type);
    }
    std::string sql;
    // SQLite takes no LIMIT on a single member of a compound SELECT, so each member is wrapped in
    // a SELECT of its own and its TOP limits that member only. The first operator is empty, as
    // nothing stands before it.
    for (std::size_t i = 0; i < selects.size(); ++i) sql += operators[i] + "SELECT * FROM (" + selects[i].Sql() + ")";

    // The union is read back as the only source of an outer SELECT, so that ORDER BY can use its
    // columns by name or place.
    Scope scope(*this);
    Select united;
    united.from = " FROM " + AddSubquery({}, std::move(columns), sql);
    united.sources = scope.sources;
    const Source& source = *scope.sources[0];
    for (std::size_t i = 0; i < source.columns.size(); ++i)
        united.items.push_back({source.columns[i].name, ColumnExpr(scope, source, i)});
    ParseOrder(united);
    return united;
}

Select Translator::ParseSelect() {
    if (!UnionFollows(In())) return ParseSelectCore(true);
    std::vector<Select> selects{ParseSelectCore(false)};
    std::vector<std::string> operators{""};
    while (In().Accept("UNION")) {
        operators.push_back(In().Accept("ALL") ? " UNION ALL " : " UNION ");
        selects.push_back(ParseSelectCore(false));
    }
    return Unite(std::move(selects), operators);
}

}  // namespace qx::jet
