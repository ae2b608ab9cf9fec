#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/jet/internal/store/catalog.h"
#include "platform/jet/internal/store/shared_file.h"
#include "platform/jet/internal/transaction.h"

namespace qx::jet {

/// A workspace's connection to a database file.
class Store : public Participant, public std::enable_shared_from_this<Store> {
public:
    /// With `copyPath`, the contents are in that database, and `file` is only where they came from.
    explicit Store(std::unique_ptr<SharedFile> file, const std::string& copyPath = {});
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() override;

    Sqlite& Db() { return db_; }
    SharedFile& File() { return *file_; }
    bool IsWritable() const { return !sealed_ && !db_.IsReadOnly(); }
    /// Refuses all further writing.
    void Seal() { sealed_ = true; }
    void SetTransactions(std::weak_ptr<Transactions> transactions) { transactions_ = std::move(transactions); }
    /// How often a transaction has been rolled back.
    int Rollbacks() const { return rollbacks_; }

    /// As it is now. The answer does not change with later definitions.
    std::shared_ptr<const Catalog> GetCatalog();

    /// What the steps of a write may change.
    enum class Changes { Anything, RowsOnly };
    /// Runs the steps wholly or not at all, as part of the workspace's transaction. Calls may nest.
    void Write(const std::function<void()>& steps, Changes changes = Changes::Anything);
    /// Whether the last write succeeded and was the only change to the file, here or elsewhere, since it was at the
    /// version: then what was read at that version differs from the file only by what the write did.
    bool WroteAloneSince(std::uint64_t version) const {
        return last_write_.first == version && last_write_.second == version + 1 && file_->Version() == version + 1;
    }

    // Locks against other workspaces and processes. Each fails when it meets one of theirs.
    Lock LockFile(bool exclusive);
    /// `options` may hold dbDenyWrite and dbDenyRead.
    Lock LockTable(const TableInfo& table, int options);
    Lock LockRow(const TableInfo& table, RowId id);
    void CheckReadable(const TableInfo& table) const;
    /// Answers whether others have locked some of the table's rows.
    bool CheckWritable(const TableInfo& table) const;
    void CheckWritable(const TableInfo& table, RowId id) const;

private:
    void BeginLevel(int level) override;
    void CommitLevel(int level) override;
    void RollbackLevel(int level) override;
    void CheckTransactionAlive() const;
    /// The lock keeps this connection alive.
    Lock Claim(std::int64_t place);

    std::unique_ptr<SharedFile> file_;  // Outlives `db_`.
    Sqlite db_;
    bool is_copy_;
    bool sealed_ = false;
    bool writing_ = false;
    bool joined_ = false;
    int rollbacks_ = 0;
    std::weak_ptr<Transactions> transactions_;
    std::shared_ptr<const Catalog> catalog_;
    std::uint64_t catalog_version_ = 0;
    /// The versions of the file just before and just after the last write that succeeded.
    std::pair<std::uint64_t, std::uint64_t> last_write_;
};

}  // namespace qx::jet
