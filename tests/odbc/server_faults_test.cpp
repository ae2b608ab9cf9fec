#include <gmock/gmock.h>

#include <chrono>

#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using std::chrono::steady_clock;

/// Servers of their own, which the test restarts.
class RestartedServers : public ::testing::TestWithParam<Dbms> {
protected:
    RestartedServers() {
        connection->SetODBCEnvironment(environment.get());
        connection->SetConnectionString(server.ConnectionString());
    }

    /// How many rows a connection of its own finds in the table.
    std::int64_t CountRows(const std::string& table) {
        const odbc::OwnedHandle theirEnvironment(SQL_HANDLE_ENV);
        const odbc::OwnedHandle theirs(SQL_HANDLE_DBC, theirEnvironment);
        odbc::Connect(theirs, server.ConnectionString());
        const odbc::OwnedHandle statement(SQL_HANDLE_STMT, theirs);
        odbc::Execute(statement, "SELECT COUNT(*) FROM " + table);
        return odbc::FetchRows(statement, odbc::DescribeColumns(statement)).at(0).at(0).AsInt64();
    }

    DatabaseServer server{GetParam()};
    Owned<TQXOdbcEnvironment> environment = New<TQXOdbcEnvironment>(nullptr);
    Owned<TQXOdbcConnection> connection = New<TQXOdbcConnection>(nullptr);
};

INSTANTIATE_TEST_SUITE_P(Drivers, RestartedServers, ::testing::Values(Dbms::PostgreSql, Dbms::MariaDb),
                         ::testing::PrintToStringParamName());

/// The server rolls back what a lost connection had not committed, so a commit after the loss has to fail.
TEST_P(RestartedServers, RefuseToCommitWhatTheServerHasLost) {
    connection->SetAttributes({});
    connection->ExecuteSQL("CREATE TABLE kept (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    connection->CommitTransaction();
    for (const bool noticedFirst : {false, true}) {
        SCOPED_TRACE(noticedFirst ? "the loss noticed by another call first" : "the commit first after the loss");
        const Owned<TQXOdbcRecordset> rows = New<TQXOdbcRecordset>(nullptr);
        rows->SetODBCConnection(connection.get());
        rows->GetSQL().GetSQLText().SetText("SELECT id, name FROM kept");
        rows->Open();
        rows->Insert(nullptr);
        rows->SetFieldValue("id", noticedFirst ? 2 : 1);
        rows->SetFieldValue("name", "lost");
        rows->Applychanges();
        const int level = connection->GetTransactionLevel();

        server.Stop();
        server.Start();
        if (noticedFirst) {
            EXPECT_THROW(connection->ExecuteSQL("UPDATE kept SET name = 'x' WHERE id = 0"), EODBCError);
            EXPECT_FALSE(connection->ConnetionAlive());
        }
        try {
            connection->CommitTransaction();
            ADD_FAILURE() << "the commit was reported done";
        } catch (const EODBCError& error) {
            EXPECT_EQ(error.GetRoutineName(), "CommitTransaction");
        }
        EXPECT_EQ(connection->GetTransactionLevel(), level);
        EXPECT_EQ(CountRows("kept"), 0);
        rows->Free();
        TryIgnore([&] { connection->Close(); });
    }
    // Once open again, the connection commits as before.
    connection->ExecuteSQL("INSERT INTO kept VALUES (3, 'kept')");
    connection->CommitTransaction();
    EXPECT_EQ(CountRows("kept"), 1);
}

/// On the shared server, with a second session that holds row locks.
using LockedRows = OdbcTest;

// The other drivers ignore the statement timeout.
INSTANTIATE_TEST_SUITE_P(Drivers, LockedRows, ::testing::Values(Dbms::PostgreSql), ::testing::PrintToStringParamName());

TEST_P(LockedRows, GiveUpWritingALockedRowWhenTheStatementTimeoutEnds) {
    MakeTable("locked", 2);
    odbc::SetAutoCommit(theirs, false);
    // Should the timeout not hold, the server lets the lock go in the end, and the test fails instead of hanging.
    Run("SET idle_in_transaction_session_timeout = '30s'");
    Run("UPDATE locked SET name = 'theirs' WHERE id = 1");
    const ScopeExit release([&] { TryIgnore([&] { odbc::EndTransaction(theirs, SQL_ROLLBACK); }); });

    TQXOdbcRecordset& rows = Make("SELECT id, name FROM locked ORDER BY id");
    rows.GetTimeoutProperties().SetUseValueFromConnection(false);
    rows.GetTimeoutProperties().SetTimeoutForStatements(1);
    rows.Open();
    rows.SetFieldValue("name", "mine");
    const auto start = steady_clock::now();
    try {
        rows.Applychanges();
        ADD_FAILURE() << "the write went through a lock";
    } catch (const EODBCError& error) {
        ASSERT_FALSE(error.ErrorList.empty());
        EXPECT_EQ(error.ErrorList[0].SqlState, "57014") << error.GetMessage();
    }
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(rows.GetState(), Ord(rsEditing));
    rows.CancelChanges();
    // A row that nobody holds is still written.
    rows.MoveToNext();
    rows.SetFieldValue("name", "mine");
    rows.Applychanges();
    odbc::EndTransaction(theirs, SQL_ROLLBACK);
    EXPECT_EQ(Read("SELECT name FROM locked ORDER BY id"), (std::vector<odbc::Values>{{"n1"}, {"mine"}}));
}

}  // namespace
}  // namespace qx::test
