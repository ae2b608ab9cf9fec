/*
 * Presents borrowed SQL lines as clauses: each read parses the whole text again and each change
 * writes it back whole. No parsed state is kept, so changes made directly to the lines show at the
 * next read.
 */
#include "recordset/sql/partitioner.h"

namespace qx {

void TQXSQLStatmentPartitioner::Create(TObject* owner, TStrings* sql, TQXParseCallback parseCallback,
                                       bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
    sql_ = sql;
    parse_callback_ = std::move(parseCallback);
}

HRESULT TQXSQLStatmentPartitioner::QueryInterface(const IntfOut& intf) {
    if (GetInterface(intf)) return S_OK;
    return owner_ ? owner_->QueryInterface(intf) : E_NOINTERFACE;
}

void TQXSQLStatmentPartitioner::SetAsString(const std::string& value) {
    if (sql_) sql_->SetText(value);
}

std::string TQXSQLStatmentPartitioner::GetClause(SqlClause clause) const {
    return clause == SqlClause::Table || ParseForSQLXxxxProperties() ? GetSQLClause(Text(), clause, dialect_) : "";
}

// The table part skips both the callback and the comparison, so it is written even when unchanged.
// For other clauses an equal value leaves the lines untouched.
void TQXSQLStatmentPartitioner::SetClause(SqlClause clause, const std::string& value) {
    if (clause != SqlClause::Table && (!ParseForSQLXxxxProperties() || value == GetClause(clause))) return;
    SetAsString(SetSQLClause(Text(), clause, value, dialect_));
}

}  // namespace qx
