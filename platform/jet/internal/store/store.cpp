/*
 * Joins one workspace's database connection to the claims and the version number of a shared file.
 * A write joins the open transaction, if there is one, looks for commits by others, runs its steps
 * and notes which versions it lay between. Changes to row counts and counters gather in memory,
 * are noted and put back with each transaction level, and reach the file just before the commit.
 * Locks are claims on numbered places, which set the file, its tables and their rows apart.
 */
#include "platform/jet/internal/store/store.h"

#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/functions.h"
#include "platform/rtl/scope.h"

namespace qx::jet {
namespace {

constexpr ResourceString kTableLocked = "The table '%s' is locked by another user.";

// The places of claims. Each table has a range of its own, with its rows after the claims on the whole table.
constexpr std::int64_t kFileInUse = 0;
constexpr std::int64_t kFileExclusive = 1;
constexpr std::int64_t kWritingDenied = 0;
constexpr std::int64_t kReadingDenied = 1;
constexpr std::int64_t kFirstRow = 2;
constexpr std::int64_t kRowPlaces = std::int64_t{1} << 31;
/// Beyond the rows: claimed by a transaction that writes the table, which others then cannot lock.
constexpr std::int64_t kWriting = kFirstRow + kRowPlaces;

// Row 5 of table 1 has the offset 7 and so the place 4294967303. The file's own places 0 and 1 are
// those that a table with id 0 would have, so table ids must start above 0.
std::int64_t Place(const TableInfo& table, std::int64_t offset) { return (std::int64_t{table.id} << 32) + offset; }

}  // namespace

Store::Store(std::unique_ptr<SharedFile> file, const std::string& copyPath)
    : file_(std::move(file)), db_(copyPath.empty() ? file_->Path() : copyPath), is_copy_(!copyPath.empty()) {
    RegisterFunctions(db_);
    file_->WatchCommits([this] { return db_.DataVersion(); });
}

Store::~Store() {
    // The connection is closed in the body because the member's destructor would run after
    // `closing` has been let go. For a copy, `file_` is not the database that is open, so it is
    // not held.
    const Lock closing = is_copy_ ? nullptr : file_->HoldClosing();
    db_.Close();
}

std::shared_ptr<const Catalog> Store::GetCatalog() {
    file_->Poll();
    const std::uint64_t version = file_->Version();
    // A new version need not mean new definitions. Comparing the revision first spares a full load
    // after commits that changed rows alone.
    if (version != catalog_version_ && (!catalog_ || ReadSetting(db_, "revision").AsInt64() != catalog_->revision)) {
        catalog_ = std::make_shared<Catalog>(Catalog::Load(db_));
    }
    catalog_version_ = version;
    return catalog_;
}

void Store::Write(const std::function<void()>& steps, Changes changes) {
    last_write_ = {};
    std::uint64_t before = 0;
    bool done = false;
    const ScopeExit changed([&] {
        // A step from 7 to 8 means that nothing but this write moved the version, so a catalog
        // that was good at 7 is still good at 8. At 9, `GetCatalog` has to compare revisions.
        const std::uint64_t after = file_->NoteChange();
        if (!done) return;
        last_write_ = {before, after};
        // Rows alone leave the catalog as it was.
        if (changes != Changes::Anything && catalog_version_ == before && after == before + 1) catalog_version_ = after;
    });
    if (writing_) return steps();
    if (sealed_)
        Fail("The Jet file '%s' can only be read. Compact it to get a database that can be written.", file_->Path());
    CheckTransactionAlive();
    if (const auto transactions = transactions_.lock()) transactions->Join(shared_from_this());
    const ScopedValue writing(writing_, true);
    counts_at_write_ = count_changes_;
    const auto write = [&] {
        // Others may have committed up to this moment, but not since this transaction first wrote.
        if (!joined_ || !polled_in_transaction_) file_->PollNow();
        polled_in_transaction_ = joined_;
        before = file_->Version();
        steps();
        // Outside a transaction, this write is the commit.
        if (!joined_) SaveCounts();
    };
    try {
        // This spares a savepoint, since SQLite undoes a single failed statement by itself.
        // Outside a transaction the bracket is still needed, because `SaveCounts` may add a
        // statement that must stand or fall with the first.
        if (joined_ && changes == Changes::OneStatement) {
            const ScopedValue lone(lone_statement_, true);
            write();
        } else {
            db_.Atomically([&write] { write(); });  // Small enough to be held without taking memory.
        }
    } catch (...) {
        // SQLite undoes the rows but not the counts in memory, which would otherwise go into the
        // file with a later commit.
        count_changes_ = counts_at_write_;
        throw;
    }
    done = true;
}

/// SQLite gives up a transaction after some failures, such as a full disk.
void Store::CheckTransactionAlive() const {
    if (joined_ && !db_.InTransaction()) Fail("The transaction has failed and can only be rolled back.");
}

void Store::BeginLevel(int level) {
    level == 1 ? db_.BeginWriting() : db_.Run("SAVEPOINT level");
    joined_ = true;
    polled_in_transaction_ &= level > 1;
    counts_at_level_.push_back(count_changes_);
}

void Store::CommitLevel(int level) {
    CheckTransactionAlive();
    // The counts go in before COMMIT, so that others see them together with the rows. If either
    // step throws, the level's noted counts are still there for `RollbackLevel`.
    if (level == 1) SaveCounts();
    db_.Run(level == 1 ? "COMMIT" : "RELEASE level");
    if (level == 1) writing_claims_.clear();
    joined_ = level > 1;
    counts_at_level_.pop_back();
    file_->NoteChange();
}

// With 3 rows added before an inner level and 2 within it, the table's change goes from 5 back to
// 3. The state here is unwound even where SQLite has already given up the transaction by itself.
void Store::RollbackLevel(int level) {
    if (db_.InTransaction()) {
        db_.Run(level == 1 ? "ROLLBACK" : "ROLLBACK TO level");
        // ROLLBACK TO leaves the savepoint standing, so it has to be released as well.
        if (level > 1) db_.Run("RELEASE level");
    }
    if (level == 1) writing_claims_.clear();
    joined_ = level > 1;
    count_changes_ = std::move(counts_at_level_.back());
    counts_at_level_.pop_back();
    ++rollbacks_;
    file_->NoteChange();
}

Store::CountChange* Store::FindCountChange(const TableInfo& table) {
    const auto change = std::find_if(count_changes_.begin(), count_changes_.end(),
                                     [&](const CountChange& change) { return change.table == table.id; });
    return change != count_changes_.end() ? &*change : nullptr;
}

Store::CountChange& Store::CountChangeOf(const TableInfo& table) {
    CountChange* change = FindCountChange(table);
    return change ? *change : count_changes_.emplace_back(CountChange{table.id});
}

int Store::RowCount(const TableInfo& table) {
    const CountChange* change = FindCountChange(table);
    const int stored = db_.Scalar("SELECT row_count FROM qx$counts WHERE table_id = ?", {table.id}, dbLong).AsInteger();
    return stored + (change ? change->rows : 0);
}

std::pair<std::int64_t, std::int64_t>& Store::CounterOf(CountChange& change) {
    if (!change.counter) {
        db_.ForEach("SELECT next_counter, counter_step FROM qx$counts WHERE table_id = ?", {change.table},
                    [&](Statement& row) {
                        change.counter.emplace(row.Read(0, dbBigInt).AsInt64(), row.Read(1, dbBigInt).AsInt64());
                    });
        if (!change.counter) change.counter.emplace(1, 1);
    }
    return *change.counter;
}

std::int64_t Store::NextCounter(const TableInfo& table) { return CounterOf(CountChangeOf(table)).first; }

void Store::Counted(const TableInfo& table, int rows, const Variant& counter) {
    CountChange& change = CountChangeOf(table);
    if (!counter.IsNull()) {
        auto& [next, step] = CounterOf(change);
        // With 10 as the next value and a step of 1, a given 20 makes 21 the next, while a given 5
        // leaves it at 10.
        next = std::max(next, counter.AsInt64() + step);
        change.counter_moved = true;
    }
    change.rows += rows;
}

void Store::SaveCounts() {
    // Each change leaves once it is written, so that a failure leaves the rest to a later try.
    while (!count_changes_.empty()) {
        const CountChange& change = count_changes_.back();
        if (change.rows != 0 || change.counter_moved) {
            const Variant values[] = {
                change.rows, change.counter_moved ? Variant(change.counter->first) : Variant(Null), change.table};
            db_.Run(
                "UPDATE qx$counts SET row_count = row_count + ?, next_counter = ifnull(?, next_counter) "
                "WHERE table_id = ?",
                values);
        }
        count_changes_.pop_back();
    }
}

Lock Store::Claim(std::int64_t place) {
    // The pair destroys its second member first, so the claim ends while the store still exists.
    return std::make_shared<std::pair<std::shared_ptr<Store>, Lock>>(shared_from_this(), file_->Claim(place));
}

// Each lock is claimed before its rivals are looked for, so of two that race at most one succeeds.

Lock Store::LockFile(bool exclusive) {
    const auto rivals = exclusive ? std::vector{kFileInUse, kFileExclusive} : std::vector{kFileExclusive};
    // Asked before the claim below, which would itself count as one made here.
    const bool usedHere =
        std::any_of(rivals.begin(), rivals.end(), [&](auto place) { return file_->IsClaimedHere(place); });
    Lock lock = Claim(exclusive ? kFileExclusive : kFileInUse);
    if (usedHere || file_->IsClaimedElsewhere(rivals.front(), std::ssize(rivals))) {
        Fail("Could not use '%s'; file already in use.", file_->Path());
    }
    return lock;
}

Lock Store::LockTable(const TableInfo& table, int options) {
    if (!(options & (dbDenyWrite | dbDenyRead))) return nullptr;
    // With both options, the place for denied reading is enough to stop writers too, since
    // `CheckWritable` looks at both places. Should the checks below fail, the claim ends with the
    // local variable.
    Lock lock = Claim(Place(table, options & dbDenyRead ? kReadingDenied : kWritingDenied));
    if (CheckWritable(table) || file_->IsClaimedElsewhere(Place(table, kWriting))) Fail(kTableLocked, table.name);
    return lock;
}

Lock Store::LockRow(const TableInfo& table, RowId id) {
    Lock lock = Claim(Place(table, kFirstRow + id));
    if (CheckWritable(table)) CheckWritable(table, id);
    return lock;
}

void Store::CheckReadable(const TableInfo& table) const {
    if (file_->IsClaimedElsewhere(Place(table, kReadingDenied))) Fail(kTableLocked, table.name);
}

bool Store::CheckWritable(const TableInfo& table) const {
    // One look at the whole range settles the case without claims. The second look tells claims on
    // the table, which fail, from locks on rows, which are left to the caller. The range ends just
    // before `kWriting`, so a claim there is not met.
    if (!file_->IsClaimedElsewhere(Place(table, 0), kFirstRow + kRowPlaces)) return false;
    if (file_->IsClaimedElsewhere(Place(table, 0), kFirstRow)) Fail(kTableLocked, table.name);
    return true;
}

bool Store::ClaimedForWriting(const TableInfo& table) const {
    return std::any_of(writing_claims_.begin(), writing_claims_.end(),
                       [&](auto& claim) { return claim.first == table.id; });
}

bool Store::StartWriting(const TableInfo& table) {
    // Claimed from the file directly, because the result of `Claim` holds this store, and keeping
    // that in a member would make the store keep itself alive. It is stored after the check, so a
    // failed check lets it go.
    Lock claim = joined_ && !ClaimedForWriting(table) ? file_->Claim(Place(table, kWriting)) : nullptr;
    const bool rowsLocked = CheckWritable(table);
    if (claim) writing_claims_.emplace_back(table.id, std::move(claim));
    return rowsLocked;
}

void Store::CheckWritable(const TableInfo& table, RowId id) const {
    if (file_->IsClaimedElsewhere(Place(table, kFirstRow + id)))
        Fail("Could not update; currently locked by another user.");
}

}  // namespace qx::jet
