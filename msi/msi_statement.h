#pragma once

#include "msi/msi_database.h"
#include "recordset/statement.h"

namespace qx {

/// Runs one statement on an installer database, which it opens if need be and never commits. Its handle is the view.
class TQXMsiStatement : public TQXSqlStatementBase {
    QX_CLASS(TQXMsiStatement, TQXSqlStatementBase);

public:
    TQXMsiDatabase* GetMsiDatabase() const;
    /// Throws while the statement is active.
    void SetMsiDatabase(TQXMsiDatabase* value);

    void Assign(TPersistent* source) override;
    std::string GetAbout() const override;
    SqlDialect GetSqlDialect() override { return CSqlWithoutComments; }

    static void Publish(Publisher<TQXMsiStatement> published);

protected:
    std::string GetPreparedSQLStatement() override { return OnOneLine(inherited::GetPreparedSQLStatement()); }
    void APIExecuteSQL(const std::string& sql) override;
    void ReleaseHandle() override;

    /// Without a closing ";", and with blanks for the line breaks and tabs outside literals.
    static std::string OnOneLine(std::string_view sql);
};

}  // namespace qx
