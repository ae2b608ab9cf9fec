#pragma once

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/sql.h"
#include "foundation/interfaces/values.h"
#include "platform/rtl/string_list.h"
#include "recordset/sql/clauses.h"

namespace qx {

/// Answers whether the clauses other than the table part may be read and written.
using TQXParseCallback = Event<bool()>;

/// A view of SQL lines as clauses. Setting one rewrites the lines in one change. Interfaces that it lacks are asked of
/// its owner.
class TQXSQLStatmentPartitioner : public Implements<TQXInterfacedObject, IQXSqlStatementParts, IQXGetSetTableName,
                                                    IQXGetTableName, IQXSetAsString, IQXGetAsString> {
    QX_CLASS(TQXSQLStatmentPartitioner, TQXInterfacedObject);

public:
    HRESULT QueryInterface(const IntfOut& intf) override;

    std::string GetAsString() override { return Text(); }
    void SetAsString(const std::string& value) override;

    std::string GetTableName() const override { return GetClause(SqlClause::Table); }
    void SetTableName(const std::string& value) override { SetClause(SqlClause::Table, value); }
    std::string GetSQLSelectedFields() const override { return GetClause(SqlClause::SelectedFields); }
    void SetSQLSelectedFields(const std::string& value) override { SetClause(SqlClause::SelectedFields, value); }
    std::string GetSQLWhere() const override { return GetClause(SqlClause::Where); }
    void SetSQLWhere(const std::string& value) override { SetClause(SqlClause::Where, value); }
    std::string GetSQLGroupBy() const override { return GetClause(SqlClause::GroupBy); }
    void SetSQLGroupBy(const std::string& value) override { SetClause(SqlClause::GroupBy, value); }
    std::string GetSQLHaving() const override { return GetClause(SqlClause::Having); }
    void SetSQLHaving(const std::string& value) override { SetClause(SqlClause::Having, value); }
    std::string GetSQLOrderBy() const override { return GetClause(SqlClause::OrderBy); }
    void SetSQLOrderBy(const std::string& value) override { SetClause(SqlClause::OrderBy, value); }
    std::string GetSQLForUpdateOf() const override { return GetClause(SqlClause::ForUpdateOf); }
    void SetSQLForUpdateOf(const std::string& value) override { SetClause(SqlClause::ForUpdateOf, value); }

    bool ParseForSQLXxxxProperties() const { return !parse_callback_ || parse_callback_(); }
    void SetDialect(SqlDialect dialect) { dialect_ = dialect; }

protected:
    /// Borrows the owner and the lines; any of the first three may be null.
    void Create(TObject* owner, TStrings* sql, TQXParseCallback parseCallback, bool refLifeTime);

private:
    std::string Text() const { return sql_ ? sql_->GetText() : std::string(); }
    std::string GetClause(SqlClause clause) const;
    void SetClause(SqlClause clause, const std::string& value);

    Weak<TObject> owner_;
    Weak<TStrings> sql_;
    TQXParseCallback parse_callback_;
    SqlDialect dialect_;
};

}  // namespace qx
