/*
 * Translates Jet expressions to SQLite text in one pass of recursive descent. ParseCondition
 * starts at the loosest operators, and ParseOperators works down through ParseComparison and
 * ParseSigned to ParsePrimary. What they read goes to Operate, Compare, Calculate or Call, which
 * settle types with CommonType and Coerce and return an Expr holding the SQL and its type.
 * Constants and parameters are not written into the text but collected in values_ behind
 * placeholders. Names are looked up through the chain of scopes that starts at scope_, and
 * parameters_ gathers the parameters met on the way, so CheckParametersSet can judge them only
 * after parsing.
 */
#include <algorithm>
#include <cmath>

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/functions.h"
#include "platform/jet/internal/sql/translator.h"
#include "platform/rtl/scope.h"

namespace qx::jet {
namespace {

constexpr ResourceString kTypeMismatch = "Data type mismatch in expression.";
constexpr ResourceString kWrongArguments = "Wrong number of arguments used with function '%s'.";

/// The binary operators by rising precedence. Comparisons stand between the logical ones and the rest.
constexpr std::array<std::string_view, 2> kOperators[] = {{"XOR"},    {"OR"},  {"AND"}, {"&"},
                                                          {"+", "-"}, {"MOD"}, {"\\"},  {"*", "/"}};
// The index of "&" in kOperators. Levels below it join conditions, and ParseOperators slips
// ParseComparison in just before it, so this must move when a level is added in front.
constexpr std::size_t kFirstValueLevel = 3;

// Functions that ParseCall turns into a plain Coerce to the type given here.
constexpr std::pair<std::string_view, int> kConversions[] = {
    {"CBOOL", dbBoolean}, {"CBYTE", dbByte},  {"CINT", dbInteger}, {"CLNG", dbLong}, {"CCUR", dbCurrency},
    {"CSNG", dbSingle},   {"CDBL", dbDouble}, {"CDATE", dbDate},   {"CSTR", dbText},
};

// Rests on the order of the enumerators of Kind. Dates count as numbers.
bool IsNumeric(Kind kind) { return kind >= Kind::Boolean && kind <= Kind::Date; }
bool IsWhole(Kind kind) { return kind == Kind::Boolean || kind == Kind::Integer; }

/// Whether every stored value of one type is a stored value of the other already.
bool Fits(int from, int to) {
    // kNoType is the type of a NULL literal, which goes with every type.
    if (from == to || from == kNoType || to == kNoType) return true;
    const Kind kind = KindOf(from);
    // Only a strictly smaller whole type fits: dbInteger passes into dbLong as it is, while the
    // way back needs a cast.
    if (KindOf(to) == Kind::Integer) return IsWhole(kind) && NaturalSize(from) < NaturalSize(to);
    // Within one kind a value passes unchanged, except into dbSingle, where a dbDouble may have
    // more digits than fit, and into dbGUID.
    return kind == KindOf(to) && to != dbSingle && to != dbGUID;
}

// The outer parentheses are relied on: ParseOperators strips the first and last character when it
// extends a chain of AND or OR.
Expr Condition(std::string sql) { return {"(" + sql + ")", dbBoolean, true}; }

// The two numbers become the second and third argument of qx_cast, which reads the value as `from`
// and converts it to `to`.
std::string CastSql(const std::string& sql, int from, int to) { return Format("qx_cast(%s, %d, %d)", sql, from, to); }

}  // namespace

// Placeholders are numbered by position, the first being 1, so entries of values_ must not be
// removed or reordered once SQL refers to them. The Expr keeps the converted value too, which lets
// Coerce and Adapt give the constant another type during translation.
Expr Translator::Constant(const Variant& value, int type) {
    values_.push_back(ConvertValue(value, type));
    return {Placeholder(values_.size()), type, false, values_.back()};
}

// SQLite yields 1 for a true condition where Jet has -1, so the sign is turned when a condition is
// used as a value. 0 and NULL stay what they are.
Expr Translator::ValueOf(Expr expr) { return expr.condition ? Expr{"(-" + expr.sql + ")", dbBoolean} : expr; }

// Text that is not directly a column of a table gets its collation spelled out. A computed text
// such as a || b has none of its own, and SQLite would compare it byte by byte.
std::string Translator::Collated(const Expr& expr) {
    const bool collated = KindOf(expr.type) != Kind::Text || (expr.source && expr.source->table);
    return collated ? expr.sql : expr.sql + kCollate;
}

// Tries the cheapest way first: leave the SQL alone, convert a constant now, and only then cast
// for each row. An expression that fits keeps its own type, so the result of coercing a dbInteger
// to dbLong still says dbInteger. Callers that need the exact type must set it themselves.
Expr Translator::Coerce(Expr expr, int type) {
    expr = ValueOf(std::move(expr));
    if (Fits(expr.type, type)) return expr;
    if (expr.constant) return Constant(*expr.constant, type);
    // SQLite's own CAST turns whole numbers into doubles. The other conversions go through the
    // registered function qx_cast.
    const bool widens = IsWhole(KindOf(expr.type)) && type == dbDouble;
    return {widens ? "CAST(" + expr.sql + " AS REAL)" : CastSql(expr.sql, expr.type, type), type};
}

// The first matching test wins, so their order is the ranking of the kinds. dbCurrency with
// dbDouble gives dbDouble, as Real is tested before Currency, and dbBoolean with dbInteger falls
// through to dbLong.
int Translator::CommonType(int a, int b) {
    if (a == b || b == kNoType) return a;
    if (a == kNoType) return b;
    const auto either = [&](Kind kind) { return KindOf(a) == kind || KindOf(b) == kind; };
    if (either(Kind::Binary)) return dbLongBinary;
    if (either(Kind::Text)) return a == dbMemo || b == dbMemo ? dbMemo : dbText;
    if (either(Kind::Date)) return dbDate;
    if (either(Kind::Real)) return dbDouble;
    if (either(Kind::Currency)) return dbCurrency;
    return a == dbBigInt || b == dbBigInt ? dbBigInt : dbLong;
}

/// Gives a constant the type of what it is compared with, where that is what its writer meant.
Expr Translator::Adapt(Expr expr, int otherType) {
    if (!expr.constant || expr.constant->IsNull()) return expr;
    const Kind kind = KindOf(expr.type);
    // Text against a whole number becomes dbDouble and not the whole type, so that '2.5' compared
    // with a dbLong stays 2.5 instead of losing its fraction.
    if (kind == Kind::Text && IsNumeric(KindOf(otherType))) {
        const Kind other = KindOf(otherType);
        return Coerce(std::move(expr), other == Kind::Integer ? dbDouble : otherType);
    }
    // The limit keeps AsCurrency in range: a currency is a 64-bit integer counting ten-thousandths
    // and ends near 9.2e14.
    if (kind != Kind::Real || std::abs(expr.constant->AsDouble()) > 1e14) return expr;
    // True only if the constant survives the trip to currency and back. 1.25 does; 0.00001 has too
    // many decimals, stays a double, and makes Compare work in doubles.
    const bool exactAmount =
        otherType == dbCurrency && expr.constant->AsCurrency().ToDouble() == expr.constant->AsDouble();
    // A constant compared with a dbSingle is rounded to single precision as well. The double 0.1
    // would otherwise never equal a stored single 0.1.
    return exactAmount || otherType == dbSingle ? Coerce(std::move(expr), otherType) : expr;
}

// Builds a comparison after bringing constants closer to the other side. The second Adapt already
// sees the type that the first one may have changed.
Expr Translator::Compare(std::string_view symbol, Expr a, Expr b) {
    a = Adapt(ValueOf(std::move(a)), b.type);
    b = Adapt(ValueOf(std::move(b)), a.type);
    // Text constants have been turned into numbers by now, so this catches cases such as a text
    // column against a number. NULL may be compared with anything.
    if (a.type != kNoType && b.type != kNoType && IsNumeric(KindOf(a.type)) != IsNumeric(KindOf(b.type)))
        Fail(kTypeMismatch);
    // SQLite compares whole and real numbers rightly by itself, and then can use an index.
    if (const int type = CommonType(a.type, b.type);
        a.type == dbCurrency || b.type == dbCurrency || type == dbLongBinary) {
        // Both sides must have one form here. For other types the SQL is left bare, since a cast
        // around a column would hide it from an index.
        a = Coerce(std::move(a), type);
        b = Coerce(std::move(b), type);
    }
    // Marking the right side is enough, as SQLite applies an explicit COLLATE on either operand to
    // the whole comparison.
    return Condition(a.sql + " " + std::string(symbol) + " " + Collated(b));
}

// Builds +, - and * and picks the type of the result. The kinds are tested from the most special
// to the plainest, so a date decides before a currency does.
Expr Translator::Calculate(std::string_view symbol, Expr a, Expr b) {
    const auto join = [&](int typeA, int typeB) {
        return "(" + Coerce(a, typeA).sql + " " + std::string(symbol) + " " + Coerce(b, typeB).sql + ")";
    };
    const Kind kindA = KindOf(a.type);
    const Kind kindB = KindOf(b.type);
    const int type = CommonType(a.type, b.type);
    // Dates are computed as doubles counting days. A date plus or minus a number is cast back to a
    // date, while a date minus a date stays a dbDouble of days.
    if (kindA == Kind::Date || kindB == Kind::Date) {
        const std::string days = join(dbDouble, dbDouble);
        const bool isDate = symbol == "+" || (symbol == "-" && kindB != Kind::Date);
        return isDate ? Expr{CastSql(days, dbDouble, dbDate), dbDate} : Expr{days, dbDouble};
    }
    if (kindA == Kind::Currency || kindB == Kind::Currency) {
        // A sum or difference with a currency is currency even if the other side is dbDouble,
        // although CommonType would say dbDouble.
        if (symbol != "*") return {join(dbCurrency, dbCurrency), dbCurrency};
        // Times a whole number, an amount keeps its form and needs no cast. Two amounts are
        // multiplied as doubles and cast back, and an amount times a real number falls through to
        // the plain double below.
        if (IsWhole(kindA) || IsWhole(kindB)) return {join(a.type, b.type), dbCurrency};
        if (kindA == kindB) return {CastSql(join(dbDouble, dbDouble), dbDouble, dbCurrency), dbCurrency};
    }
    // The result is at least dbLong, so the sum of two dbInteger values has room to grow, and
    // dbBigInt stays dbBigInt.
    if (IsWhole(KindOf(type))) return {join(a.type, b.type), CommonType(type, dbLong)};
    return {join(dbDouble, dbDouble), dbDouble};
}

Expr Translator::Operate(std::string_view symbol, Expr a, Expr b) {
    // The operands go in without ValueOf, because SQLite takes any nonzero number as true, be it 1
    // or -1.
    if (symbol == "AND" || symbol == "OR") return Condition(a.sql + " " + std::string(symbol) + " " + b.sql);
    // NOT brings both sides to 0 or 1 first. A stored -1 and a condition's 1 are both true, yet
    // compared directly they would differ.
    if (symbol == "XOR") return Condition("(NOT " + a.sql + ") <> (NOT " + b.sql + ")");
    const int textType = a.type == dbMemo || b.type == dbMemo ? dbMemo : dbText;
    // qx_concat treats a NULL on one side as empty text, unlike the || used for "+" below, which
    // gives NULL as soon as one side is NULL.
    if (symbol == "&") {
        const std::string left = Coerce(a, textType).sql;
        const std::string right = Coerce(b, textType).sql;
        return {"qx_concat(" + left + ", " + right + ")", textType};
    }
    // "+" joins only if neither side is a number. '2' + 3 goes on to Calculate and gives 5.
    if (symbol == "+" && KindOf(CommonType(a.type, b.type)) == Kind::Text && !IsNumeric(KindOf(a.type)) &&
        !IsNumeric(KindOf(b.type))) {
        return {"(" + a.sql + " || " + b.sql + ")", textType};
    }
    // Operators with an "op " entry in the function table, such as "/", "MOD" or "LIKE", become
    // calls. "+", "-" and "*" have none and are left to Calculate.
    if (const Function* function = FindFunction("op " + std::string(symbol)))
        return Call(*function, {std::move(a), std::move(b)});
    return Calculate(symbol, ValueOf(std::move(a)), ValueOf(std::move(b)));
}

// Checks the number of arguments, coerces each to its declared type and writes the call. The list
// of types ends at the first kNoType, and optional arguments are the last ones: Mid declares three
// with one optional, so two or three are accepted.
Expr Translator::Call(const Function& function, std::vector<Expr> arguments) {
    const auto most =
        std::find(function.arguments.begin(), function.arguments.end(), kNoType) - function.arguments.begin();
    if (std::ssize(arguments) > most || std::ssize(arguments) < most - function.optional)
        Fail(kWrongArguments, function.name);
    // A text function of a memo returns a memo. Reading arguments[0] relies on every function with
    // a dbText result having at least one required argument.
    const bool keepsMemo = function.result == dbText && arguments[0].type == dbMemo;
    std::vector<std::string> terms;
    for (std::size_t i = 0; i < arguments.size(); ++i) terms.push_back(Coerce(arguments[i], function.arguments[i]).sql);
    // The name must be quoted, since names such as "op /" are no plain identifiers.
    return {QuoteName(Format("qx_%s", function.name)) + "(" + Join(terms, ", ") + ")",
            keepsMemo ? dbMemo : function.result};
}

// Both branches are brought to a common type, so that the type does not change from row to row.
// SQLite evaluates only the branch it picks.
Expr Translator::Choose(std::vector<Expr> arguments) {
    if (arguments.size() != 3) Fail(kWrongArguments, "IIf");
    const int type = CommonType(arguments[1].type, arguments[2].type);
    return {Format("iif(%s, %s, %s)", arguments[0].sql, Coerce(arguments[1], type).sql, Coerce(arguments[2], type).sql),
            type};
}

Expr Translator::ParseCondition() {
    // Each parenthesis leads back here, so counting at this point bounds the recursion. The higher
    // depth holds for this call only.
    const ScopedValue deeper(depth_, depth_ + 1);
    if (depth_ > kMostDepth) Fail(kTooComplex);
    return ParseOperators(0);
}

// Handles one level of kOperators and fetches operands from the next tighter one. In 2 + 3 * 4 the
// level of "+" takes 2, then asks the levels below for its right operand and gets 3 * 4 as a
// whole.
Expr Translator::ParseOperators(std::size_t level) {
    const auto operand = [&] {
        if (level + 1 == kFirstValueLevel) return ParseComparison();
        return level + 1 == std::size(kOperators) ? ParseSigned() : ParseOperators(level + 1);
    };
    Expr left = operand();
    for (;;) {
        const auto& symbols = kOperators[level];
        const auto* symbol = std::find_if(symbols.begin(), symbols.end(), [&](auto one) { return In().Accept(one); });
        if (symbol == symbols.end()) return left;
        // The right operand comes from the tighter level, which makes operators group to the left:
        // 10 - 4 - 3 is (10 - 4) - 3.
        Expr right = operand();
        // SQLite's parser nests only so deeply, and a long chain of one operator needs no inner parentheses.
        const bool chains = level < kFirstValueLevel && *symbol != "XOR" && left.chain == *symbol;
        // Turns "(a AND b)" into "a AND b", so that the next step gives "(a AND b AND c)". This
        // works only for SQL made by Condition; a value such as qx_concat(...) does not start with
        // its own parenthesis.
        if (chains) left.sql = left.sql.substr(1, left.sql.size() - 2);
        left = Operate(*symbol, std::move(left), std::move(right));
        left.chain = *symbol;
    }
}

// Reads the NOTs in front, a value, and what may be tested about it. All negations, in front or
// inside as in IS NOT NULL or NOT LIKE, flip one flag, so two of them cancel out and at most one
// NOT is written.
Expr Translator::ParseComparison() {
    bool negated = false;
    while (In().Accept("NOT")) negated = !negated;
    Expr result = ParseOperators(kFirstValueLevel);
    const auto operand = [&] { return ParseOperators(kFirstValueLevel); };
    for (const std::string_view symbol : {"=", "<>", "<", "<=", ">", ">="}) {
        if (!In().Accept(symbol)) continue;
        result = Compare(symbol, std::move(result), operand());
        break;
    }
    if (In().Accept("IS")) {
        negated ^= In().Accept("NOT");
        In().Expect("NULL");
        result = Condition(result.sql + " IS NULL");
    } else if (In().At("NOT") && (In().At("LIKE", 1) || In().At("IN", 1) || In().At("BETWEEN", 1))) {
        // NOT is taken only after looking one token ahead, so it is left alone unless LIKE, IN or
        // BETWEEN follows.
        negated ^= In().Accept("NOT");
    }
    if (In().Accept("LIKE")) {
        result = Operate("LIKE", std::move(result), operand());
    } else if (In().Accept("IN")) {
        result = ParseIn(ValueOf(result));
    } else if (In().Accept("BETWEEN")) {
        // Operands are read at the value level, which knows no AND. The AND between the bounds is
        // therefore still there to be expected.
        const Expr low = operand();
        In().Expect("AND");
        const Expr high = operand();
        // The tested value appears twice in the SQL. Its placeholders are tied to positions in
        // values_, so both copies mean the same values, and each bound gets its own type check and
        // adaptation.
        result = Operate("AND", Compare(">=", result, low), Compare("<=", result, high));
    }
    return negated ? Condition("NOT " + result.sql) : result;
}

Select Translator::ParseSingleColumn() {
    Select select = ParseSelect();
    if (select.items.size() != 1) Fail("This subquery must return exactly one field.");
    return select;
}

// Handles a list and a subquery alike by treating the subquery's only column as the single member.
// The left side and all members are brought to one common type: one dbDouble in the list makes a
// dbLong on the left a double too.
Expr Translator::ParseIn(const Expr& left) {
    In().Expect("(");
    std::optional<Select> select;
    std::vector<Expr> members;
    if (In().At("SELECT")) {
        select = ParseSingleColumn();
        members.push_back(select->items[0].expr);
    } else {
        do {
            members.push_back(Adapt(ParseValue(), left.type));
        } while (In().Accept(","));
    }
    In().Expect(")");
    int type = left.type;
    for (const Expr& member : members) {
        Compare("=", left, member);  // For its check of the types.
        type = CommonType(type, member.type);
    }
    std::vector<std::string> terms;
    for (const Expr& member : members) terms.push_back(Coerce(member, type).sql);
    // The coerced column must be put back before select->Sql() is called, as `members` holds only
    // a copy.
    if (select) select->items[0].expr = Coerce(members[0], type);
    // Here the left side carries the collation, because SQLite takes the one for IN from its left
    // operand.
    return Condition(Collated(Coerce(left, type)) + " IN (" + (select ? select->Sql() : Join(terms, ", ")) + ")");
}

// "^" binds tighter than a sign in front, so -2^2 is -4. Powers group to the left: 2^3^2 is 8^2,
// or 64.
Expr Translator::ParseSigned() {
    bool negative = false;
    while (In().At("-") || In().At("+")) negative ^= In().Take().text == "-";
    Expr result = ParsePrimary();
    while (In().Accept("^")) {
        // A minus directly after "^" belongs to the exponent, as in 2^-1.
        const bool inverse = In().Accept("-");
        const Expr exponent = ParsePrimary();
        result = Operate("^", std::move(result),
                         inverse ? Calculate("-", Constant(0, dbLong), ValueOf(exponent)) : exponent);
    }
    if (!negative) return result;
    // A negative double stays a constant, so Adapt can still fit -1.5 to a currency or single
    // column. Other values are subtracted from 0, which lets Calculate choose the type.
    if (result.constant && result.constant->Type() == varDouble)
        return Constant(-result.constant->AsDouble(), dbDouble);
    return Calculate("-", Constant(0, dbLong), ValueOf(std::move(result)));
}

Expr Translator::ParsePrimary() {
    if (In().Peek().type == Token::Type::Literal) {
        const Variant value = In().Take().value;
        return Constant(value, TypeOfValue(value));
    }
    // With kNoType the NULL takes on the type of whatever it is combined with.
    if (In().Accept("NULL")) return Constant(Null, kNoType);
    if (In().At("TRUE") || In().At("FALSE")) return Constant(SameText(In().Take().text, "TRUE"), dbBoolean);
    // EXISTS counts as a keyword only before a parenthesis and is consumed only then. Otherwise it
    // is left to be read as a name.
    const bool exists = In().At("EXISTS") && In().At("(", 1) && In().Accept("EXISTS");
    if (In().Accept("(")) {
        Expr result;
        if (exists) {
            result = Condition("EXISTS (" + ParseSelect().Sql() + ")");
        } else if (In().At("SELECT")) {
            const Select select = ParseSingleColumn();
            // SQLite would silently use the first row of a longer result. The aggregate qx_only
            // raises an error on a second row and gives NULL if there is none. This needs
            // Select::Sql to name its first column c0.
            result = {"(SELECT qx_only(c0) FROM (" + select.Sql() + "))", select.items[0].expr.type};
        } else {
            result = ParseCondition();
        }
        In().Expect(")");
        return result;
    }
    if (In().Peek().type != Token::Type::Word || !In().At("(", 1)) return ParseName();
    const std::string name = In().Take().text;
    In().Take();
    Expr result = ParseCall(name);
    In().Expect(")");
    return result;
}

Expr Translator::ParseCall(const std::string& name) {
    const std::string key = UpperCase(name);
    // Aggregates branch off before the arguments are read, because ParseAggregate reads its own
    // under different rules. Either way the closing parenthesis is left to ParsePrimary.
    if (key == "COUNT" || key == "SUM" || key == "AVG" || key == "MIN" || key == "MAX") return ParseAggregate(key);
    std::vector<Expr> arguments;
    while (!In().At(")") && (arguments.empty() || In().Accept(","))) arguments.push_back(ParseValue());
    if (const Function* function = FindFunction(name)) return Call(*function, std::move(arguments));
    if (key == "IIF") return Choose(std::move(arguments));

    // Checks the count only once a name has matched, so an unknown function is reported as
    // undefined whatever its arguments are.
    const auto only = [&] {
        if (arguments.size() != 1) Fail(kWrongArguments, name);
        return arguments[0];
    };
    if (key == "ISNULL") return Condition(only().sql + " IS NULL");
    if (key == "ABS") {
        // Calculate returns "(0 - x)" with its parentheses, which turns "abs" in front of it into
        // a call. The turned sign does not matter to abs, and the result gets a fitting number
        // type, such as dbDouble for text.
        const Expr number = Calculate("-", Constant(0, dbLong), only());
        return {"abs" + number.sql, number.type};
    }
    for (const auto& [conversion, type] : kConversions) {
        // The type is set anew because Coerce leaves a fitting expression its narrower one: CLng
        // of a dbInteger has to be dbLong.
        if (key == conversion) return {Coerce(only(), type).sql, type};
    }
    Fail("Undefined function '%s' in expression.", name);
}

Expr Translator::ParseAggregate(const std::string& name) {
    // `loose` collects the columns used outside aggregates, and where it is null no aggregate is
    // allowed.
    if (!scope_ || !scope_->loose) Fail("The aggregate function '%s' cannot be used here.", name);
    scope_->aggregates = true;
    // With `loose` null during the argument, its columns are not recorded as loose, and an
    // aggregate within an aggregate fails the check above.
    const ScopedValue inside(scope_->loose, nullptr);
    if (name == "COUNT" && In().Accept("*")) return {"count(*)", dbLong};
    const Expr argument = ParseValue();
    if (name == "COUNT") return {"count(" + argument.sql + ")", dbLong};
    if (name == "MIN" || name == "MAX") return {name + "(" + Collated(argument) + ")", argument.type};
    // These are added up in their own form, so large totals lose no digits to a double.
    if (name == "SUM" && (argument.type == dbCurrency || argument.type == dbBigInt))
        return {"sum(" + argument.sql + ")", argument.type};
    const Expr result{name + "(" + Coerce(argument, dbDouble).sql + ")", dbDouble};
    // Only AVG gets here with a currency, as SUM has returned above. The average is computed as a
    // double and then cast back.
    return argument.type == dbCurrency ? Coerce(result, dbCurrency) : result;
}

Expr Translator::ColumnExpr(Scope& scope, const Source& source, std::size_t position) {
    const Column& column = source.columns[position];
    // Columns are recorded by address, so source.columns must not be moved while the set is in
    // use.
    if (scope.loose) scope.loose->insert(&column);
    return {.sql = source.columnSql[position], .type = column.type, .source = &source, .column = &column};
}

// Searches from the innermost scope outwards and stops at the first one with a match, which lets a
// subquery use columns of the query around it. A name is ambiguous only if two sources of the same
// scope have it. A source without a name accepts any qualifier.
std::optional<Expr> Translator::FindColumnExpr(const std::string& qualifier, const std::string& name) {
    for (Scope* scope = scope_; scope; scope = scope->outer) {
        std::optional<Expr> found;
        for (const Source* source : scope->sources) {
            const bool meant = qualifier.empty() || source->name.empty() || AnsiSameText(source->name, qualifier);
            const int position = meant ? FindColumn(source->columns, name) : -1;
            if (position < 0) continue;
            if (found) Fail("The field '%s' could refer to more than one table listed in the FROM clause.", name);
            found = ColumnExpr(*scope, *source, position);
        }
        if (found) return found;
    }
    return std::nullopt;
}

Expr Translator::ParseColumn() {
    std::string qualifier;
    std::string name = In().TakeName();
    // The first name read turns out to be the qualifier: for Orders.Id, `name` changes from Orders
    // to Id and `qualifier` becomes Orders.
    if (In().Accept(".") || In().Accept("!")) qualifier = std::exchange(name, In().Take().text);
    const auto column = FindColumnExpr(qualifier, name);
    if (!column) Fail(kNoSuchField, qualifier.empty() ? name : qualifier + "." + name);
    return *column;
}

// The order decides what a name means. A parameter declared with a type hides a column of that
// name, while one without a type does not. Then come columns, names of the select list, and YES
// and NO, and what is left is taken as a parameter.
Expr Translator::ParseName() {
    if (In().At(".", 1) || In().At("!", 1)) return ParseColumn();
    const std::string name = In().TakeName();
    if (const auto* declared = FindNamed(parameters_, name); declared && declared->type != kNoType)
        return ParameterExpr(name, kNoType);
    if (auto column = FindColumnExpr({}, name)) return *column;
    // Stands for the item's whole expression, whose SQL is repeated here.
    if (const auto* item = scope_ && scope_->items ? FindNamed(*scope_->items, name) : nullptr) return item->expr;
    if (SameText(name, "YES") || SameText(name, "NO")) return Constant(SameText(name, "YES"), dbBoolean);
    // Without a set of given values, unknown names are errors and not parameters.
    if (!given_) Fail(kNoSuchField, name);
    return ParameterExpr(name, kNoType);
}

// The first use of a name adds it to parameters_, with the given value or an empty Variant that
// CheckParametersSet will find. Later uses share that entry, though each adds a constant of its
// own. Without a declared type the value decides the type.
Expr Translator::ParameterExpr(const std::string& name, int declaredType) {
    const ParameterValue* parameter = FindNamed(parameters_, name);
    if (!parameter) {
        const ParameterValue* given = FindNamed(*given_, name);
        parameter = &parameters_.emplace_back(ParameterValue{name, declaredType, given ? given->value : Variant()});
    }
    return Constant(parameter->value, parameter->type != kNoType ? parameter->type : TypeOfValue(parameter->value));
}

void Translator::ParseDeclarations() {
    if (!In().Accept("PARAMETERS")) return;
    do {
        Column declared{In().TakeName()};
        TakeType(In(), declared);
        // Called for the entry it adds to parameters_; the returned expression is not needed.
        ParameterExpr(declared.name, declared.type);
    } while (In().Accept(","));
    In().Expect(";");
}

void Translator::CheckParametersSet() const {
    std::vector<std::string> unset;
    for (const ParameterValue& parameter : parameters_) {
        // Only an empty Variant counts as unset, so a parameter may be given as Null. All missing
        // names are gathered first to report them in one error.
        if (parameter.value.IsEmpty()) unset.push_back(parameter.name);
    }
    if (!unset.empty()) Fail("Too few parameters. Expected %d: %s.", unset.size(), Join(unset, ", "));
}

}  // namespace qx::jet
