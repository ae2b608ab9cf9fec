/*
 * Splits SQL into spans of code, literals, quoted names and comments, and builds everything else
 * on that split. FirstSpan recognises one span at the front of the text, ScanSQL repeats it to the
 * end, and masking, rewriting and tokenizing work from the resulting spans. Spans and tokens are
 * views, so the caller's text must outlive them.
 */
#include "recordset/sql/scanner.h"

#include <algorithm>

namespace qx {

namespace {

using Kind = SqlSpan::Kind;

std::size_t LengthThrough(std::string_view rest, std::string_view closing, std::size_t from) {
    const std::size_t found = rest.find(closing, from);
    return found == rest.npos ? rest.size() : found + closing.size();
}

std::size_t LiteralLength(std::string_view rest, SqlDialect dialect) {
    const char quote = rest.front();
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '\\' && dialect.backslash_escapes) {
            // Skips the escaped character, so a quote behind a backslash does not end the literal.
            ++at;
        } else if (rest[at] == quote && (++at == rest.size() || rest[at] != quote)) {
            return at;
        }
    }
    return rest.size();
}

/// The span that starts the text; for code, just its first character.
SqlSpan FirstSpan(std::string_view rest, SqlDialect dialect) {
    const auto span = [rest](Kind kind, std::size_t length) { return SqlSpan{kind, rest.substr(0, length)}; };
    switch (rest.front()) {
        case '\'':
        case '"': return span(Kind::Literal, LiteralLength(rest, dialect));
        case '[': return span(Kind::QuotedName, LengthThrough(rest, "]", 1));
        case '`': return span(Kind::QuotedName, LengthThrough(rest, "`", 1));
        default: break;
    }
    // Without a line break the length is npos, which substr cuts to the rest of the text.
    if (dialect.comments && rest.starts_with("--")) return span(Kind::Comment, rest.find_first_of("\r\n"));
    if (dialect.comments && rest.starts_with("/*")) return span(Kind::Comment, LengthThrough(rest, "*/", 2));
    return span(Kind::Code, 1);
}

}  // namespace

std::vector<SqlSpan> ScanSQL(std::string_view sql, SqlDialect dialect) {
    std::vector<SqlSpan> spans;
    while (!sql.empty()) {
        const SqlSpan span = FirstSpan(sql, dialect);
        // Code arrives one character at a time and is joined here, so that ChangeSQLCode passes on
        // whole stretches. Extending the view is valid because both pieces are neighbours in the
        // same text.
        if (span.kind == Kind::Code && !spans.empty() && spans.back().kind == Kind::Code) {
            spans.back().text = {spans.back().text.begin(), span.text.end()};
        } else {
            spans.push_back(span);
        }
        sql.remove_prefix(span.text.size());
    }
    return spans;
}

std::string MaskSQL(std::string_view sql, SqlDialect dialect) {
    std::string mask;
    mask.reserve(sql.size());
    for (const auto& [kind, text] : ScanSQL(sql, dialect)) {
        // Blanks let a comment separate words, while the mask character keeps a quoted name in one
        // piece with what it touches.
        kind == Kind::Code ? mask.append(text) : mask.append(text.size(), kind == Kind::Comment ? ' ' : CSqlMasked);
    }
    return mask;
}

std::string ChangeSQLCode(std::string_view sql, const std::function<std::string(std::string_view)>& change,
                          SqlDialect dialect) {
    std::string result;
    for (const auto& [kind, text] : ScanSQL(sql, dialect)) kind == Kind::Code ? result += change(text) : result += text;
    return result;
}

std::vector<std::string_view> TokenizeSQL(std::string_view sql, SqlDialect dialect) {
    const std::string mask = MaskSQL(sql, dialect);
    std::vector<std::string_view> tokens;
    for (std::size_t start = 0; (start = mask.find_first_not_of(" \t\n\r", start)) != mask.npos;) {
        // The lower bound start + 1 turns a separator into a token of its own, so "a<=b" gives
        // "a", "<", "=", "b". The upper bound handles a last word with no separator behind it.
        const std::size_t end = std::clamp(mask.find_first_of(CSqlExprSeparators, start), start + 1, mask.size());
        tokens.push_back(sql.substr(start, end - start));
        start = end;
    }
    return tokens;
}

}  // namespace qx
