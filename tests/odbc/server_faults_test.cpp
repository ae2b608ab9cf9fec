#include <gmock/gmock.h>

#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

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

}  // namespace
}  // namespace qx::test
