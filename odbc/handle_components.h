#pragma once

#include <functional>

#include "foundation/components/activatable_component.h"
#include "odbc/odbc_api.h"

namespace qx {

/// A component that owns exactly one ODBC handle, and is active while it has it.
class TOdbcHandleAllocComponent : public Implements<TQXHandleActivateComponent, IQXGetHandleType> {
    QX_CLASS(TOdbcHandleAllocComponent, TQXHandleActivateComponent);

public:
    int GetHandleType() const override = 0;
    std::string GetAbout() const override;
    SQLHANDLE OdbcHandleValue() const { return OdbcHandle(handle_); }

protected:
    void Destroy() override;
    /// Frees the handle without checking.
    void ReleaseHandle() override;
};

enum class TTransactionSupport { txnNone, txnDMLOnly, txnDDLCommit, txnDDLIgnore, txnAll };
using enum TTransactionSupport;

/// Transactions: the level is a plain counter, which a commit or rollback lowers only when it succeeds.
class TQXOdbcTransactionComponent : public Implements<TOdbcHandleAllocComponent, IQXTransactions> {
    QX_CLASS(TQXOdbcTransactionComponent, TOdbcHandleAllocComponent);

public:
    virtual TTransactionSupport GetTransactionSupport() { return txnAll; }
    int GetTransactionLevel() const override { return transaction_level_; }
    /// Makes no ODBC call: whether statements commit by themselves is the connection's auto-commit.
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    void EndTransaction(SQLSMALLINT completion, const std::string& name);

    int transaction_level_ = 0;
};

/// An ODBC environment handle with its version and pooling settings.
class TQXOdbcEnvironment : public TQXOdbcTransactionComponent {
    QX_CLASS(TQXOdbcEnvironment, TQXOdbcTransactionComponent);

public:
    int GetHandleType() const override { return SQL_HANDLE_ENV; }

    TODBCVersion GetODBCVersion() const { return odbc_version_; }
    void SetODBCVersion(TODBCVersion value);
    TConnectionPooling GetConnectionPooling() const { return connection_pooling_; }
    void SetConnectionPooling(TConnectionPooling value);
    TConnectionPoolSelectStrategy GetConnectionPoolSelectStrategy() const { return select_strategy_; }
    /// Reaches an open handle at once.
    void SetConnectionPoolSelectStrategy(TConnectionPoolSelectStrategy value);

    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXOdbcEnvironment> published);

protected:
    void AllocHandle() override;

private:
    void SetODBCODBCVersion();
    void SetODBCConnectionPoolSelectStrategy(TConnectionPoolSelectStrategy value);

    TODBCVersion odbc_version_ = odbc3x;
    TConnectionPooling connection_pooling_ = cpOff;
    TConnectionPoolSelectStrategy select_strategy_ = ssExactMatch;
};

using TQXDSNCallback = std::function<void(const std::string& text)>;

/// Calls back with `format` filled with each data source's name (one "%s") or name and description (two). Opens a
/// closed environment for the time of the enumeration.
void ODBCEnumDSN(TQXOdbcEnvironment* environment, TDSNKind kind, const TQXDSNCallback& callback,
                 const std::string& format);
void ODBCEnumUserDSN(TQXOdbcEnvironment* environment, const TQXDSNCallback& callback, const std::string& format);
void ODBCEnumSystemDSN(TQXOdbcEnvironment* environment, const TQXDSNCallback& callback, const std::string& format);

}  // namespace qx
