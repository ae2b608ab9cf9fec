/*
 * Lists named parameters and writes values in their place. ResolveSQLParameters looks for colons
 * in a mask of the text and copies from the original at the same positions, which works because
 * both have the same length. For a Null or Empty value AppendNull looks back at the operator, and
 * IsAssignmentTarget tells an assignment from a comparison.
 */
#include "recordset/sql/parameter_text.h"

#include <algorithm>

#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/literals.h"

namespace qx {

namespace {

/// Whether a "=" behind this masked text assigns to a column in a SET list.
bool IsAssignmentTarget(std::string_view mask) {
    auto tokens = TokenizeSQL(mask);
    if (tokens.size() < 2) return false;
    tokens.pop_back();  // The column.
    // UPDATE counts beside SET because of "ON DUPLICATE KEY UPDATE a = :p".
    if (tokens.back() != ",") return QXIsOneOfStrings(tokens.back(), {"SET", "UPDATE"}, true);
    // Behind a comma, the walk goes back to the keyword that governs the list. In "SET a = (SELECT
    // x FROM t), b = :p" the inner SELECT lies at depth 1 and is passed over, so SET decides. A
    // negative depth means that the comma stands inside an open parenthesis, as between the
    // arguments of a call.
    int depth = 0;
    for (auto token = tokens.rbegin(); token != tokens.rend() && depth >= 0; ++token) {
        depth += (*token == ")") - (*token == "(");
        if (depth == 0 && QXIsOneOfStrings(*token, {"SET", "UPDATE", "SELECT", "WHERE", "RETURNING"}, true)) {
            return QXIsOneOfStrings(*token, {"SET", "UPDATE"}, true);
        }
    }
    return false;
}

/// Writes a missing value. `result` ends with the text before the parameter, whose mask is `before`.
void AppendNull(std::string& result, std::string_view before) {
    const std::size_t operandEnd = before.find_last_not_of("=<>!*+- \t\n\r") + 1;
    const std::string operators = QXDeleteChars(std::string(before.substr(operandEnd)), CWhitespace);
    if (operators.find_first_of("=<>") == operators.npos ||
        (operators[0] == '=' && IsAssignmentTarget(before.substr(0, operandEnd)))) {
        result += "NULL";
        return;
    }
    // Takes back the operator and the blanks around it, which are already copied: "a <> :p" loses
    // " <> " and becomes "a IS NOT NULL ". The length measured in the mask fits `result`, as its
    // tail was copied unchanged from the same stretch.
    result.resize(result.size() - (before.size() - operandEnd));
    result += operators.starts_with("<>") || operators.starts_with("!=") ? " IS NOT NULL " : " IS NULL ";
}

}  // namespace

std::vector<std::string> FindSQLParameters(std::string_view sql, SqlDialect dialect) {
    std::vector<std::string> names;
    for (const std::string_view token : TokenizeSQL(sql, dialect)) {
        if (token.size() > 1 && token.starts_with(':')) names.emplace_back(token.substr(1));
    }
    return names;
}

std::string ResolveSQLParameters(std::string_view sql,
                                 const std::function<std::optional<Variant>(const std::string&)>& valueOf,
                                 SqlDialect dialect) {
    const std::string mask = MaskSQL(sql, dialect);
    std::string result;
    std::size_t copied = 0;
    for (std::size_t colon = 0, end = 0; (colon = mask.find(':', end)) != mask.npos;) {
        end = std::min(mask.find_first_of(CSqlExprSeparators, colon), mask.size());
        // The name is cut from the original, since the mask hides the characters of a quoted one.
        const auto value = valueOf(QXStrip(sql.substr(colon, end - colon), ":"));
        // `copied` stays where it is, so the next piece takes this text along.
        if (!value) continue;
        result += sql.substr(copied, colon - copied);
        copied = end;
        if (value->IsNullOrEmpty()) {
            AppendNull(result, std::string_view(mask).substr(0, colon));
            continue;
        }
        const std::string literal = ValueAsStatementLiteral(*value, dialect);
        if (result.ends_with('-') && literal.starts_with('-')) result += ' ';  // "--" would start a comment.
        result += literal;
    }
    return result.append(sql.substr(copied));
}

}  // namespace qx
