/*
 * Pins down how SQL text, literals, parameters, clauses, conditions, sort orders and connection
 * strings are read and rewritten, without any database. Most tests are tables of input and exact
 * output, spaces and line ends included, and many inputs place a keyword, quote or separator where
 * it must not count. The functions work on text alone; the partitioner is the exception, as it
 * edits a string list and reports changes through it.
 */
#include "recordset/sql/sql_text.h"

#include <map>

#include "platform/rtl/text/format_settings.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/conditions.h"
#include "recordset/sql/connection_string.h"
#include "recordset/sql/literals.h"
#include "recordset/sql/parameter_text.h"
#include "recordset/sql/partitioner.h"
#include "recordset/sql/sort_order.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string>>;

const TDateTime kMoment = ComposeDateTime(EncodeDate(1999, 12, 31), EncodeTime(13, 5, 0));

TEST(SqlScanner, ChangesCodeAndNothingElse) {
    const auto upper = [](std::string_view sql, SqlDialect dialect = {}) {
        return ChangeSQLCode(sql, UpperCase, dialect);
    };
    // The doubled quote stays inside its literal, the apostrophe in the comment opens none, the
    // line break ends the comment, and the unclosed literal at the end runs to the end of the
    // text.
    EXPECT_EQ(upper("a 'b''c' d \"e\" [f'] `g` h -- i's\nj /* k */ l 'm"),
              "A 'b''c' D \"e\" [f'] `g` H -- i's\nJ /* k */ L 'm");
    EXPECT_EQ(upper("a--b", CSqlWithoutComments), "A--B");
    // By default a backslash is an ordinary character, so the literal ends at the second quote and
    // b is code. With escapes that quote belongs to the literal, which ends after b, and c is
    // code.
    EXPECT_EQ(upper(R"('a\' b' c)"), R"('a\' B' c)");
    EXPECT_EQ(upper(R"('a\' b' c)", {.backslash_escapes = true}), R"('a\' b' C)");
}

TEST(SqlText, IsClassifiedAndTakenApart) {
    EXPECT_TRUE(IsSelectSQL("\r\n(select a from t)"));
    EXPECT_EQ(QXSqlStatmentKind("drop table t"), skDDL);
    EXPECT_EQ(QXSqlStatmentKind("selected"), skUnknown);
    EXPECT_TRUE(IsAggregatSelectList("MAX(a), Count(*)"));
    // Every item has to be an aggregate; one plain column is enough to say no.
    EXPECT_FALSE(IsAggregatSelectList("count(*), a") || IsAggregatSelectList(""));
    // The question mark inside the literal is not counted.
    EXPECT_EQ(QXCalcParamCount("a=? AND b IN (?,?) AND c = ' ? '"), 3);
    EXPECT_EQ(QXBuildSQLDelete("T", "ID = 5;"), "DELETE FROM T WHERE ID = 5;");

    // One-based, and moved on by each call. The brackets hold the space in the name together, and
    // the equals sign is skipped as a separator. The text has 24 characters, so after the last
    // token `pos` is beyond 24.
    int pos = 1;
    const std::string text = "[Order Details].Qty = :p";
    EXPECT_EQ(QXNextSQLToken(pos, text, CSqlExprSeparators), "[Order Details].Qty");
    EXPECT_EQ(QXNextSQLToken(pos, text, CSqlExprSeparators), ":p");
    EXPECT_GT(pos, std::ssize(text));
}

TEST(SqlLiterals, AreTheSameInEveryLocale) {
    // German numbers use a decimal comma, and 2,5 in SQL would read as two values.
    const ScopedValue german(FormatSettings(), TFormatSettings::OfLocale("de_DE.UTF-8"));
    const std::string guid = "{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}";
    const std::pair<Variant, std::string> cases[] = {
        {Null, "NULL"},
        {2.5, "2.5"},
        {Currency{12500}, "1.25"},
        {5000000000, "5000000000"},
        {true, "True"},
        {"O'Neil", "'O''Neil'"},
        {guid, guid},
        {guid + " OR 1=1", "'" + guid + " OR 1=1'"},
        {kMoment, "{ts '1999-12-31 13:05:00'}"},
    };
    for (const auto& [value, literal] : cases) EXPECT_EQ(ValueAsStatementLiteral(value), literal);
    // Both the backslash and the quote are doubled. With the quote alone doubled, the backslash
    // would escape the first quote and the second would close the literal, leaving the rest as
    // code.
    EXPECT_EQ(ValueAsStatementLiteral(R"(x\' or 1)", {.backslash_escapes = true}), R"('x\\'' or 1')");
    // The slash is quoted in the format, so it stays a slash under German settings.
    EXPECT_EQ(ValueAsSQLLiteral(kMoment, '\'', "'#'mm'/'dd'#'"), "#12/31#");
    // An empty value, an array and infinity have no SQL literal, and are refused instead of
    // written as something else.
    for (const Variant& value : {Variant(), Variant::Array({1}), Variant(std::numeric_limits<double>::infinity())}) {
        EXPECT_EQ(ThrownMessage([&] { SQLVarToStr(value); }), "Variant Type Cannot be converted to SQL Literal");
    }
}

TEST(SqlParameters, AreReplacedOnceAndOnlyInCode) {
    // The value of s holds a parameter name and quotes of its own: inserted text must not be
    // scanned again, and its quotes must be doubled.
    const std::map<std::string, Variant> values = {{"n", Null}, {"m", -5}, {"s", "x :m 'y"}};
    const auto valueOf = [&](const std::string& name) {
        return values.contains(name) ? std::optional(values.at(name)) : std::nullopt;
    };
    // In the second case the space matters, since a--5 would begin a comment. A null compared in a
    // condition becomes IS NULL, but stays NULL as a listed value or as an assignment in SET.
    // Inside the brackets of f the equals sign is a comparison again, and after them [d e] is once
    // more an assignment.
    for (const auto& [sql, resolved] : Cases{
             {"a = :s AND b = ':m' AND [c :m]=:m -- :s", "a = 'x :m ''y' AND b = ':m' AND [c :m]=-5 -- :s"},
             {"a-:m", "a- -5"},
             {"a = :n AND b >= :n", "a IS NULL  AND b IS NULL "},
             {"a <> :n OR b!=:n", "a IS NOT NULL  OR b IS NOT NULL "},
             {"VALUES (:n, :n + 1, 2 - :n)", "VALUES (NULL, NULL + 1, 2 - NULL)"},
             {"UPDATE t SET a = :n, b = f(1, c = :n), [d e]=:n WHERE g = :n",
              "UPDATE t SET a = NULL, b = f(1, c IS NULL ), [d e]=NULL WHERE g IS NULL "},
             {"SELECT a, b = :n", "SELECT a, b IS NULL "},
         }) {
        EXPECT_EQ(ResolveSQLParameters(sql, valueOf), resolved);
    }
    // Every occurrence is listed in order, repeats included; the time in the literal is none.
    EXPECT_EQ(FindSQLParameters("a=:A AND t = '12 :30' AND b IN(:b,:A)"), (Log{"A", "b", "A"}));
}

TEST(SqlClauses, AreReadPastLiteralsFunctionsAndTheClosingSemicolon) {
    // Holds a trap for each clause: LEFT as function and as join, keywords in literals and in a
    // bracketed name, where directly before a bracket, and a line break inside order by.
    const std::string sql =
        "select LEFT(a, 1), 'from x' from [Order By] left join B on A.K = B.K where(LEFT(a,1) = 'x having')"
        "group by (a) having (count(*) > 1) order\nby UPPER(a) for update of a, b;\r\n";
    const Log expected = {
        "LEFT(a, 1), 'from x'", "[Order By]", "(LEFT(a,1) = 'x having')", "(a)", "(count(*) > 1)", "UPPER(a)", "a, b"};
    // The index is cast to the clause, so `expected` has to follow the order of the enumeration.
    for (int clause = 0; clause < 7; ++clause) EXPECT_EQ(GetSQLClause(sql, SqlClause(clause)), expected[clause]);
    EXPECT_EQ(QXExtractTableName("SELECT * FROM T WHERE LEFT(a,1) = 'x'"), "T");
    // The semicolon in the literal belongs to the condition; the closing one does not.
    EXPECT_EQ(GetSQLClause("SELECT * FROM T WHERE a = ';' ;", SqlClause::Where), "a = ';'");
    EXPECT_EQ(GetSQLClause("", SqlClause::Where), "");
}

TEST(SqlClauses, AreReplacedAddedAndRemovedInPlace) {
    // A new clause goes before the closing semicolon or the next clause and ends with a carriage
    // return, which also parts it from an ORDER BY that had no space before it.
    for (const auto& [sql, changed] : Cases{
             {"SELECT * FROM T;", "SELECT * FROM T WHERE y\r;"},
             {"SELECT * FROM T ORDER BY a", "SELECT * FROM T WHERE y\rORDER BY a"},
             {"SELECT * FROM T WHERE(x=1)ORDER BY a", "SELECT * FROM T WHERE y\rORDER BY a"},
             {"SELECT 'where' FROM T WHERE x = ' order by ';", "SELECT 'where' FROM T WHERE y\r;"},
         }) {
        EXPECT_EQ(SetSQLClause(sql, SqlClause::Where, "y"), changed);
    }
    EXPECT_EQ(SetSQLClause("SELECT a FROM T WHERE x ORDER BY a", SqlClause::Where, ""), "SELECT a FROM T ORDER BY a");
}

TEST(SqlPartitioner, ChangesTheLinesOnceAndOnlyWhenAllowed) {
    const auto lines = New<TStringList>();
    lines->SetText("SELECT a FROM T");
    int changes = 0;
    lines->OnChange = [&](auto&) { ++changes; };
    // Captured by reference below, so the test can switch parsing off while the partitioner is in
    // use.
    bool parse = true;
    const auto parts = NewRef<TQXSQLStatmentPartitioner>(
        nullptr, lines, [&] { return parse; }, true);

    // Equal to what is there, so it does not count as a change; the single one comes from the next
    // line.
    parts->SetSQLSelectedFields("a");
    parts->SetSQLOrderBy("a DESC");
    EXPECT_EQ(changes, 1);
    parse = false;
    // With parsing off, setting or reading a clause does nothing, yet the table name can still be
    // replaced.
    parts->SetSQLWhere("x");
    parts->SetTableName("U");
    EXPECT_EQ(parts->GetSQLOrderBy(), "");
    EXPECT_EQ(lines->GetLines(), (Log{"SELECT a FROM U", "ORDER BY a DESC"}));
}

TEST(SqlConditions, ReplaceExactlyOneComparison) {
    // The right side is replaced as a whole, be it a literal with a space, IS NOT NULL or a sum
    // with a function call. A match needs the full name in code, so AB and the literal ' A = 1 '
    // are left alone. The last case adds its condition on a new line, or the comment would swallow
    // it.
    for (const auto& [sql, changed] : Cases{
             {"", "(A = 7)"},
             {"WHERE (A = 5)", "WHERE (A = 7)"},
             {"A=5 AND B=1", "A = 7 AND B=1"},
             {"B = ' A = 1 ' OR a <> 'x y' ORDER BY A", "B = ' A = 1 ' OR A = 7 ORDER BY A"},
             {"A IS NOT NULL AND B", "A = 7 AND B"},
             {"A = f(1, -2) + 3 AND B", "A = 7 AND B"},
             {"AB = 1 -- why", "AB = 1 -- why\n AND (A = 7)"},
         }) {
        EXPECT_EQ(QXReplaceSqlValue(sql, "A", " = ", "AND", 7), changed);
    }
    // The {ts ...} literal goes as one value, and Null changes the operator as well.
    EXPECT_EQ(QXReplaceSqlValue("A = {ts '2000-01-01 00:00:00'}", "A", "=", "AND", Null), "A IS NULL");
}

TEST(SqlConditions, ARestrictionAdmitsNoOtherRows) {
    // P is changed in place just where it is a condition that every row must meet. In P = 1 OR b =
    // 2, changing it would still admit rows with b = 2, and NOT P = 7 would admit the opposite;
    // the P in the subquery belongs to U. Those get an added AND, with brackets around an OR,
    // which binds more weakly.
    for (const auto& [where, restricted] : Cases{
             {"P IS NULL", "P = 7"},
             {"a = 1 OR b = 2", "(a = 1 OR b = 2) AND (P = 7)"},
             {"(a = 1 OR b = 2) AND (P = 6)", "(a = 1 OR b = 2) AND (P = 7)"},
             {"P = 1 OR b = 2", "(P = 1 OR b = 2) AND (P = 7)"},
             {"NOT P = 1", "NOT P = 1 AND (P = 7)"},
             {"a IN (SELECT a FROM U WHERE P = 1)", "a IN (SELECT a FROM U WHERE P = 1) AND (P = 7)"},
         }) {
        EXPECT_EQ(RestrictSQLCondition(where, "P", 7), restricted);
    }
}

TEST(SortOrders, KeepTheirPlace) {
    const std::string orderBy = "A ASC, B ASC";
    // A column already listed is found without regard to case and changed where it stands; a new
    // one goes to the end. With false as the last argument the other columns are dropped.
    EXPECT_EQ(QXSetSortOrder("a", soDescending, orderBy, true), "a DESC, B ASC");
    EXPECT_EQ(QXSetSortOrder("B", soDescending, orderBy, true), "A ASC, B DESC");
    EXPECT_EQ(QXSetSortOrder("C", soDescending, orderBy, true), "A ASC, B ASC, C DESC");
    EXPECT_EQ(QXSetSortOrder("A", soNone, orderBy, true), "B ASC");
    EXPECT_EQ(QXSetSortOrder("B", soAscending, orderBy, false), "B ASC");
    // A lone D means descending, but DIV merely begins with it, and AB is not A.
    EXPECT_EQ(QXFindSortOrder("A", "AB, A D"), soDescending);
    EXPECT_EQ(QXFindSortOrder("A", "A DIV"), soAscending);
    EXPECT_EQ(QXFindSortOrder("A", "AB"), soNone);
}

TEST(ConnectionStrings, CompareAndChangeByPair) {
    // Order, case and empty pairs make no difference. An exact match needs the same pairs on both
    // sides; the lazy one accepts a missing or different UID but not a different DSN.
    EXPECT_TRUE(QXCompareConnectionStrings("DSN=x;UID=a", "uid=A; ;dsn=X", cnpExactMatch));
    EXPECT_FALSE(QXCompareConnectionStrings("DSN=x", "DSN=x;UID=a", cnpExactMatch));
    EXPECT_TRUE(QXCompareConnectionStrings("DSN=x", "DSN=X;UID=a", cnpLazyMatch));
    EXPECT_TRUE(QXCompareConnectionStrings("UID=a", "UID=b", cnpLazyMatch));
    EXPECT_FALSE(QXCompareConnectionStrings("DSN=a", "DSN=b", cnpLazyMatch));
    // In braces }} is a literal brace, so the old value runs on to the brace after c. The new
    // value is wrapped and its brace doubled; written bare, it would add a second DSN pair.
    EXPECT_EQ(SetConnectionStringValue("PWD={a;b}};c};DSN=x", "PWD", "};DSN=y"), "PWD={}};DSN=y};DSN=x");
    // The DSN within the braces is part of the password, so the file name from DBQ is used.
    EXPECT_EQ(ExtractDSNFromConnectionString("PWD={;DSN=no};DBQ=/data/shop.mdb"), "shop.mdb");
    EXPECT_EQ(ExtractDSNFromDisplayName("System: \"Shop\" [SQLite]"), "Shop");
}

}  // namespace
}  // namespace qx::test
