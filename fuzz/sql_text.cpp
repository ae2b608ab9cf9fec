// SQL text as the recordsets read it: spans, parameters and clauses, in both dialects.

#include "fuzz/fuzz_target.h"
#include "recordset/sql/clauses.h"
#include "recordset/sql/parameter_text.h"
#include "recordset/sql/scanner.h"

namespace qx {
namespace {

// Runs every reader over one text. Apart from the three expectations, the results are dropped and
// only crashes or escaping exceptions count.
void Read(std::string_view sql, SqlDialect dialect) {
    std::string whole;
    // Joining the spans shows a gap, an overlap or a wrong order alike.
    for (const SqlSpan& span : ScanSQL(sql, dialect)) whole += span.text;
    fuzz::Expect(whole == sql, "the spans are the whole text");
    fuzz::Expect(MaskSQL(sql, dialect).size() == sql.size(), "a masked text keeps its length");
    // Compares addresses, so a token with the right letters in a buffer of its own fails.
    for (std::string_view token : TokenizeSQL(sql, dialect))
        fuzz::Expect(token.data() >= sql.data() && token.data() + token.size() <= sql.data() + sql.size(),
                     "tokens are views of the text");
    FindSQLParameters(sql, dialect);
    ResolveSQLParameters(
        sql,
        [](const std::string& name) -> std::optional<Variant> {
            // The length of the name picks the answer, so all three kinds occur: "abc" gets none,
            // "Name" an empty Variant, and "Id" a text whose quote needs escaping.
            if (name.size() % 3 == 0) return std::nullopt;
            return name.size() % 3 == 1 ? Variant() : Variant("it's");
        },
        dialect);
    for (const SqlClause clause : {SqlClause::SelectedFields, SqlClause::Table, SqlClause::Where, SqlClause::GroupBy,
                                   SqlClause::Having, SqlClause::OrderBy, SqlClause::ForUpdateOf}) {
        GetSQLClause(sql, clause, dialect);
        SetSQLClause(std::string(sql), clause, "", dialect);
        SetSQLClause(std::string(sql), clause, "Name = 'x'", dialect);
    }
}

}  // namespace
}  // namespace qx

QX_FUZZ_TARGET(sql_text) {
    qx::Read(input, {});
    qx::Read(input, {.backslash_escapes = true});
    qx::Read(input, qx::CSqlWithoutComments);
}
