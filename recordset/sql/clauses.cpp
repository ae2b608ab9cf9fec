/*
 * Finds a clause by its keywords in a masked copy of the SQL, and cuts or replaces the same
 * stretch in the text itself. `Locate` serves both reading and writing: it looks for a start
 * keyword, then for one that may follow, and gives an empty range when the clause is absent.
 * Offsets from the mask are applied to the text, so both must have the same length.
 */
#include "recordset/sql/clauses.h"

#include <algorithm>
#include <optional>
#include <span>

#include "foundation/text/string_utils.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

using Keywords = std::span<const std::string_view>;

/// In the order of a statement, so that a clause is ended by any keyword behind its own.
constexpr std::string_view kKeywords[] = {"SELECT",   "UPDATE", "INSERT",   "DELETE",       "FROM", "LEFT",
                                          "RIGHT",    "INNER",  "OUTER",    "JOIN",         "ON",   "WHERE",
                                          "GROUP BY", "HAVING", "ORDER BY", "FOR UPDATE OF"};

// `starts` and `ends` are neighbouring views into `kKeywords`, which must contain the keyword. For
// WHERE, `ends` runs from GROUP BY to FOR UPDATE OF. The SELECT rule takes four starts, up to
// DELETE, and is ended by FROM or anything later.
struct ClauseRule {
    constexpr ClauseRule(std::string_view keyword, std::string_view stripped, std::size_t startCount = 1)
        : starts(std::ranges::find(kKeywords, keyword), startCount),
          ends(starts.end(), Keywords(kKeywords).end()),
          strip(stripped) {}

    Keywords starts;
    Keywords ends;
    std::string_view strip;
};

constexpr std::string_view kListPadding = ",; \t\n\r";
constexpr EnumArray<SqlClause::ForUpdateOf, ClauseRule> kRules = {{
    {"SELECT", CWhitespace, 4},
    {"FROM", CSqlWordSeparators},
    {"WHERE", CWhitespace},
    {"GROUP BY", kListPadding},
    {"HAVING", kListPadding},
    {"ORDER BY", kListPadding},
    {"FOR UPDATE OF", CSqlWordSeparators},
}};

struct Range {
    std::size_t begin;
    std::size_t end;
};

// A masked character counts too, so a keyword directly beside a masked stretch is still found.
bool IsBoundary(char c) { return c == CSqlMasked || CSqlWordSeparators.find(c) != std::string_view::npos; }

/// Where the keyword ends when it stands at `at`. Any white space may lie between its words.
std::optional<std::size_t> MatchKeyword(std::string_view mask, std::size_t at, std::string_view keyword) {
    const auto skipWhitespace = [mask](std::size_t from) {
        return std::min(mask.find_first_not_of(CWhitespace, from), mask.size());
    };
    const std::string_view word = keyword.substr(0, keyword.find(' '));
    const std::size_t end = at + word.size();
    if (!StartsText(word, mask.substr(at)) || (end < mask.size() && !IsBoundary(mask[end]))) return std::nullopt;
    // For "ORDER BY" the first round matches ORDER, and the next looks for BY behind the white
    // space.
    if (word != keyword) return MatchKeyword(mask, skipWhitespace(end), keyword.substr(word.size() + 1));
    // `LEFT(name, 3)` is a function call, not the start of a join, and must not end a clause.
    const bool isFunction = (word == "LEFT" || word == "RIGHT") && mask.substr(skipWhitespace(end)).starts_with('(');
    return isFunction ? std::nullopt : std::optional(end);
}

std::optional<Range> FindEarliest(std::string_view mask, Keywords keywords, std::size_t from) {
    for (std::size_t at = from; at < mask.size(); ++at) {
        if (at > 0 && !IsBoundary(mask[at - 1])) continue;
        for (const std::string_view keyword : keywords) {
            if (const auto end = MatchKeyword(mask, at, keyword)) return Range{at, *end};
        }
    }
    return std::nullopt;
}

struct Place {
    /// Empty, at the place where the clause belongs, when the text has none.
    Range keyword;
    std::size_t end;
};

Place Locate(std::string_view sql, SqlClause clause, SqlDialect dialect) {
    const ClauseRule& rule = kRules[clause];
    const std::string mask = MaskSQL(sql, dialect);
    const auto start = FindEarliest(mask, rule.starts, 0);
    const std::size_t from = start ? start->end : 0;

    // A select list may hold words such as ON, which end it only in a statement without FROM.
    auto next = clause == SqlClause::SelectedFields ? FindEarliest(mask, rule.ends.first(1), from) : std::nullopt;
    if (!next) next = FindEarliest(mask, rule.ends, from);
    // Searched for behind the last character that is neither ";" nor white space, so a semicolon
    // between two statements does not count. In "SELECT a;" that character is at 7, and the end is
    // 8.
    const std::size_t closingSemicolon = mask.find(';', mask.find_last_not_of("; \t\n\r") + 1);
    const std::size_t end = next ? next->begin : std::min(closingSemicolon, mask.size());
    // Without a start the range is empty: for WHERE in "SELECT a FROM t ORDER BY a" it begins and
    // ends at 16, in front of ORDER.
    return {start.value_or(Range{end, end}), end};
}

}  // namespace

std::string GetSQLClause(std::string_view sql, SqlClause clause, SqlDialect dialect) {
    const auto [keyword, end] = Locate(sql, clause, dialect);
    return QXStrip(sql.substr(keyword.end, end - keyword.end), kRules[clause].strip);
}

std::string SetSQLClause(std::string sql, SqlClause clause, const std::string& value, SqlDialect dialect) {
    const auto [keyword, end] = Locate(sql, clause, dialect);
    // The cast keeps bytes above 127 from being negative, and so taken for white space, where
    // `char` is signed.
    const bool touchesWord =
        keyword.begin > 0 && static_cast<unsigned char>(sql[keyword.begin - 1]) > ' ' && sql[keyword.begin - 1] != '(';
    // The replaced stretch reaches up to the next keyword and includes the space before it, so the
    // closing return has to keep the two apart.
    const std::string text = (touchesWord ? " " : "") + std::string(kRules[clause].starts.front()) + ' ' + value + '\r';
    return sql.replace(keyword.begin, end - keyword.begin, value.empty() ? "" : text);
}

}  // namespace qx
