/*
 * Exercises the database engine through real files, checking transactions, locking, crash
 * recovery, read-only use, passwords, stored definitions and accounts. The multi-process tests
 * create the file and close it before forking, then let each process open it for itself, so no
 * open database crosses a fork. Processes take turns through pairs of pipes, or report progress
 * through one, and a closed pipe end tells one side that the other has died or let go. Most
 * expected values are row strings with "|" between rows and "," between columns. After a kill or a
 * close, the helpers judge the result from the file on disk, including whether a log is left
 * beside it.
 */
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/platform/jet/fixture.h"
#include "tests/support/child_process.h"

namespace qx::dao {
namespace {

using Files = JetTest;
using Definitions = JetTest;
using Accounts = JetTest;
using ::testing::HasSubstr;
using ::testing::Not;

/// Runs the steps in another process, which is then killed.
template <class Steps>
void InKilledProcess(Steps steps) {
    // The child gets a copy of everything the steps capture, so what they change in memory never
    // reaches the parent; only their effect on files does.
    const pid_t child = fork();
    if (child == 0) {
        steps();
        // SIGKILL cannot be caught, so the child runs no exit handlers and never returns into the
        // test runner as a second copy of it.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

/// 0 for a file that is not there.
std::uintmax_t SizeOf(const std::string& path) {
    // The overload that takes an error code does not throw, which lets a log that was never
    // created count as 0 bytes in a sum.
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(path, missing);
    return missing ? 0 : size;
}

/// A new file in the folder, made by the statements and closed again.
std::string NewFile(const test::TempFolder& folder, const char* name, std::initializer_list<const char*> statements) {
    const std::string path = folder / name;
    // The database closes when this pointer goes out of scope at the return, so a caller may fork
    // straight after receiving the path.
    const auto db = NewEngine()->CreateDatabase(path, dbLangGeneral);
    for (const char* statement : statements) db->Execute(statement);
    return path;
}

// People starts with four rows. `second` comes from the same engine and shares its transaction,
// while `elsewhere` stands outside it, so the two see different counts until the outermost commit.
TEST_F(Files, TransactionsNestAndSpanTheWorkspace) {
    const auto second = engine->OpenDatabase(path);
    const auto elsewhere = OpenElsewhere();
    EXPECT_FAILS(db->CommitTrans(), "without first beginning");
    engine->BeginTrans();
    db->BeginTrans();
    db->Execute("DELETE FROM People WHERE Id = 1");
    // This inner commit only folds the delete into the engine's transaction: `elsewhere` still
    // counts 4 rows and finds the file locked until the outer CommitTrans.
    db->CommitTrans();
    db->BeginTrans();
    // The table is dropped through `second` although `db` began the inner transaction. The
    // rollback through `db` brings it back, and the earlier delete stays: 3 rows, not 4 and not an
    // error.
    second->Execute("DROP TABLE People");
    db->Rollback();
    EXPECT_EQ(Rows(second, "SELECT Count(*) FROM People"), "3");
    EXPECT_EQ(Rows(elsewhere, "SELECT Count(*) FROM People"), "4");
    EXPECT_FAILS(elsewhere->Execute("DELETE FROM People"), "locked");
    engine->CommitTrans();
    EXPECT_EQ(Rows(elsewhere, "SELECT Count(*) FROM People"), "3");

    engine->BeginTrans();
    db->Execute("DELETE FROM People");
    // Closing the workspace with a transaction open rolls it back, so the delete of all rows is
    // undone and the count is 3 again. It also invalidates the databases opened in it, which is
    // why `db` fails on the next line.
    engine->GetWorkspaces()->GetItem(0)->Close();
    EXPECT_FAILS(db->GetName(), "no longer set");
    EXPECT_EQ(Rows(engine->OpenDatabase(path), "SELECT Count(*) FROM People"), "3");
}

TEST_F(Files, AKilledProcessLeavesItsCommitsAndNothingElse) {
    const auto rows = db->OpenRecordset("People");
    // The recordset and its bookmark are taken before the kill, to show that a reader open
    // throughout can go back to its row and read the recovered state.
    const Variant first = rows->GetBookmark();
    InKilledProcess([&] {
        const auto own = OpenElsewhere();
        own->Execute("UPDATE People SET Age = 7 WHERE Id = 1");
        own->BeginTrans();
        own->Execute("DELETE FROM People");
        // Enough for SQLite to start writing into the file itself.
        own->Execute("CREATE TABLE Big (Data LONGBINARY)");
        const auto big = own->OpenRecordset("Big");
        big->AddNew();
        // 25 << 20 is 26,214,400 bytes, or 25 MiB.
        big->SetCollect(0, Variant::Bytes(std::string(25 << 20, 'x')));
        big->Update();
        // The kill has to land inside the steps: on a return, `big` and `own` would be destroyed
        // first and the database closed in an orderly way.
        raise(SIGKILL);
    });
    // Guards the test itself. More than 1 MiB in the file and its log together shows that
    // uncommitted data had reached the disk; otherwise there would be nothing to recover from.
    EXPECT_GT(SizeOf(path) + SizeOf(path + "-wal"), 1U << 20);
    rows->SetBookmark(first);
    // Age 7 comes from the update committed on its own. The delete and the table Big belonged to
    // the open transaction and are gone.
    EXPECT_EQ(Rest(rows), "1,Smith,7|2,ann,30|3,Émile,null|4,SMITH,50");
    EXPECT_EQ(Names(db->GetTableDefs()), "MSysObjects,People");
}

// Commits that a killed writer may have left half done. Each row's memo and BLOB follow from its key, so that a row
// put together from pages of different commits shows; a transaction's rows are counted in a row of another table.

constexpr int kBatchRows = 3;

// The length varies with the key, so rows take up differing amounts of space. For id 1 the limit
// is 37, and "1," is repeated 19 times to give 38 characters; the last repeat may run past the
// limit. Where id * 37 is a multiple of 5000 the memo is empty.
std::string MemoOf(int id) {
    std::string memo;
    while (std::ssize(memo) < id * 37 % 5000) memo += Format("%d,", id);
    return memo;
}

// For id 1 this is 7919 % 12000 + 1 = 7920 bytes of value 1 and then "1", 7921 in all; for id 2 it
// is 3839 bytes and then "2". The fill byte repeats every 256 ids, so the digits at the end tell
// such rows apart.
std::string BlobOf(int id) { return std::string(id * 7919 % 12000 + 1, static_cast<char>(id)) + std::to_string(id); }

// Whether the row is a commit of its own depends on the caller: it is one unless a transaction is
// open.
void AddLogRow(Recordset* log, int id, int batch) {
    log->AddNew();
    log->SetCollect("Id", id);
    log->SetCollect("Batch", batch);
    log->SetCollect("Note", MemoOf(id));
    log->SetCollect("Data", Variant::Bytes(BlobOf(id)));
    log->Update();
}

/// Commits rows until it is killed, and writes the number of rows committed to `reports` as each commit returns. The
/// database is closed and opened again now and then, so that kills land there too.
void KeepCommitting(const std::string& path, int reports) {
    const auto engine = NewEngine();
    for (;;) {
        const auto db = engine->OpenDatabase(path);
        // Ids run from 1 without gaps, so the row count is also the last id used. That lets a new
        // writer carry on after a killed one without being told where it stopped.
        int id = db->OpenRecordset("SELECT Count(*) FROM Log")->GetCollect(0).AsInteger();
        int batch = db->OpenRecordset("SELECT Count(*) FROM Batches")->GetCollect(0).AsInteger();
        const auto log = db->OpenRecordset("Log");
        // Commits 0, 2 and 4 add one row each and commits 1 and 3 add three each, so one opening
        // of the database adds 9 rows in 5 commits.
        for (int commit = 0; commit < 5; ++commit) {
            if (commit % 2 == 0) {
                AddLogRow(log, ++id, 0);  // On its own, outside a transaction.
            } else {
                db->BeginTrans();
                // The batch states its size in the same transaction that adds its rows, so a batch
                // without all its rows, or the reverse, means that a transaction was torn.
                db->Execute(Format("INSERT INTO Batches VALUES (%d, %d)", ++batch, kBatchRows));
                for (int row = 0; row < kBatchRows; ++row) AddLogRow(log, ++id, batch);
                db->CommitTrans();
            }
            // The report follows the commit, never precedes it, so a reported row must be in the
            // file. A kill between the two leaves at most one commit unreported.
            if (write(reports, &id, sizeof id) != sizeof id) return;
        }
    }
}

/// Checks every row, and answers how many there are.
int CheckedRows(Database* db) {
    int rows = 0;
    for (const auto log = db->OpenRecordset("SELECT Id, Batch, Note, Data FROM Log ORDER BY Id"); !log->GetEOF();
         log->MoveNext()) {
        const int id = log->GetCollect("Id").AsInteger();
        // Compares the id with a running count, so a lost, repeated or skipped row shows at once.
        EXPECT_EQ(id, ++rows);
        // A plain truth check keeps a mismatch from printing thousands of bytes; the id is enough
        // to rebuild the expected text.
        EXPECT_TRUE(log->GetCollect("Note").Text() == MemoOf(id)) << id;
        EXPECT_TRUE(log->GetCollect("Data").Text() == BlobOf(id)) << id;
    }
    // The same total is asked for in two more ways, by a counting query and by the table's own
    // record count, which must agree with the rows actually walked.
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM Log"), std::to_string(rows));
    EXPECT_EQ(db->OpenRecordset("Log", dbOpenTable)->GetRecordCount(), rows);
    // Counts the batches whose stated size differs from the number of their rows. Single rows
    // carry batch 0, which has no entry in Batches since numbering starts at 1, so they do not
    // take part.
    EXPECT_EQ(Rows(db,
                   "SELECT Count(*) FROM Batches WHERE Size <> (SELECT Count(*) FROM Log WHERE Log.Batch = "
                   "Batches.Batch)"),
              "0");
    return rows;
}

TEST(KilledWriters, LeaveEachCommitWholeOrAbsent) {
    const test::TempFolder folder;
    const std::string path = NewFile(folder, "log.mdb",
                                     {"CREATE TABLE Log (Id LONG PRIMARY KEY, Batch LONG, Note MEMO, Data LONGBINARY)",
                                      "CREATE TABLE Batches (Batch LONG PRIMARY KEY, Size LONG)"});
    const char* kills = std::getenv("QX_KILLS");  // More than the few that a test run can afford.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(Format("seed %u", seed));
    std::mt19937 random{seed};
    // Kept across rounds, because every round adds to the same file and the reports give the total
    // number of rows, not those of the round.
    int reported = 0;
    for (int round = 0, wanted = kills ? std::atoi(kills) : 12; round < wanted; ++round) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        // Nothing of the file is open here while the process is copied.
        test::ChildProcess writer([&] {
            close(reports[0]);
            KeepCommitting(path, reports[1]);
        });
        // Once the parent's copy of the write end is closed, the writer holds the only one. Its
        // death then ends the reads below, where they would otherwise block forever.
        close(reports[1]);
        // Waits for 1 to 12 reported commits, so that the kill always falls on a writer that is
        // already at work.
        for (int commits = std::uniform_int_distribution(1, 12)(random); commits > 0; --commits) {
            ASSERT_EQ(read(reports[0], &reported, sizeof reported), sizeof reported) << "the writer ended";
        }
        // Anywhere in the commits that follow.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
        writer.Kill();
        // Takes in the reports that were still in the pipe at the kill, leaving the last one in
        // `reported`; without this the upper bound below would be too low.
        while (read(reports[0], &reported, sizeof reported) == sizeof reported) {
        }
        close(reports[0]);

        // This is the first opening since the kill, so recovery happens here. The database is a
        // temporary that closes at the end of the statement, which the check for a remaining log
        // relies on.
        const int rows = CheckedRows(NewEngine()->OpenDatabase(path));
        EXPECT_GE(rows, reported);
        // The unreported commit may hold 1 row or a batch of 3. With 9 rows reported, 9, 10 or 12
        // may be there; CheckedRows rules out a partial batch.
        EXPECT_LE(rows, reported + kBatchRows);
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "closed, the file stands alone";
        // The next round would build on the same file, so going on after a failure would only
        // repeat it.
        if (HasFailure()) return;
    }
}

/// One end of a conversation between two processes, each of which waits for the other's turn.
class Turns {
public:
    // Must be built before the fork, so that both processes inherit the same two pipes. Each side
    // then has to call BecomeChild or BecomeParent before its first turn, since until then no end
    // is chosen.
    Turns() {
        EXPECT_EQ(pipe(toChild_), 0);
        EXPECT_EQ(pipe(toParent_), 0);
    }
    // A copy would close the same descriptors a second time.
    Turns(const Turns&) = delete;
    Turns& operator=(const Turns&) = delete;
    ~Turns() {
        // Ends that were given up already are -1 here, and closing -1 merely returns an error.
        for (const int end : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]}) close(end);
    }

    /// Keeps only this side's ends, so that a side that dies ends the other's wait.
    void BecomeChild() { Keep(toChild_[0], toParent_[1]); }
    void BecomeParent() { Keep(toParent_[0], toChild_[1]); }

    /// Hands the turn over and waits for it to come back.
    void Pass() {
        const char token = 't';
        ASSERT_EQ(write(out_, &token, 1), 1);
        Wait();
    }
    void Wait() {
        char token = 0;
        // If the other side has died, its write end is closed and the read returns 0, so the test
        // fails here and does not hang. The token's value is not looked at; only its arrival
        // counts.
        ASSERT_EQ(read(in_, &token, 1), 1) << "the other process ended";
    }
    // For the last turn of a side that has nothing more to wait for; using Pass there would wait
    // for a turn that never comes.
    void Finish() {
        const char token = 'f';
        ASSERT_EQ(write(out_, &token, 1), 1);
    }

private:
    void Keep(int in, int out) {
        for (int* end : {&toChild_[0], &toChild_[1], &toParent_[0], &toParent_[1]}) {
            // Setting the end to -1 keeps the destructor from closing that number again, when it
            // might by then belong to another file.
            if (*end != in && *end != out) close(std::exchange(*end, -1));
        }
        in_ = in;
        out_ = out;
    }

    int toChild_[2]{-1, -1};
    int toParent_[2]{-1, -1};
    int in_ = -1;
    int out_ = -1;
};

TEST(TwoProcesses, SeeEachOthersCommitsAndNeverLoseAnUpdate) {
    const test::TempFolder folder;
    const std::string path =
        NewFile(folder, "shared.mdb", {"CREATE TABLE T (Id LONG PRIMARY KEY, V LONG)", "INSERT INTO T VALUES (1, 0)"});
    // Nothing of the file is open while the process is copied: each side opens it on its own.
    Turns turns;
    test::ChildProcess child([&] {
        turns.BecomeChild();
        const auto db = NewEngine()->OpenDatabase(path);
        const auto rows = db->OpenRecordset("T", dbOpenDynaset);
        // Locks are pessimistic unless SetLockEdits(false) is called, so Edit alone, before any
        // value is set, already shuts the parent out.
        rows->Edit();
        turns.Pass();  // The parent meets the lock.
        rows->SetCollect("V", 1);
        rows->Update();
        turns.Pass();  // The parent reads the commit.
        db->BeginTrans();
        db->Execute("UPDATE T SET V = 2");
        turns.Pass();  // The parent sees nothing uncommitted.
        db->Rollback();
        turns.Pass();  // The parent starts an optimistic edit.
        Change(rows, "V", 4);
        turns.Finish();
    });
    turns.BecomeParent();
    const auto db = NewEngine()->OpenDatabase(path);
    const auto rows = db->OpenRecordset("T", dbOpenDynaset);
    turns.Wait();
    // The child is between Edit and Update. Both a recordset edit and a plain statement must meet
    // its lock.
    EXPECT_FAILS(rows->Edit(), "locked");
    EXPECT_FAILS(db->Execute("UPDATE T SET V = 9"), "locked");
    turns.Pass();
    EXPECT_EQ(Rows(db, "SELECT V FROM T"), "1");
    // The open recordset shows the child's commit without a requery.
    EXPECT_EQ(rows->GetCollect("V"), 1);
    turns.Pass();
    EXPECT_EQ(Rows(db, "SELECT V FROM T"), "1");
    EXPECT_FAILS(db->Execute("UPDATE T SET V = 9"), "locked");
    turns.Pass();
    // With optimistic locking Edit takes no lock, so the child can commit 4 while the parent holds
    // 5 pending. Update then notices that the row has changed and refuses, so the child's value is
    // not overwritten, and after CancelUpdate the row reads 4.
    rows->SetLockEdits(false);
    rows->Edit();
    rows->SetCollect("V", 5);
    turns.Pass();
    EXPECT_FAILS(rows->Update(), "changed by another user");
    rows->CancelUpdate();
    EXPECT_EQ(rows->GetCollect("V"), 4);
    EXPECT_TRUE(child.Succeeds());
}

/// The ids from the last row to the first.
std::string IdsBackwards(Recordset* rows) {
    std::vector<std::string> ids;
    // Walks with MovePrevious, so it depends on the end of the table being found correctly,
    // including rows that another process has added.
    for (rows->MoveLast(); !rows->GetBOF(); rows->MovePrevious()) ids.push_back(Show(rows->GetCollect("Id")));
    return Join(ids, ",");
}

TEST(TwoProcesses, AnAppendRightAfterTheOthersCommitSeesIt) {
    const test::TempFolder folder;
    const std::string path = NewFile(folder, "appends.mdb", {"CREATE TABLE T (Id LONG PRIMARY KEY, V LONG)"});
    Turns turns;
    test::ChildProcess child([&] {
        turns.BecomeChild();
        const auto db = NewEngine()->OpenDatabase(path);
        turns.Wait();
        db->Execute("INSERT INTO T VALUES (2, 20)");
        turns.Pass();
        // Changes the table's columns while the parent holds a table recordset open on it, so the
        // parent's next append meets a new definition as well as a new last row.
        db->Execute("ALTER TABLE T ADD COLUMN W LONG");
        db->Execute("INSERT INTO T VALUES (4, 40, 400)");
        turns.Finish();
    });
    turns.BecomeParent();
    const auto db = NewEngine()->OpenDatabase(path);
    const auto rows = db->OpenRecordset("T", dbOpenTable);
    const auto append = [&](int id) {
        rows->AddNew();
        rows->SetCollect("Id", id);
        rows->Update();
        rows->MoveLast();  // The recordset now knows where the table ends.
    };
    append(1);
    turns.Pass();
    // The recordset last saw row 1 at the end, but the child has since added row 2. The backward
    // walk must give 3,2,1 with nothing lost or out of place.
    append(3);
    EXPECT_EQ(IdsBackwards(rows), "3,2,1");
    EXPECT_EQ(rows->GetRecordCount(), 3);
    turns.Pass();
    db->BeginTrans();
    // The same again inside a transaction, after row 4 and the new column W. W is null for each
    // row except 4, the only one given a value for it.
    append(5);
    EXPECT_EQ(IdsBackwards(rows), "5,4,3,2,1");
    EXPECT_EQ(rows->GetRecordCount(), 5);
    db->CommitTrans();
    EXPECT_EQ(Rows(db, "SELECT Id, W FROM T ORDER BY Id"), "1,null|2,null|3,null|4,400|5,null");
    EXPECT_TRUE(child.Succeeds());
}

/// One who may not write everywhere, as this process may when it runs as root.
void BecomeAnotherUser() {
    // Root passes permission checks whatever the mode bits say, so it has to give up its rights
    // first. Groups and group id go before the user id, because after setuid the process may no
    // longer change them. This cannot be undone, so it is called only in child processes.
    if (geteuid() == 0) {
        ASSERT_TRUE(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
    }
}

/// Reads the rows of T in another process, as another user, and checks that it may not write them.
void ExpectRowsOfAnotherUser(const std::string& path, const std::string& rows) {
    test::ChildProcess reader([&] {
        BecomeAnotherUser();
        const auto db = NewEngine()->OpenDatabase(path);
        EXPECT_EQ(Rows(db, "SELECT Id FROM T ORDER BY Id"), rows);
        EXPECT_FAILS(db->Execute("INSERT INTO T VALUES (0)"), "read-only");
    });
    EXPECT_TRUE(reader.Succeeds());
}

/// The same where nobody may write in the folder or the file.
void ExpectReadOnlyRows(const test::TempFolder& folder, const std::string& path, const std::string& rows) {
    // Mode 0555 on the folder keeps a log from being created beside the file, and 0444 keeps the
    // file itself from being written. Both are put back afterwards, as later steps write here
    // again.
    chmod(folder.Path().c_str(), 0555);
    chmod(path.c_str(), 0444);
    ExpectRowsOfAnotherUser(path, rows);
    chmod(path.c_str(), 0644);
    chmod(folder.Path().c_str(), 0755);
}

TEST(ReadOnlyFiles, OpenClosedAndWhileOthersWrite) {
    const test::TempFolder folder;
    const std::string path =
        NewFile(folder, "shared.mdb", {"CREATE TABLE T (Id LONG PRIMARY KEY)", "INSERT INTO T VALUES (1)"});
    // Closed, the file stands alone, as earlier versions wrote it.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    // Bytes 18 and 19 of a SQLite header are the write and read format versions: 1 stands for the
    // rollback journal, 2 for the write-ahead log.
    EXPECT_EQ(Contents(path).substr(18, 2), "\1\1");
    ExpectReadOnlyRows(folder, path, "1");

    Turns turns;
    test::ChildProcess writer([&] {
        turns.BecomeChild();
        const auto db = NewEngine()->OpenDatabase(path);
        db->Execute("INSERT INTO T VALUES (2)");
        turns.Pass();  // The commit is only in the log.
    });
    turns.BecomeParent();
    turns.Wait();
    // The writer waits in Pass with its database still open, so row 2 sits in the log. The reader
    // must find it there without being able to write anything.
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0U);
    ExpectReadOnlyRows(folder, path, "1|2");
    turns.Finish();
    EXPECT_TRUE(writer.Succeeds());
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    ExpectReadOnlyRows(folder, path, "1|2");
}

/// One file in the mode that earlier versions wrote, nothing beside it, and a copy of it alone opens with every row in
/// a folder where nobody may write.
void ExpectStandsAlone(const std::string& path, const std::string& rows) {
    EXPECT_EQ(Contents(path).substr(18, 2), "\1\1") << "the header names the rollback journal";
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    const test::TempFolder elsewhere;
    // Only the main file is copied, so a commit that had stayed in the log would be missing from
    // the rows.
    std::filesystem::copy_file(path, elsewhere / "copy.mdb");
    ExpectReadOnlyRows(elsewhere, elsewhere / "copy.mdb", rows);
}

// Written the way Rows gives a single column: Ids(3) is "1|2|3".
std::string Ids(int count) {
    std::vector<std::string> ids;
    for (int id = 1; id <= count; ++id) ids.push_back(std::to_string(id));
    return Join(ids, "|");
}

constexpr int kCommitsBeforeClosing = 3;

/// Processes that commit rows each, and then close the file at one instant.
void CloseAtOnce(const std::string& path, int processes) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<std::unique_ptr<test::ChildProcess>> users;
    for (int user = 0; user < processes; ++user) {
        users.push_back(std::make_unique<test::ChildProcess>([&] {
            close(ready[0]);
            // Every process has to drop its copy of this write end. The read on `go` returns only
            // when no copy is left open, so one kept here would make the children wait on
            // themselves.
            close(go[1]);
            const auto db = NewEngine()->OpenDatabase(path);
            for (int row = 1; row <= kCommitsBeforeClosing; ++row)
                db->Execute(Format("INSERT INTO T VALUES (%d)", user * kCommitsBeforeClosing + row));
            char token = 'r';
            ASSERT_EQ(write(ready[1], &token, 1), 1);
            ASSERT_EQ(read(go[0], &token, 1), 0);  // All are let go at once, when the other end closes.
        }));
    }
    close(ready[1]);
    close(go[0]);
    char token = 0;
    // One byte from each child means that all have made their commits and still hold the file
    // open.
    for (int user = 0; user < processes; ++user) EXPECT_EQ(read(ready[0], &token, 1), 1);
    // This close is the starting signal: all the waiting reads end together, and each child closes
    // its database as its function returns.
    close(go[1]);
    close(ready[0]);
    for (const auto& user : users) EXPECT_TRUE(user->Succeeds());
}

TEST(ClosedFiles, StandAloneWhenTheirUsersCloseAtOnce) {
    const char* trials = std::getenv("QX_CLOSE_TRIALS");  // More than the few dozen that a test run can afford.
    for (int trial = 0, wanted = trials ? std::atoi(trials) : 30; trial < wanted && !HasFailure(); ++trial) {
        for (const int processes : {2, 3}) {
            SCOPED_TRACE(Format("trial %d, %d processes", trial, processes));
            const test::TempFolder folder;
            const std::string path = NewFile(folder, "shared.mdb", {"CREATE TABLE T (Id LONG PRIMARY KEY)"});
            CloseAtOnce(path, processes);
            // User 0 inserts 1 to 3, user 1 inserts 4 to 6 and user 2 inserts 7 to 9, so the file
            // must hold 1 to 6 or 1 to 9 without a gap.
            ExpectStandsAlone(path, Ids(processes * kCommitsBeforeClosing));
        }
    }
}

TEST(ClosedFiles, StandAloneWhenAReaderClosesLast) {
    const test::TempFolder folder;
    const std::string path = NewFile(folder, "shared.mdb", {"CREATE TABLE T (Id LONG PRIMARY KEY)"});
    Turns turns;
    test::ChildProcess writer([&] {
        turns.BecomeChild();
        const auto db = NewEngine()->OpenDatabase(path);
        db->Execute("INSERT INTO T VALUES (1)");
        turns.Pass();  // The parent reads the file, which is in log mode now.
    });
    turns.BecomeParent();
    turns.Wait();
    {
        const auto db = NewEngine()->OpenDatabase(path);
        EXPECT_EQ(Rows(db, "SELECT Id FROM T"), "1");
        turns.Finish();
        // Waits for the writer to end while `db` is still open, which makes this reader the last
        // to close and leaves it to fold the log into the file.
        EXPECT_TRUE(writer.Succeeds());
        EXPECT_EQ(Rows(db, "SELECT Id FROM T"), "1");
    }
    ExpectStandsAlone(path, "1");

    // Another user, who may make files in the folder but not write this one, leaves nothing beside it.
    chmod(folder.Path().c_str(), 0777);
    ExpectRowsOfAnotherUser(path, "1");
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));

    // When the last to close may not write the file, the log stays beside it, empty: the file holds every commit.
    Turns turnsOfReader;
    test::ChildProcess reader([&] {
        turnsOfReader.BecomeChild();
        BecomeAnotherUser();
        // Opens only after the parent has committed row 2, so that the file is in log mode while
        // this user, who may not write it, reads it.
        turnsOfReader.Wait();
        const auto db = NewEngine()->OpenDatabase(path);
        EXPECT_EQ(Rows(db, "SELECT Id FROM T ORDER BY Id"), "1|2");
        turnsOfReader.Pass();  // The writer closes.
        EXPECT_EQ(Rows(db, "SELECT Id FROM T ORDER BY Id"), "1|2");
    });
    turnsOfReader.BecomeParent();
    {
        const auto db = NewEngine()->OpenDatabase(path);
        db->Execute("INSERT INTO T VALUES (2)");
        turnsOfReader.Pass();
    }
    // The parent's database closed at the end of the block above, so the reader's second query
    // runs with the writer gone and the reader closes last.
    turnsOfReader.Finish();
    EXPECT_TRUE(reader.Succeeds());
    EXPECT_EQ(SizeOf(path + "-wal"), 0U);
    const test::TempFolder elsewhere;
    std::filesystem::copy_file(path, elsewhere / "copy.mdb");
    // Opening a copy of the main file alone shows that row 2 is in the file itself and not only in
    // the log.
    EXPECT_EQ(Rows(NewEngine()->OpenDatabase(elsewhere / "copy.mdb"), "SELECT Id FROM T ORDER BY Id"), "1|2");
}

TEST_F(Files, ExclusiveAndReadOnlyUse) {
    EXPECT_FAILS(engine->OpenDatabase(path, true), "already in use");
    EXPECT_FAILS(engine->OpenDatabase(path, false, true)->Execute("DELETE FROM People"), "read-only");
    // The fixture's own database has to be let go first; exclusive use is refused even to the same
    // engine while it is open.
    db.reset();
    db = engine->OpenDatabase(path, true);
    EXPECT_FAILS(OpenElsewhere(), "already in use");
    db.reset();
    EXPECT_EQ(engine->GetWorkspaces()->GetItem(0)->GetDatabases()->GetCount(), 0);
    EXPECT_TRUE(OpenElsewhere()->GetUpdatable());
}

TEST_F(Files, BadFilesAreRefusedAndLeftAlone) {
    db.reset();  // Closed, the file holds everything that was committed.
    const std::string whole = Contents(path);
    db = engine->OpenDatabase(path);
    std::string foreign = whole;
    // Bytes 68 to 71 of a SQLite header hold the application id. Changing one leaves a sound
    // SQLite file that the engine does not recognize as its own.
    foreign[68] = 0;
    // The first three do not identify themselves as the engine's files. The last three keep the
    // 100-byte SQLite header, so they are recognized, and are damaged by a cut end or by garbage
    // after the header.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Unrecognized"},
        {std::string(5000, 'x'), "Unrecognized"},
        {foreign, "Unrecognized"},
        {whole.substr(0, whole.size() - 4096), "damaged"},
        {whole.substr(0, whole.size() - 10), "damaged"},
        {whole.substr(0, 100) + std::string(whole.size() - 100, 'x'), "damaged"},
    };
    const std::string bad = folder / "bad.mdb";
    const std::string target = folder / "target.mdb";
    for (const auto& test : cases) {
        WriteFile(bad, test.first);
        EXPECT_FAILS(engine->OpenDatabase(bad), test.second);
        EXPECT_FAILS(engine->RepairDatabase(bad), test.second);
        EXPECT_FAILS(engine->CompactDatabase(bad, target), test.second);
        EXPECT_FAILS(engine->CreateDatabase(bad, dbLangGeneral), "already exists");
        EXPECT_FAILS(engine->CompactDatabase(path, bad), "already exists");
        // After five refused calls, the file must still be byte for byte what was written.
        EXPECT_TRUE(Contents(bad) == test.first);
    }
    // No failed compaction may leave a target behind, not even an empty one.
    EXPECT_FAILS(engine->OpenDatabase(target), "Could not find");
    EXPECT_FAILS(engine->CreateDatabase(target, dbLangGeneral, dbEncrypt | dbVersion40), "Encryption is not supported");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FAILS(db->GetDesignMasterID(), "Replication is not supported");
}

TEST_F(Files, CompactingKeepsRowsBookmarksAndSettings) {
    db->Execute("DELETE FROM People WHERE Id IN (1, 4)");
    // The password contains ";" and "=", which also separate the parts of a connect string, so
    // "pwd=" has to take everything up to the end of the string.
    db->NewPassword("", "old;secret=");
    const std::string copy = folder / "copy.mdb";
    EXPECT_FAILS(engine->CompactDatabase(path, copy), "Not a valid password");
    engine->CompactDatabase(path, copy, ";LANGID=0x405;pwd=new", dbVersion30, ";pwd=old;secret=");
    engine->RepairDatabase(copy);
    EXPECT_FAILS(engine->OpenDatabase(copy, false, false, ";pwd=old;secret="), "Not a valid password");
    const auto compacted = engine->OpenDatabase(copy, false, false, ";PWD=new");
    EXPECT_EQ(compacted->GetVersion(), "3.0");
    EXPECT_EQ(compacted->GetCollatingOrder(), 0x405);
    compacted->Execute("INSERT INTO People (Name) VALUES ('x')");
    const auto rows = compacted->OpenRecordset("People");
    // The bookmark comes from the original file and still finds row 2 in the compacted one. The
    // new row gets Id 5 although 3 is the highest left, so the counter survives too and does not
    // reuse the deleted 4.
    rows->SetBookmark(db->OpenRecordset("People")->GetBookmark());
    EXPECT_EQ(Rest(rows), "2,ann,30|3,Émile,null|5,x,null");
    EXPECT_EQ(Contents(path).find("secret"), std::string::npos);

    const auto plain = NewEngine(CLASS_DAO35_DBEngine)
                           ->CreateDatabase(folder / "plain", ";LANGID=0xFFFFFFFF;CP=-1;COUNTRY=0;pwd=secret");
    // The LANGID given is not usable as a sort order, and the database falls back to 1033.
    EXPECT_EQ(plain->GetCollatingOrder(), 1033);
    const auto properties = plain->GetProperties();
    for (int i = 0; i < properties->GetCount(); ++i)
        EXPECT_THAT(Show(properties->GetItem(i)->GetValue()), Not(HasSubstr("secret")));
}

TEST_F(Definitions, StoredQueriesKeepTheirTextAndParameters) {
    db->CreateQueryDef("Older",
                       "PARAMETERS pAge Short; SELECT Id FROM People WHERE Age > pAge AND Name <> [Not named];");
    // Looks the parameter up afresh on each call, so the test also shows that values set through
    // one lookup are kept for the next and for OpenRecordset.
    const auto parameter = [&](const Variant& key) {
        return db->GetQueryDefs()->GetItem("older")->GetParameters()->GetItem(key);
    };
    // [Not named] is not declared but matches no column, so it becomes a parameter too, listed
    // after the declared one.
    EXPECT_EQ(Names(OpenElsewhere()->OpenQueryDef("Older")->GetParameters()), "pAge,Not named");
    EXPECT_EQ(parameter(0)->GetType(), dbInteger);
    parameter("page")->SetValue("35");
    // The text would change the condition if it were pasted into the SQL. As a bound value it is
    // just a name that nobody has, so the result depends on the age alone.
    parameter(1)->SetValue("' OR ''='");
    const auto rows = db->OpenQueryDef("Older")->OpenRecordset();
    EXPECT_EQ(Rest(rows), "1|4");
    parameter(0)->SetValue(45);
    rows->Requery(Variant(db->OpenQueryDef("Older").get()));
    EXPECT_EQ(Rest(rows), "4");
    EXPECT_FAILS(parameter(0)->SetValue("x"), "conversion");
    // The failed conversion leaves pAge without a value while the second parameter keeps its own,
    // hence exactly one is missing.
    EXPECT_FAILS(db->OpenQueryDef("Older")->OpenRecordset(), "Too few parameters. Expected 1");

    EXPECT_FAILS(db->OpenQueryDef("Older")->SetSQL("SELECT FROM"), "Syntax error");
    db->OpenQueryDef("Older")->SetSQL("UPDATE People SET Age = pAge WHERE Id > 1;");
    // Null counts as a value, unlike a parameter that was never set, so the update runs and clears
    // the age in the rows with Id 2, 3 and 4.
    parameter(0)->SetValue(Null);
    db->OpenQueryDef("Older")->Execute();
    EXPECT_EQ(db->OpenQueryDef("Older")->GetRecordsAffected(), 3);
    // Tables and queries share one set of names.
    EXPECT_FAILS(db->CreateQueryDef("People", "SELECT 1"), "already exists");
    db->DeleteQueryDef("Older");
    EXPECT_FAILS(db->OpenQueryDef("Older"), "not found");
}

TEST_F(Definitions, ObjectsDefineTablesRelationsAndProperties) {
    const auto table = db->CreateTableDef("Pets");
    table->GetFields()->Append(table->CreateField("Owner", dbLong));
    const auto index = table->CreateIndex("ByOwner");
    // The leading "-" makes the field descending.
    index->SetFields("-Owner");
    table->GetIndexes()->Append(index);
    db->GetTableDefs()->Append(table);
    // The table is in the database by now, so this append alters the stored table, where the one
    // above only added to a definition in memory.
    table->GetFields()->Append(table->CreateField("Name", dbText, 5));
    EXPECT_FAILS(index->SetUnique(true), "already part of a collection");

    const auto relation = db->CreateRelation("Owns", "People", "Pets", dbRelationDeleteCascade);
    const auto field = relation->CreateField("Id");
    // The relation's field is named after the column in People, and the foreign name gives the
    // matching column in Pets.
    field->SetForeignName("Owner");
    relation->GetFields()->Append(field);
    db->GetRelations()->Append(relation);
    db->GetProperties()->Append(db->CreateProperty("Due", dbCurrency, 1.5));

    // Reads everything back through a separate opening, so the objects must have reached the file
    // and not just the collections above.
    const auto other = OpenElsewhere();
    EXPECT_EQ(other->GetTableDefs()->GetItem(0)->GetAttributes(), dbSystemObject);
    EXPECT_EQ(Rest(other->ListFields("Pets")), "Owner,4,4,0|Name,10,5,0");
    EXPECT_EQ(Rest(other->OpenTable("Pets")->ListIndexes()), "ByOwner,Owner,yes,no,no");
    EXPECT_EQ(other->GetRelations()->GetItem("Owns")->GetFields()->GetItem("Id")->GetForeignName(), "Owner");
    EXPECT_EQ(Show(other->GetProperties()->GetItem("Due")->GetValue()), "1.5");
    EXPECT_FAILS(other->Execute("INSERT INTO Pets VALUES (9, 'Rex')"), "related record");
    EXPECT_FAILS(other->GetProperties()->GetItem("None"), "not found");
    // MSysObjects, People and Pets take positions 0 to 2, so 3 is the first one out of range.
    EXPECT_FAILS(other->GetTableDefs()->GetItem(3), "not found");
}

TEST_F(Accounts, UsersAndGroupsLiveInTheWorkgroupFile) {
    EXPECT_FAILS(engine->CreateWorkspace("w", "Admin", "x"), "Not a valid account");
    engine->SetSystemDB(folder / "system.mdw");
    const auto admin = engine->CreateWorkspace("w", "admin", "", dbUseJet);
    const auto bob = admin->CreateUser("Bob", "BobXXXX", "first");
    // CreateUser only builds an object; the account exists once it is appended.
    EXPECT_EQ(Names(admin->GetUsers()), "Admin");
    admin->GetUsers()->Append(bob);
    admin->GetGroups()->Append(admin->CreateGroup("Staff", "StaffXXX"));
    // Appending to a group's users refers to an existing account by name, ignoring case: "bob"
    // here shows up as "Bob" in the group below.
    admin->GetGroups()->GetItem("Staff")->GetUsers()->Append(admin->CreateUser("bob", "BobXXXX", ""));
    EXPECT_FAILS(admin->GetUsers()->Append(admin->CreateUser("BOB")), "already exists");
    EXPECT_FAILS(admin->GetGroups()->Append(admin->CreateGroup("")), "Not a valid account");
    EXPECT_FAILS(bob->NewPassword("", "second"), "Not a valid account");
    bob->NewPassword("first", "second");

    const auto other = NewEngine();
    // Taken before the system file and user are set. The default workspace logs in only when it is
    // first used, and a failed login is not final: the same item works once the password is set.
    const auto workspaces = other->GetWorkspaces();
    other->SetSystemDB(folder / "system.mdw");
    other->SetDefaultUser("Bob");
    EXPECT_FAILS(workspaces->GetItem(0)->OpenDatabase(path), "Not a valid account");
    other->SetDefaultPassword("second");
    const auto staff = workspaces->GetItem(0)->GetGroups()->GetItem("Staff");
    EXPECT_EQ(Names(staff->GetUsers()), "Bob");
    admin->GetUsers()->Delete("Bob");
    // Bob is deleted through another engine, and the group object that is already open here no
    // longer lists him.
    EXPECT_EQ(Names(staff->GetUsers()), "");
    EXPECT_FAILS(admin->GetUsers()->Delete("Admin"), "last user");

    // CreateWorkspace does not add the workspace to the collection. Appending it gives 2 with the
    // default one, and Close takes it out again.
    engine->GetWorkspaces()->Append(admin);
    EXPECT_EQ(engine->GetWorkspaces()->GetCount(), 2);
    admin->Close();
    EXPECT_EQ(engine->GetWorkspaces()->GetCount(), 1);
}

}  // namespace
}  // namespace qx::dao
