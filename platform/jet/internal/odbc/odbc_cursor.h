#pragma once

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/remote_cursor.h"
#include "platform/jet/internal/transaction.h"
#include "platform/odbc/client_cursor.h"

namespace qx::jet {

/// Puts the driver's records into the engine's Errors, and fails.
[[noreturn]] void RaiseOdbcFailure(const odbc::EOdbcFailure& failure);

template <class Steps>
decltype(auto) CallOdbc(Steps&& steps) {
    try {
        return steps();
    } catch (const odbc::EOdbcFailure& failure) {
        RaiseOdbcFailure(failure);
    }
}

/// A connection to a data source.
class Link : public Participant, public std::enable_shared_from_this<Link> {
public:
    Link(std::shared_ptr<odbc::OwnedHandle> environment, std::weak_ptr<Transactions> transactions);

    SQLHDBC Handle() const { return connection_; }
    /// Call before anything that may write.
    void JoinTransaction();
    int Rollbacks() const { return rollbacks_; }

private:
    void BeginLevel(int level) override;
    void CommitLevel(int level) override { EndLevel(level, SQL_COMMIT, "RELEASE SAVEPOINT"); }
    void RollbackLevel(int level) override;
    void EndLevel(int level, SQLSMALLINT completion, const char* savepointVerb);
    void RunOnSavepoint(const char* verb, int level);

    std::shared_ptr<odbc::OwnedHandle> environment_;
    odbc::OwnedHandle connection_;
    std::weak_ptr<Transactions> transactions_;
    int rollbacks_ = 0;
};

enum class WriteMode { ReadOnly, AtOnce, Batch };

/// Shows the first of a statement's results. In a batch, changes wait on the client until the batch is written.
std::shared_ptr<RemoteCursor> OpenOdbcCursor(std::shared_ptr<Link> link, std::vector<odbc::ClientCursor> results,
                                             WriteMode mode);

}  // namespace qx::jet
