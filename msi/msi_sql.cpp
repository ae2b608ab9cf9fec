#include "msi/msi_sql.h"

#include <optional>

#include "foundation/guids.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

using Tokens = std::vector<std::string>;

bool IsNumber(std::string_view token) { return !token.empty() && token.find_first_not_of("0123456789") == token.npos; }

bool IsComparison(std::string_view token) {
    return QXIsOneOfStrings(token, {"=", "<", ">", "<=", ">=", "<>", "!="}, false);
}

/// The index of the last of the tokens from `first` on that together spell a GUID, which the scanner cuts at each "-";
/// `first` itself when they do not.
std::size_t GuidEnd(std::string_view sql, const std::vector<std::string_view>& scanned, std::size_t first) {
    constexpr std::size_t kGuidLength = 38;
    const std::size_t start = scanned[first].data() - sql.data();
    if (!scanned[first].starts_with('{') || !QXIsGUID(sql.substr(start, kGuidLength))) return first;
    for (std::size_t last = first; last < scanned.size(); ++last) {
        const std::size_t end = scanned[last].data() + scanned[last].size() - sql.data();
        if (end >= start + kGuidLength) return end == start + kGuidLength ? last : first;
    }
    return first;
}

/// The scanner's tokens, with comparisons, negative numbers and bare GUIDs in one piece.
Tokens Tokenize(std::string_view sql) {
    const std::vector<std::string_view> scanned = TokenizeSQL(sql, CSqlWithoutComments);
    Tokens tokens;
    for (std::size_t at = 0; at < scanned.size(); ++at) {
        std::string_view token = scanned[at];
        if (const std::size_t last = GuidEnd(sql, scanned, at); last != at) {
            token = sql.substr(token.data() - sql.data(), scanned[last].data() + scanned[last].size() - token.data());
            at = last;
        }
        if (!tokens.empty() &&
            (IsComparison(tokens.back() + std::string(token)) || (tokens.back() == "-" && IsNumber(token)))) {
            tokens.back() += token;
        } else {
            tokens.emplace_back(token);
        }
    }
    return tokens;
}

/// Nothing unless the token is a value. The installer makes no difference between an empty text and Null.
std::optional<Variant> ValueOf(const std::string& token) {
    if (SameText(token, "NULL") || token == "''") return Null;
    if (QXIsGUID(token)) return token;
    if (IsNumber(token.substr(token.starts_with('-')))) return StrToInt64(token);
    if (token.size() < 2 || !token.starts_with('\'')) return std::nullopt;
    const std::string text = ReplaceAll(token.substr(1, token.size() - 2), "''", "'");
    return QuotedStr(text) == token ? std::optional<Variant>(text) : std::nullopt;
}

std::string BackQuoted(const std::string& name) {
    Tokens parts = Split(name, '.');
    for (std::string& part : parts) {
        if (IsValidIdent(part)) part = '`' + part + '`';
    }
    return Join(parts, ".");
}

}  // namespace

TMsiBoundSQL QXMsiBindValues(std::string_view sql) {
    const TQXSqlStatementKind kind = QXSqlStatmentKind(sql);
    if (kind != skSelect && kind != skDataModify) return {std::string(sql)};

    const Tokens tokens = Tokenize(sql);
    const bool insert = SameText(tokens[0], "INSERT");
    Tokens written;
    TMsiBoundSQL bound;
    bool inCondition = false;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const std::string previous = at > 0 ? tokens[at - 1] : "";
        const std::string next = at + 1 < tokens.size() ? tokens[at + 1] : "";
        const auto value = QXIsOneOfStrings(previous, {"IS", "NOT"}, true) ? std::nullopt : ValueOf(tokens[at]);
        inCondition = inCondition || (SameText(tokens[at], "WHERE") && !IsComparison(next));

        if (value && value->IsNull() && inCondition && QXIsOneOfStrings(previous, {"=", "<>", "!="}, false)) {
            written.back() = previous == "=" ? "IS NULL" : "IS NOT NULL";
        } else if (value) {
            written.push_back("?");
            bound.Parameters.push_back(*value);
        } else {
            const bool column =
                IsComparison(next) || SameText(next, "IS") || (insert && (previous == "(" || previous == ","));
            written.push_back(column ? BackQuoted(tokens[at]) : tokens[at]);
        }
    }
    bound.Text = Join(written, " ");
    return bound;
}

}  // namespace qx
