/*
 * Splits SQL into pieces and recognises the simple SELECT whose rows come from a single table.
 * SplitSql cuts the text with EndOfPiece, and TableSelect::Parse walks the pieces, handing the
 * parts between commas and keywords to DottedName. What Parse does not recognise ends in no
 * result, not in a guess.
 */
#include "platform/odbc/sql_text.h"

#include <algorithm>
#include <span>

#include "platform/rtl/text/text.h"

namespace qx::odbc {
namespace {

using Pieces = std::span<const std::string_view>;

bool IsWordCharacter(char c) {
    // Bytes from 0x80 up count as letters, which keeps names in UTF-8 whole. Setting the bit 0x20
    // folds upper case onto lower.
    return (c & 0x80) || c == '_' || c == '$' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

bool IsOneOf(std::string_view piece, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](auto word) { return SameText(piece, word); });
}

bool IsName(std::string_view piece) {
    return Unquoted(piece) || (IsWordCharacter(piece[0]) && (piece[0] < '0' || piece[0] > '9') &&
                               !IsOneOf(piece, {"NOT", "NULL", "DISTINCT", "ONLY"}));
}

/// The end of the piece or comment that starts at `at`.
std::size_t EndOfPiece(std::string_view sql, std::size_t at) {
    const auto after = [&](std::string_view closer, std::size_t from) {
        const std::size_t place = sql.find(closer, from);
        return place == sql.npos ? sql.size() : place + closer.size();
    };
    const char first = sql[at];
    if (sql.substr(at, 2) == "--") return after("\n", at);
    if (sql.substr(at, 2) == "/*") return after("*/", at + 2);
    if (first == '[') return after("]", at);
    if (first == '\'' || first == '"' || first == '`') {
        while (at < sql.size() && sql[at] == first) at = after({&first, 1}, at + 1);
        return at;
    }
    if (!IsWordCharacter(first)) return at + 1;
    while (at < sql.size() && IsWordCharacter(sql[at])) ++at;
    return at;
}

/// The parts of "a.b.c [[AS] alias]"; none for anything else.
std::vector<std::string> DottedName(Pieces pieces) {
    std::vector<std::string> parts;
    while (!pieces.empty() && (IsName(pieces[0]) || pieces[0] == "*")) {
        parts.emplace_back(pieces[0]);
        const bool more = pieces.size() > 2 && pieces[1] == ".";
        pieces = pieces.subspan(more ? 2 : 1);
        if (!more) break;
    }
    if (pieces.size() == 2 && SameText(pieces[0], "AS")) pieces = pieces.subspan(1);
    const bool aliasAlone = pieces.size() == 1 && IsName(pieces[0]) && !IsOneOf(pieces[0], {"ISNULL", "NOTNULL"});
    return pieces.empty() || aliasAlone ? parts : std::vector<std::string>();
}

}  // namespace

std::vector<std::string_view> SplitSql(std::string_view sql) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < sql.size();) {
        const std::string_view piece = sql.substr(at, EndOfPiece(sql, at) - at);
        at += piece.size();
        if (static_cast<unsigned char>(piece[0]) > ' ' && !piece.starts_with("--") && !piece.starts_with("/*"))
            pieces.push_back(piece);
    }
    return pieces;
}

std::optional<std::string> Unquoted(std::string_view name) {
    if (name.size() < 2 || std::string_view("\"`[").find(name[0]) == name.npos) return std::nullopt;
    // The closing quote, doubled, stands for a single one, so the last character decides what is
    // replaced.
    return ReplaceAll(name.substr(1, name.size() - 2), std::string(2, name.back()), name.substr(name.size() - 1));
}

std::optional<TableSelect> TableSelect::Parse(std::string_view sql) {
    auto pieces = SplitSql(sql);
    if (pieces.empty() || !SameText(pieces[0], "SELECT")) return std::nullopt;
    // A closing ";" spares a special case for the end. It lies outside `sql`, but Head stops at
    // the piece before the current one and so never reaches it.
    if (pieces.back() != ";") pieces.push_back(";");

    TableSelect select;
    bool inFrom = false;
    int depth = 0;
    // For "SELECT t.id, n + 1 FROM s.t WHERE id = ?" the items are "id" and "", the table is s and
    // t, and Head ends before WHERE. The "?" is accepted there, since the head is already
    // complete.
    for (std::size_t i = 1, start = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        depth += (piece == "(") - (piece == ")");
        const bool inHead = select.Head.empty();
        // The head is run again for single rows: without arguments, and without the other rows.
        if (inHead && IsOneOf(piece, {"?", "OVER"})) return std::nullopt;
        // Inside parentheses, commas and keywords belong to a subquery or a call and divide
        // nothing here.
        if (depth > 0) continue;
        if (IsOneOf(piece, {"DISTINCT", "GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "INTO"}))
            return std::nullopt;
        if (piece == ";" && i + 1 < pieces.size()) return std::nullopt;
        if (!inHead || !(inFrom ? IsOneOf(piece, {"WHERE", "ORDER", "LIMIT", "OFFSET", "FETCH", "FOR", ";"})
                                : IsOneOf(piece, {",", "FROM"})))
            continue;

        const auto name = DottedName(Pieces(pieces).subspan(start, i - start));
        if (inFrom) {
            // A join or a list of tables gives no dotted name, so Table stays empty and the
            // statement is refused at the end.
            select.Table = name;
            select.Head.assign(pieces[0].begin(), pieces[i - 1].end());
        } else {
            select.Items.push_back(name.empty() ? "" : name.back());
            inFrom = piece != ",";
        }
        start = i + 1;
    }
    return select.Table.empty() ? std::nullopt : std::optional(select);
}

}  // namespace qx::odbc
