#pragma once

#include <deque>
#include <optional>
#include <set>

#include "platform/jet/internal/sql/statements.h"
#include "platform/jet/internal/sql/tokens.h"

namespace qx::jet {

struct Function;

/// A table or subquery in a FROM clause.
struct Source {
    std::string name;   // What the statement calls it.
    std::string alias;  // What the translation calls it.
    const TableInfo* table = nullptr;
    std::vector<Column> columns;
    std::vector<std::string> columnSql;

    std::string RowIdSql() const { return alias + "." + kRowColumn; }
};

/// A translated expression. SQLite's values carry too little type, so every expression knows its own.
struct Expr {
    std::string sql;
    int type = kNoType;
    /// Yields SQLite's 1 for true, where a Boolean value is -1.
    bool condition = false;
    std::optional<Variant> constant;
    // Set for a plain column.
    const Source* source = nullptr;
    const Column* column = nullptr;
    /// The outermost operator, for the result of one.
    std::string_view chain;
};

struct Select {
    struct Item {
        std::string name;
        Expr expr;
    };

    std::vector<Item> items;
    std::vector<const Source*> sources;
    bool distinct = false;
    bool grouped = false;
    std::string into;
    // The clauses, each with its keyword.
    std::string from;
    std::string where;
    std::string grouping;
    std::string order;
    std::string limit;

    std::vector<Column> Columns() const;
    /// The items, which SQLite calls c0, c1 and so on.
    std::string ItemsSql() const;
    std::string Sql() const;
};

/// Reads expressions and SELECTs from the tokens, resolves their names, and writes them for SQLite. Literals and
/// parameters never enter that text: they are bound.
class Translator {
public:
    /// The names that an expression can see.
    struct Scope {
        explicit Scope(Translator& translator)
            : translator(translator), outer(std::exchange(translator.scope_, this)) {}
        Scope(const Scope&) = delete;
        ~Scope() { translator.scope_ = outer; }

        Translator& translator;
        Scope* outer;
        std::vector<const Source*> sources;
        const std::vector<Select::Item>* items = nullptr;
        /// Where the columns are noted that appear outside aggregates; null where aggregates may not stand.
        std::set<const Column*>* loose = nullptr;
        bool aggregates = false;
    };

    /// Without `given`, unknown names are errors rather than parameters.
    Translator(Store& store, std::string_view sql, const ParameterValues* given);

    Tokens& In() { return *tokens_; }
    const std::shared_ptr<const Catalog>& GetCatalog() const { return catalog_; }
    const Values& BoundValues() const { return values_; }
    const ParameterValues& Parameters() const { return parameters_; }
    void CheckParametersSet() const;

    /// The PARAMETERS clause, if there is one.
    void ParseDeclarations();
    Select ParseSelect();
    /// Adds the sources to the current scope.
    std::string ParseSources();
    std::string ParseWhere();
    Expr ParseValue() { return ValueOf(ParseCondition()); }
    Expr ParseCondition();
    /// "name" or "source.name" in the current scope.
    Expr ParseColumn();

    const Source& AddSource(Source source);
    const Source& FindSource(std::string_view name) const;

private:
    // Expressions, from the loosest operators to the tightest.
    Expr ParseOperators(std::size_t level);
    Expr ParseComparison();
    Expr ParseIn(const Expr& left);
    Expr ParseSigned();
    Expr ParsePrimary();
    Expr ParseName();
    Expr ParseCall(const std::string& name);
    Expr ParseAggregate(const std::string& name);
    Select ParseSingleColumn();

    Expr Operate(std::string_view symbol, Expr a, Expr b);
    Expr Calculate(std::string_view symbol, Expr a, Expr b);
    Expr Compare(std::string_view symbol, Expr a, Expr b);
    Expr Call(const Function& function, std::vector<Expr> arguments);
    Expr Choose(std::vector<Expr> arguments);
    Expr Constant(const Variant& value, int type);
    Expr Coerce(Expr expr, int type);
    Expr Adapt(Expr expr, int otherType);
    static Expr ValueOf(Expr expr);
    static std::string Collated(const Expr& expr);
    static int CommonType(int a, int b);

    std::optional<Expr> FindColumnExpr(const std::string& qualifier, const std::string& name);
    Expr ColumnExpr(Scope& scope, const Source& source, std::size_t position);
    Expr ParameterExpr(const std::string& name, int declaredType);

    Select ParseSelectCore(bool ordered);
    void SkipItems();
    void ParseItems(Select& select);
    void ParseGrouping(Select& select, std::set<const Column*>& grouped);
    void ParseOrder(Select& select);
    Select Unite(std::vector<Select> selects, const std::vector<std::string>& operators);
    std::string ParseJoins();
    std::string ParseSource();
    Select ParseStoredQuery(const StoredQuery& query);
    std::string AddSubquery(std::string name, std::vector<Column> columns, const std::string& sql);

    Store& store_;
    std::shared_ptr<const Catalog> catalog_;
    Tokens own_tokens_;
    Tokens* tokens_ = &own_tokens_;
    const ParameterValues* given_;
    ParameterValues parameters_;
    Values values_;
    std::deque<Source> sources_;
    Scope* scope_ = nullptr;
    int depth_ = 0;
};

inline constexpr ResourceString kNoSuchField = "The database engine does not recognize '%s' as a valid field name.";
inline constexpr ResourceString kTooComplex = "The query is too complex, or refers to itself.";
/// How deeply expressions and queries may nest, which keeps the stack safe.
inline constexpr int kMostDepth = 100;

/// The work of a statement that changes something. Answers the number of rows affected.
using Action = std::function<int()>;

/// CREATE, ALTER or DROP.
Action ParseDefinition(Store& store, Translator& translator);

}  // namespace qx::jet
