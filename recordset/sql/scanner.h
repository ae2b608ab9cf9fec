#pragma once

// Tells the code of an SQL text from its literals, quoted names and comments. Whatever searches or rewrites SQL goes
// through here, so that nothing inside a literal is ever taken for a keyword, a separator or a parameter.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

/// Where data sources differ in how they read a text.
struct SqlDialect {
    /// "--" and "/*" start comments. Jet and the installer have none.
    bool comments = true;
    /// A backslash in a literal escapes the next character, as on MariaDB.
    bool backslash_escapes = false;
};

/// The dialect of Jet and of installer databases.
inline constexpr SqlDialect CSqlWithoutComments{.comments = false};

struct SqlSpan {
    enum class Kind {
        Code,
        Literal,     ///< In single or double quotes, which are doubled inside.
        QuotedName,  ///< In square brackets or back quotes.
        Comment,     ///< Without the line break that ends it.
    };

    Kind kind;
    /// With its delimiters. One that is never closed runs to the end.
    std::string_view text;
};

/// Spans that together are the whole text, which they borrow.
std::vector<SqlSpan> ScanSQL(std::string_view sql, SqlDialect dialect = {});

/// What `MaskSQL` puts in place of literals and quoted names.
inline constexpr char CSqlMasked = '\x01';

/// A text of the same length in which literals and quoted names are `CSqlMasked` throughout and comments are blanks.
/// Search this one, and apply the positions to the original.
std::string MaskSQL(std::string_view sql, SqlDialect dialect = {});

/// The text with each stretch of code replaced by what `change` makes of it.
std::string ChangeSQLCode(std::string_view sql, const std::function<std::string(std::string_view code)>& change,
                          SqlDialect dialect = {});

/// The words of the code, and each character of `CSqlExprSeparators` that is not white space, as views of `sql`.
/// Literals and quoted names belong to the word that they touch; comments are left out.
std::vector<std::string_view> TokenizeSQL(std::string_view sql, SqlDialect dialect = {});

/// What separates words, and what separates the operands of expressions too.
inline constexpr std::string_view CSqlWordSeparators = ",;() \t\n\r";
inline constexpr std::string_view CSqlExprSeparators = ",;() \t\n\r=<>!*+-";

}  // namespace qx
