#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <map>

#include "tests/platform/jet/fixture.h"
#include "tests/support/child_process.h"

// A table's record count is kept with the table rather than counted. These cases change rows in every way that can
// be undone in part or in whole, and compare the kept count with the rows themselves at each step: through the
// connection that changes them, through another one, and through another process, also one killed at the end.

namespace qx::dao {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kTables[] = {"People", "Orders", "Lines"};

/// "People,Orders,Lines" as the rows give them; where a kept count differs, the table recordset's and the listed
/// count come first, as "kept/listed/rows".
std::string Counts(Database* db) {
    std::map<std::string, std::string> listed;
    for (const auto tables = db->ListTables(); !tables->GetEOF(); tables->MoveNext())
        listed[tables->GetCollect("Name").AsString()] = Show(tables->GetCollect("RecordCount"));
    std::vector<std::string> counts;
    for (const char* table : kTables) {
        const std::string kept = std::to_string(db->OpenRecordset(table, dbOpenTable)->GetRecordCount());
        const std::string rows = Rows(db, Format("SELECT Count(*) FROM %s", table));
        counts.push_back(kept == rows && listed[table] == rows ? rows : Join({kept, listed[table], rows}, "/"));
    }
    return Join(counts, ",");
}

/// Adds a person through a table recordset; a null name is refused before anything is written, a taken id by the
/// file's index.
void AddPerson(Database* db, const Variant& name, const Variant& id = Null) {
    const auto rows = db->OpenRecordset("People", dbOpenTable);
    rows->AddNew();
    if (!id.IsNull()) rows->SetCollect("Id", id);
    rows->SetCollect("Name", name);
    try {
        rows->Update();
    } catch (...) {
        rows->CancelUpdate();
        throw;
    }
}

void AddOrder(Database* db, int no, int person) {
    const auto rows = db->OpenRecordset("Orders", dbOpenTable);
    rows->AddNew();
    rows->SetCollect("No", no);
    rows->SetCollect("Id", person);
    rows->Update();
}

/// Lets a step fail as the case expects, so that the case goes on.
void Refused(const std::function<void()>& step) { EXPECT_THROW(step(), EOleException); }

using Step = std::function<void(Database*)>;

struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* counts;  // After the last step.
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

void Begin(Database* db) { db->BeginTrans(); }
void Commit(Database* db) { db->CommitTrans(); }
void Rollback(Database* db) { db->Rollback(); }

const Case kCases[] = {
    {"alone", {[](Database* db) { AddPerson(db, "a"); }}, "5,3,3"},
    {"refused alone",
     {[](Database* db) { Refused([&] { AddPerson(db, Null); }); },
      [](Database* db) { Refused([&] { AddPerson(db, "dup", 1); }); },
      [](Database* db) { Refused([&] { AddOrder(db, 9, 99); }); }},
     "4,3,3"},
    {"committed",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, [](Database* db) { AddPerson(db, "b"); }, Commit},
     "6,3,3"},
    {"rolled back",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, [](Database* db) { db->Execute("DELETE FROM Lines"); },
      Rollback},
     "4,3,3"},
    {"refused inside",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, [](Database* db) { Refused([&] { AddPerson(db, Null); }); },
      [](Database* db) { Refused([&] { AddPerson(db, "dup", 1); }); },
      [](Database* db) { Refused([&] { AddOrder(db, 9, 99); }); },
      [](Database* db) {
          Refused([&] { db->Execute("INSERT INTO People (Name) SELECT IIf(Id = 2, NULL, 'x') FROM People"); });
      },
      [](Database* db) { AddOrder(db, 4, 1); }, Commit},
     "5,4,3"},
    {"inner rolled back",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, Begin, [](Database* db) { AddPerson(db, "b"); },
      [](Database* db) { db->Execute("DELETE FROM Lines WHERE No = 1"); }, Rollback,
      [](Database* db) { AddPerson(db, "c"); }, Commit},
     "6,3,3"},
    {"inner committed, outer rolled back",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, Begin, [](Database* db) { AddPerson(db, "b"); }, Commit,
      Rollback},
     "4,3,3"},
    {"three levels",
     {Begin, [](Database* db) { AddPerson(db, "a"); }, Begin, [](Database* db) { AddPerson(db, "b"); }, Begin,
      [](Database* db) { AddPerson(db, "c"); }, Commit, Rollback, [](Database* db) { AddPerson(db, "d"); }, Commit},
     "6,3,3"},
    {"whole table under a relation",
     {[](Database* db) { Refused([&] { db->Execute("DELETE FROM People"); }); },
      [](Database* db) { EXPECT_EQ(db->ExecuteSQL("DELETE FROM Orders"), 3); }},
     "4,0,0"},
    {"whole table in a transaction",
     {Begin, [](Database* db) { EXPECT_EQ(db->ExecuteSQL("DELETE * FROM Lines"), 3); },
      [](Database* db) { db->Execute("INSERT INTO Lines VALUES (2)"); }, Begin,
      [](Database* db) { EXPECT_EQ(db->ExecuteSQL("DELETE FROM Lines"), 1); }, Rollback, Commit},
     "4,3,1"},
};

class RowCounts : public ::testing::TestWithParam<Case> {
protected:
    RowCounts() {
        const auto db = NewEngine()->CreateDatabase(path, dbLangGeneral);
        db->Execute("CREATE TABLE People (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, Name TEXT(10) NOT NULL)");
        db->Execute("CREATE TABLE Orders (No LONG PRIMARY KEY, Id LONG CONSTRAINT Buyer REFERENCES People)");
        db->Execute(
            "CREATE TABLE Lines (No LONG, FOREIGN KEY (No) REFERENCES Orders (No) ON UPDATE CASCADE ON DELETE "
            "CASCADE)");
        for (const char* name : {"'a'", "'b'", "'c'", "'d'"})
            db->Execute(Format("INSERT INTO People (Name) VALUES (%s)", name));
        for (const char* order : {"1, 1", "2, 1", "3, 2"}) db->Execute(Format("INSERT INTO Orders VALUES (%s)", order));
        db->Execute("INSERT INTO Lines SELECT No FROM Orders");
    }

    /// Runs the steps, checking the counts after each here and through another workspace, which sees only commits.
    void RunSteps(const Ref<DBEngine>& engine) {
        const auto db = engine->OpenDatabase(path);
        const auto elsewhere = engine->CreateWorkspace("other", "Admin", "")->OpenDatabase(path);
        for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
            SCOPED_TRACE(Format("after step %d", static_cast<int>(i) + 1));
            GetParam().steps[i](db);
            EXPECT_THAT(Counts(db), Not(HasSubstr("/")));
            EXPECT_THAT(Counts(elsewhere), Not(HasSubstr("/")));
        }
        EXPECT_EQ(Counts(db), GetParam().counts);
        EXPECT_EQ(Counts(elsewhere), GetParam().counts);
    }

    test::TempFolder folder;
    std::string path = folder / "counts.mdb";
};

INSTANTIATE_TEST_SUITE_P(Cases, RowCounts, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

TEST_P(RowCounts, AreRightAtEveryStepAndInEveryCommit) {
    RunSteps(NewEngine());
    test::ChildProcess reader([&] { EXPECT_EQ(Counts(NewEngine()->OpenDatabase(path)), GetParam().counts); });
    EXPECT_TRUE(reader.Succeeds());
}

TEST_P(RowCounts, AreRightAfterTheWriterIsKilled) {
    std::fflush(nullptr);
    const pid_t writer = fork();
    if (writer == 0) {
        const auto engine = NewEngine();
        EXPECT_NO_THROW({
            RunSteps(engine);
            // Killed with a transaction open, which must leave no trace.
            const auto db = engine->OpenDatabase(path);
            db->BeginTrans();
            AddPerson(db, "z");
            db->Execute("DELETE FROM Lines");
        });
        std::fflush(nullptr);
        if (HasFailure()) _exit(1);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer's own checks failed";
    EXPECT_EQ(Counts(NewEngine()->OpenDatabase(path)), GetParam().counts);
}

}  // namespace
}  // namespace qx::dao
