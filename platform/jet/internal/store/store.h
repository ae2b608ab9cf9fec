#pragma once

#include <functional>
#include <memory>
#include <optional>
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

    /// What the steps of a write may change. `OneStatement` changes rows by at most one statement, which SQLite
    /// makes whole or undoes by itself, and fails, if at all, before it or in it; steps that must write more after all
    /// make that part whole with `Whole`.
    enum class Changes { Anything, RowsOnly, OneStatement };
    /// Runs the steps wholly or not at all, as part of the workspace's transaction. Calls may nest.
    void Write(const std::function<void()>& steps, Changes changes = Changes::Anything);
    /// Runs steps of a write wholly or not at all, where the write promised a single statement.
    void Whole(const std::function<void()>& steps) { lone_statement_ ? db_.Atomically(steps) : steps(); }
    /// Whether the last write succeeded and was the only change to the file, here or elsewhere, since it was at the
    /// version: then what was read at that version differs from the file only by what the write did.
    bool WroteAloneSince(std::uint64_t version) const {
        return last_write_.first == version && last_write_.second == version + 1 && file_->Version() == version + 1;
    }

    // A table's count of rows, and the value its counter gives next, as this connection sees them. Within a
    // transaction their changes are kept here, and go into the file once, as it commits. Use them inside `Write`.
    int RowCount(const TableInfo& table);
    std::int64_t NextCounter(const TableInfo& table);
    /// Adds to the count; a counter value, given or made, moves the next one beyond it.
    void Counted(const TableInfo& table, int rows, const Variant& counter = Null);
    /// Puts the changes of counts into the file; before anything else writes there.
    void SaveCounts();

    // Locks against other workspaces and processes. Each fails when it meets one of theirs.
    Lock LockFile(bool exclusive);
    /// `options` may hold dbDenyWrite and dbDenyRead.
    Lock LockTable(const TableInfo& table, int options);
    Lock LockRow(const TableInfo& table, RowId id);
    void CheckReadable(const TableInfo& table) const;
    /// Answers whether others have locked some of the table's rows.
    bool CheckWritable(const TableInfo& table) const;
    /// Before a write: `CheckWritable`, but within a transaction the table is first claimed for writing until the
    /// transaction ends, so that nobody can lock it meanwhile.
    bool StartWriting(const TableInfo& table);
    /// The same for a write that only adds rows, which others' locks on rows do not hinder: once the transaction has
    /// claimed the table, it need not look again.
    void StartAdding(const TableInfo& table) {
        if (!ClaimedForWriting(table)) StartWriting(table);
    }
    void CheckWritable(const TableInfo& table, RowId id) const;

private:
    void BeginLevel(int level) override;
    void CommitLevel(int level) override;
    void RollbackLevel(int level) override;
    void CheckTransactionAlive() const;
    /// How a transaction has changed a table's counts.
    struct CountChange {
        int table = 0;
        int rows = 0;
        /// The next value and the step, read from the file once the transaction first needs them.
        std::optional<std::pair<std::int64_t, std::int64_t>> counter;
        bool counter_moved = false;
    };
    bool ClaimedForWriting(const TableInfo& table) const;
    CountChange* FindCountChange(const TableInfo& table);
    CountChange& CountChangeOf(const TableInfo& table);
    /// The change's next counter value and step, read from the file on first use.
    std::pair<std::int64_t, std::int64_t>& CounterOf(CountChange& change);

    /// The lock keeps this connection alive.
    Lock Claim(std::int64_t place);

    std::unique_ptr<SharedFile> file_;  // Outlives `db_`.
    Sqlite db_;
    bool is_copy_;
    bool sealed_ = false;
    bool writing_ = false;
    bool joined_ = false;
    bool lone_statement_ = false;
    bool polled_in_transaction_ = false;
    int rollbacks_ = 0;
    std::weak_ptr<Transactions> transactions_;
    /// The tables that the transaction has claimed for writing, by id.
    std::vector<std::pair<int, Lock>> writing_claims_;
    std::vector<CountChange> count_changes_;
    /// The changes as each open level of the transaction began.
    std::vector<std::vector<CountChange>> counts_at_level_;
    /// As the outermost write began; kept here so that its storage serves each write.
    std::vector<CountChange> counts_at_write_;
    std::shared_ptr<const Catalog> catalog_;
    std::uint64_t catalog_version_ = 0;
    /// The versions of the file just before and just after the last write that succeeded.
    std::pair<std::uint64_t, std::uint64_t> last_write_;
};

}  // namespace qx::jet
