/*
 * Classifies statements by their first word, walks lists and qualified names, and builds simple
 * statements. The walking functions share a position counted from 1 that the caller keeps and
 * passes back in, so one call continues where the last one ended. Clause extraction is left to
 * GetSQLClause, and counting markers to the tokenizer.
 */
#include "recordset/sql/sql_text.h"

#include <algorithm>

#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/clauses.h"

namespace qx {

namespace {

constexpr ResourceString RStrSQLEmpty = "The SQL text of the statement is empty";

constexpr std::pair<std::string_view, TQXSqlStatementKind> kStatementKinds[] = {
    {"SELECT", skSelect},     {"EXECUTE", skExecute}, {"INSERT", skDataModify}, {"UPDATE", skDataModify},
    {"DELETE", skDataModify}, {"CREATE", skDDL},      {"ALTER", skDDL},         {"DROP", skDDL},
};

}  // namespace

// The whole word must match in any letter case, so "EXEC" is skUnknown. Comments are not skipped
// here: a text that opens with one is skUnknown too.
TQXSqlStatementKind QXSqlStatmentKind(std::string_view sql) {
    const std::string first = QXFirstWord(sql, CSqlWordSeparators);
    for (const auto& [keyword, kind] : kStatementKinds) {
        if (SameText(first, keyword)) return kind;
    }
    return skUnknown;
}

bool IsSelectSQL(std::string_view sql) { return QXSqlStatmentKind(sql) == skSelect; }

void QXCheckSQLNotEmpty(std::string_view sql, const IUnknown* raisor, std::string_view callerName) {
    if (QXStrip(sql).empty())
        throw EQXException(RStrSQLEmpty, raisor, BuildCallingName(callerName, "QXCheckSQLNotEmpty"));
}

bool IsAggregatSelectList(std::string_view selectList) {
    for (int pos = 1; !selectList.empty();) {
        const std::string function = QXFirstWord(QXNextWord(pos, selectList, ",;"), CSqlWordSeparators);
        // Running out of items means that none has failed the test. An empty list never enters the
        // loop and so gets false.
        if (function.empty()) return true;
        if (!QXIsOneOfStrings(function, CSQLAggregatFunctions, true)) break;
    }
    return false;
}

std::string QXNextSQLToken(int& pos, std::string_view text, std::string_view separators) {
    const auto skipSeparators = [&](std::size_t from) {
        return std::min(text.find_first_not_of(separators, from), text.size());
    };
    // Positions below 1 are read as 1, and one behind the end gives an empty token.
    const std::size_t start = skipSeparators(static_cast<std::size_t>(std::max(pos, 1) - 1));
    std::size_t end = start;
    for (bool bracketed = false; end < text.size(); ++end) {
        if (text[end] == '[' || text[end] == ']') {
            bracketed = text[end] == '[';
        } else if (!bracketed && separators.find(text[end]) != separators.npos) {
            break;
        }
    }
    // The position never moves back. With "." as separator, "a.[b.c].d" and position 3 give
    // "[b.c]", as the inner dot is bracketed, and the position becomes 9, that of "d".
    pos = std::max(pos, static_cast<int>(skipSeparators(end)) + 1);
    return std::string(text.substr(start, end - start));
}

std::string QXExtractNextFieldName(int& pos, std::string_view list) {
    return QXStrip(QXNextWord(pos, list, ",;"), "'\" [],;");
}

bool QXExtractQualifier(std::string_view text, int& pos, std::string& part, std::string_view separators) {
    part = QXNextWord(pos, text, separators, false);
    return !part.empty();
}

bool QXSplitQualifiedName(std::string_view name, std::string& qualifier, std::string& rest) {
    int pos = 1;
    // The order matters, since the first call moves `pos` to where the second one reads. Further
    // parts are ignored: "a.b.c" gives "a" and "b". The outputs may be changed even when the
    // result is false.
    return QXExtractQualifier(name, pos, qualifier, ".") && QXExtractQualifier(name, pos, rest, ".");
}

// A marker must be a token by itself: "a=?" counts, while a "?" inside a literal or a comment does
// not.
int QXCalcParamCount(std::string_view sql) { return static_cast<int>(std::ranges::count(TokenizeSQL(sql), "?")); }

std::string ExtractSQLSelectList(std::string_view sql) { return GetSQLClause(sql, SqlClause::SelectedFields); }

std::string QXExtractTableName(std::string_view sql) { return GetSQLClause(sql, SqlClause::Table); }

std::string QXBuildSQLDelete(const std::string& tableName, std::string_view where) {
    if (tableName.empty()) return {};
    // An empty condition gives "DELETE FROM t;", which removes every row. Semicolons at the ends
    // of `where` are stripped, because one is added here.
    return "DELETE FROM " + tableName + (where.empty() ? "" : " WHERE " + QXStrip(where, ";")) + ";";
}

std::string QXSelectAllSQL(const std::string& tableName, const std::string& orderByColumn) {
    // Only the ordered form ends with a semicolon.
    return "SELECT * FROM " + tableName + (orderByColumn.empty() ? "" : " ORDER BY " + orderByColumn + " ASC;");
}

}  // namespace qx
