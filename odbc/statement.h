/*
 * Declares the ODBC statement base class and its concrete descendant for modifying statements. The
 * base class plugs into the inherited life cycle through AllocHandle, APIExecuteSQL and
 * ReleaseHandle, and gives other code access to the result through Cursor. Its three setting
 * groups either follow the connection or carry values of their own.
 */
#pragma once

#include <memory>

#include "odbc/connection.h"
#include "odbc/statement_settings.h"
#include "platform/odbc/statement_cursor.h"
#include "recordset/statement.h"

namespace qx {

/// A statement on an ODBC statement handle of its connection, which it opens.
class TQXOdbcStatementBase : public Implements<TQXSqlStatementBase, IQXGetHandleType> {
    QX_CLASS(TQXOdbcStatementBase, TQXSqlStatementBase);

public:
    int GetHandleType() const override { return SQL_HANDLE_STMT; }
    SQLHSTMT OdbcHandleValue() const { return OdbcHandle(handle_); }
    std::string GetAbout() const override;
    /// Backslashes in literals count as escapes on a server that reads them so.
    SqlDialect GetSqlDialect() override;

    TQXOdbcConnection* GetODBCConnection() const;
    void SetODBCConnection(TQXOdbcConnection* value);
    // The groups are made in Create and belong to the statement; the setters copy into them and
    // never replace them.
    TStmtTimeoutProperties& GetTimeoutProperties() const { return *timeout_properties_; }
    void SetTimeoutProperties(TStmtTimeoutProperties* value);
    TStmtAsyncOperationProperties& GetAsynchronOperationProperties() const { return *async_properties_; }
    void SetAsynchronOperationProperties(TStmtAsyncOperationProperties* value);
    TStmtCatalogNameCaseProperties& GetCatalogNameCaseProperties() const { return *catalog_case_properties_; }
    void SetCatalogNameCaseProperties(TStmtCatalogNameCaseProperties* value);
    bool GetUseSQLEscapeSequences() const { return use_sql_escape_sequences_; }
    void SetUseSQLEscapeSequences(bool value);

    void Assign(TPersistent* source) override;
    // Asks StillExecuting first, so it does nothing when no asynchronous execution is running.
    void CancelExecution();
    bool StillExecuting();
    /// -1 when the driver cannot tell.
    int AffectedRecordCount();
    /// The calls on the result; valid while the handle is.
    odbc::StatementCursor& Cursor() const;

    static void Publish(Publisher<TQXOdbcStatementBase> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void AllocHandle() override;
    void ReleaseHandle() override;
    void APIExecuteSQL(const std::string& sql) override;
    // Called by AllocHandle for each new handle. An override that adds attributes has to call the
    // inherited method, or the three groups are not sent.
    virtual void SetODBCAttributes();
    void SetStatementAttribute(SQLINTEGER attribute, SQLULEN value, const std::string& name);

private:
    Owned<TStmtTimeoutProperties> timeout_properties_;
    Owned<TStmtAsyncOperationProperties> async_properties_;
    Owned<TStmtCatalogNameCaseProperties> catalog_case_properties_;
    bool use_sql_escape_sequences_ = true;
    // Made right after the handle and reset right before the handle is freed. References from
    // Cursor() must not be kept beyond that.
    std::unique_ptr<odbc::StatementCursor> cursor_;
};

/// Executes modifying statements.
class TQXOdbcStatement : public TQXOdbcStatementBase {
    QX_CLASS(TQXOdbcStatement, TQXOdbcStatementBase);

public:
    static void Publish(Publisher<TQXOdbcStatement> published);
};

}  // namespace qx
