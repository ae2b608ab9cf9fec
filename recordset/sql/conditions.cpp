/*
 * Sets the value that a column is compared with in an SQL text, by replacing an existing
 * comparison or appending a new one. `FindComparison` picks the tokens to exchange, and `Replaced`
 * cuts the text around them, which needs tokens that view this very text. `QXReplaceSqlValue`
 * accepts a comparison anywhere; `RestrictSQLCondition` takes just one that the whole condition
 * depends on, and otherwise adds its own with AND.
 */
#include "recordset/sql/conditions.h"

#include <algorithm>
#include <span>

#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/literals.h"

namespace qx {

namespace {

using Tokens = std::span<const std::string_view>;

enum class Search { Anywhere, RequiredOnly };

// CASE and END nest like parentheses, so that an AND between them does not end a term.
int Nesting(std::string_view token) {
    if (token == "(" || SameText(token, "CASE")) return 1;
    return token == ")" || SameText(token, "END") ? -1 : 0;
}

/// The index of the first of `words` outside parentheses, or of a parenthesis that closes none; else the size.
std::size_t FindOnTopLevel(Tokens tokens, TWords words) {
    int depth = 0;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (depth == 0 && QXIsOneOfStrings(tokens[at], words, true)) return at;
        if ((depth += Nesting(tokens[at])) < 0) return at;
    }
    return tokens.size();
}

bool IsComparisonOf(Tokens term, std::string_view column) {
    if (term.size() < 3 || !AnsiSameText(term[0], column)) return false;
    return QXIsOneOfStrings(term[SameText(term[1], "NOT") ? 2 : 1], {"=", "<", ">", "!", "IS", "LIKE"}, true);
}

/// The tokens of the first comparison of the column; none when there is none.
Tokens FindComparison(Tokens tokens, std::string_view column, Search search, int depth = 0) {
    constexpr std::string_view kTermEnds[] = {"AND", "OR", "WHERE", "ON", "GROUP", "HAVING", "ORDER", "FOR", ";"};
    constexpr int kMaxDepth = 200;
    const bool required = search == Search::RequiredOnly;
    // Beside an OR, a comparison can be false while the whole is true, so changing it would not
    // restrict the result. The depth limit bounds the recursion on deeply nested text.
    if (depth > kMaxDepth || (required && FindOnTopLevel(tokens, {"OR", "XOR", "SELECT"}) < tokens.size())) return {};

    while (!tokens.empty()) {
        Tokens term = tokens.first(FindOnTopLevel(tokens, kTermEnds));
        // Drops the term and the word that ended it; the last term has no such word, hence the
        // minimum.
        tokens = tokens.subspan(std::min(term.size() + 1, tokens.size()));
        // The NOT stays in the text: "NOT a = 1" becomes "NOT a = 2". In a required condition that
        // would exclude the value instead of demanding it.
        if (!required && !term.empty() && SameText(term[0], "NOT")) term = term.subspan(1);
        if (IsComparisonOf(term, column)) return term;
        // Goes inside only when the last token closes the first parenthesis. "(a = 1)" has five
        // tokens, and the remaining four close at index 3; "(a) + (b)" closes too early.
        if (!term.empty() && term[0] == "(" && FindOnTopLevel(term.subspan(1), {}) == term.size() - 2) {
            const Tokens inner = FindComparison(term.subspan(1, term.size() - 2), column, search, depth + 1);
            if (!inner.empty()) return inner;
        }
    }
    return {};
}

std::string Comparison(const std::string& column, std::string_view comparison, const Variant& value,
                       SqlDialect dialect) {
    // A null drops the given comparison, since "= NULL" is true for no row in standard SQL.
    return value.IsNull() ? column + " IS NULL"
                          : column + ' ' + QXStrip(comparison) + ' ' + ValueAsStatementLiteral(value, dialect);
}

std::string Replaced(std::string_view sql, Tokens old, const std::string& replacement) {
    return std::string(sql.begin(), old.front().begin()) + replacement + std::string(old.back().end(), sql.end());
}

/// The text, stripped, in a form that more can follow: a comment at its end must not swallow that.
std::string Continuable(std::string_view sql) {
    const std::string text = QXStrip(sql);
    const auto spans = ScanSQL(text);
    return !spans.empty() && spans.back().kind == SqlSpan::Kind::Comment ? text + '\n' : text;
}

}  // namespace

std::string QXReplaceSqlValue(std::string_view sql, const std::string& columnName, std::string_view comparison,
                              std::string_view linkOperator, const Variant& value, SqlDialect dialect) {
    const std::string condition = Comparison(columnName, comparison, value, dialect);
    const auto tokens = TokenizeSQL(sql, dialect);
    // The operator is replaced along with the value: "b = 2" with ">" and 3 becomes "b > 3".
    if (const Tokens old = FindComparison(tokens, columnName, Search::Anywhere); !old.empty())
        return Replaced(sql, old, condition);
    return QXAppendWithSeparator(Continuable(sql), ' ' + QXStrip(linkOperator) + ' ', '(' + condition + ')');
}

std::string RestrictSQLCondition(std::string_view where, const std::string& columnName, const Variant& value,
                                 SqlDialect dialect) {
    const std::string condition = Comparison(columnName, "=", value, dialect);
    const auto tokens = TokenizeSQL(where, dialect);
    if (const Tokens old = FindComparison(tokens, columnName, Search::RequiredOnly); !old.empty())
        return Replaced(where, old, condition);
    // AND binds tighter than OR, so the old text needs parentheses: "a = 1 OR b = 2" restricted to
    // 3 for c gives "(a = 1 OR b = 2) AND (c = 3)".
    if (FindOnTopLevel(tokens, {"OR", "XOR"}) < tokens.size()) return JoinSQLConditions(where, condition);
    return QXAppendWithSeparator(Continuable(where), " AND ", '(' + condition + ')');
}

std::string JoinSQLConditions(std::string_view first, std::string_view second) {
    // An empty first condition gives the second alone, without parentheses.
    return first.empty() ? std::string(second) : '(' + Continuable(first) + ") AND (" + Continuable(second) + ')';
}

}  // namespace qx
