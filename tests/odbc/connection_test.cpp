/*
 * Runs connection behaviour against real databases: what a close does to open work, what a failed
 * call reports, what is refused while open, how secrets are stored in form text, and how data
 * sources are listed. The Connections tests share the fixture's server, environment and
 * connection, and look at the outcome through its Read and MakeTable helpers. DyingServers starts
 * its own servers inside each test, because stopping a server or taking its port must not disturb
 * the others.
 */
#include <gmock/gmock.h>

#include "foundation/operations.h"
#include "platform/rtl/forms/form_file.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

using Connections = OdbcTest;

INSTANTIATE_TEST_SUITE_P(Drivers, Connections, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

TEST_P(Connections, RollBackWhatWasNotCommittedWhenTheyClose) {
    // Three rows are made, so "id < 3" hits the rows 1 and 2 and must report 2, while "id > 99"
    // hits none and must set the count back to 0.
    MakeTable("held", 3);
    // Without caAutoCommitTransactions the updates stay in an open transaction, which is what the
    // close has to roll back.
    connection->SetAttributes({});
    connection->Open();
    int affected = 0;
    connection->ExecuteSQL("UPDATE held SET name = 'x' WHERE id < 3", &affected);
    EXPECT_EQ(affected, 2);
    connection->ExecuteSQL("UPDATE held SET name = 'y' WHERE id > 99", &affected);
    EXPECT_EQ(affected, 0);
    connection->ExecuteSQL("");
    connection->Close();
    EXPECT_EQ(Read("SELECT name FROM held ORDER BY id")[0][0], Variant("n1"));
    EXPECT_EQ(connection->GetTransactionLevel(), -1);  // The rollback on closing counts too.

    connection->SetAttributes({caAutoCommitTransactions});
    connection->Open();
    connection->BeginTransaction();
    connection->BeginTransaction();
    // The expected 1 equals the -1 seen after the first close plus these two begins.
    EXPECT_EQ(connection->GetTransactionLevel(), 1);
    // No commit follows. With caAutoCommitTransactions set, the new name must still be there after
    // the close, unlike in the first half.
    connection->ExecuteSQL("UPDATE held SET name = 'z' WHERE id = 1");
    connection->Close();
    EXPECT_EQ(Read("SELECT name FROM held ORDER BY id")[0][0], Variant("z"));
}

TEST_P(Connections, ReportFailedCallsWithTheirDiagnostics) {
    try {
        Open("SELECT * FROM no_such_table");
        // FAIL() returns from the test instead of throwing, so the handler below cannot catch it.
        FAIL() << "nothing was thrown";
    } catch (const EODBCError& error) {
        // Only the prefix is compared, since the rest of the message depends on the driver.
        EXPECT_TRUE(std::string_view(error.GetMessage()).starts_with("Return Code: Error (-1)\r\n"))
            << error.GetMessage();
        EXPECT_EQ(error.GetRoutineName(), "APIExecuteSQL");
        // This has to be an ASSERT: it ends the test before ErrorList[0] is read below.
        ASSERT_FALSE(error.ErrorList.empty());
        std::vector<TStringArray> rows;
        // EnumRows needs a non-const error, but the handler holds a const reference. The first row
        // sums up the failed call and each later row stands for one entry of ErrorList, hence the
        // size plus one.
        const_cast<EODBCError&>(error).EnumRows([&](const TStringArray& row, int, void*) { rows.push_back(row); });
        EXPECT_EQ(rows[0], (TStringArray{"-1", "SQL Call", "0", "Error", "", ""}));
        EXPECT_EQ(rows.size(), error.ErrorList.size() + 1);
        EXPECT_EQ(rows[1][0], error.ErrorList[0].SqlState);
    }
    // A failed statement must leave the connection open for further use.
    EXPECT_TRUE(connection->GetActive());

    // An error raised without a driver's diagnostics gets one line of its own: state HY000, the
    // component's class put before the routine name, native code 0 and the text. The trailing dot
    // of "Some.Routine." is dropped.
    const EODBCError own("Gone", connection.get(), "Some.Routine.");
    EXPECT_EQ(own.GetMessage(), "Return Code: Error (-1)\r\nHY000, TQXOdbcConnection.Some.Routine, 0, Gone");
}

TEST_P(Connections, RefuseChangesWhileOpen) {
    connection->Open();
    EXPECT_THROW(connection->SetConnectionString("DSN=other"), EQXException);
    // The refused setter must leave the old value in place, not just throw.
    EXPECT_EQ(connection->GetConnectionString(), server.ConnectionString());
    EXPECT_TRUE(connection->ConnetionAlive());
    EXPECT_NE(connection->GetTransactionSupport(), txnNone);
    EXPECT_EQ(connection->AskBoolean(Ord(bvCanModify)), Ord(barTrue));

    // release() gives up the Owned handle, so the statement outlives this line and belongs to
    // owner from then on.
    auto& statement = *New<TQXOdbcStatement>(owner.get()).release();
    statement.SetODBCConnection(connection.get());
    statement.GetSQL().GetSQLText().SetText("SELECT 1");
    EXPECT_THROW(statement.Open(), EQXException);
    EXPECT_FALSE(statement.GetActive());

    // Without an environment, a connection and a recordset on it say which property is missing.
    const Owned<TQXOdbcConnection> unconnected = New<TQXOdbcConnection>(nullptr);
    constexpr char kMissing[] = "The ODBCEnvironment Property must be set before the Component can be activated";
    EXPECT_THAT(ThrownMessage([&] { unconnected->Open(); }), ::testing::HasSubstr(kMissing));
    // Declared after the connection it uses, the recordset is destroyed first. Its own Open must
    // report the environment missing on the connection.
    const Owned<TQXOdbcRecordset> rows = New<TQXOdbcRecordset>(nullptr);
    rows->SetODBCConnection(unconnected.get());
    rows->GetSQL().GetSQLText().SetText("SELECT 1");
    EXPECT_THAT(ThrownMessage([&] { rows->Open(); }), ::testing::HasSubstr(kMissing));
}

// The password occurs twice, as a property and inside the connection string. Neither may show up
// literally in the form text, and reading that text into a fresh connection must restore both.
TEST_P(Connections, KeepPasswordsOutOfFormFilesInTheClear) {
    environment->SetName("Environment1");
    connection->SetPassword("s3cret");
    connection->SetConnectionString(server.ConnectionString() + ";PWD=s3cret");
    connection->SetName("Connection1");
    const std::string form = WriteForm(*connection);
    EXPECT_EQ(form.find("s3cret"), std::string::npos) << form;
    const Owned<TQXOdbcConnection> read = New<TQXOdbcConnection>(nullptr);
    ReadForm(form, *read);
    EXPECT_EQ(read->GetPassword(), "s3cret");
    EXPECT_EQ(read->GetConnectionString(), server.ConnectionString() + ";PWD=s3cret");
    // What was stored in the clear before still reads.
    EXPECT_EQ(QXOdbcDecipherSecret("plain"), "plain");
}

TEST_P(Connections, EnumerateDataSources) {
    // Registers a user data source, so the listing has one known entry. The format turns its name
    // into "DSN=qx_listed".
    odbc::WriteDataSource("qx_listed", "SQLite3", {{"Database", "/tmp/none.db"}});
    std::vector<std::string> names;
    ODBCEnumUserDSN(
        environment.get(), [&](const std::string& text) { names.push_back(text); }, "DSN=%s");
    EXPECT_THAT(names, ::testing::Contains("DSN=qx_listed"));
    // The environment was not active before the call, so the listing must leave it inactive again.
    EXPECT_FALSE(environment->GetActive());
    // This format has no %s to put a name in, and the call must throw.
    EXPECT_THROW(ODBCEnumDSN(
                     environment.get(), dsnUser, [](const std::string&) {}, "none"),
                 EQXException);
    // Closed again also when the caller's routine gives up.
    EXPECT_THROW(ODBCEnumUserDSN(
                     environment.get(), [](const std::string&) { throw Exception("stop"); }, "%s: %s"),
                 Exception);
    EXPECT_FALSE(environment->GetActive());
    ODBCEnumDSN(
        environment.get(), dsnUser, [](const std::string&) { FAIL(); }, "");
}

/// Servers of their own, which the test stops.
class DyingServers : public ::testing::TestWithParam<Dbms> {};

INSTANTIATE_TEST_SUITE_P(Drivers, DyingServers, ::testing::Values(Dbms::PostgreSql, Dbms::MariaDb),
                         ::testing::PrintToStringParamName());

TEST_P(DyingServers, LeaveAConnectionThatClosesAndOpensAgain) {
    DatabaseServer server(GetParam());
    const Owned<TQXOdbcEnvironment> environment = New<TQXOdbcEnvironment>(nullptr);
    const Owned<TQXOdbcConnection> connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString(server.ConnectionString());
    connection->SetAttributes({});
    connection->ExecuteSQL("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    // Commits the table, since otherwise it would not survive the server's stop.
    connection->CommitTransaction();
    server.Stop();
    EXPECT_THROW(connection->ExecuteSQL("INSERT INTO t VALUES (1)"), EODBCError);
    TryIgnore([&] { connection->Close(); });  // Some drivers report the lost connection, some do not.
    // Must hold whether or not Close threw, because the Open below has to make a new connection to
    // the restarted server.
    EXPECT_FALSE(connection->GetActive());
    server.Start();
    connection->Open();
    // The same key as in the failed insert: it is accepted only if that insert left no row behind.
    connection->ExecuteSQL("INSERT INTO t VALUES (1)");
    connection->CommitTransaction();
    connection->Close();
}

/// Each reaches its own server, also when another program's server holds the port it first chose.
TEST_P(DyingServers, ComeUpOnAnotherPortWhenTheirsIsTaken) {
    DatabaseServer first(GetParam());
    // The second server is asked to take the port that the first is already using, so it has to
    // move to another.
    DatabaseServer second(GetParam(), first.Port());
    EXPECT_NE(second.Port(), first.Port());
    const Owned<TQXOdbcEnvironment> environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connect = [&](const DatabaseServer& server) {
        Owned<TQXOdbcConnection> connection = New<TQXOdbcConnection>(nullptr);
        connection->SetODBCEnvironment(environment.get());
        connection->SetConnectionString(server.ConnectionString());
        return connection;
    };
    // Each connect() call yields a new connection that ends with its statement. The insert fails
    // on the second server because the table exists on the first alone. The last line shows that
    // the table was really stored there, so that failure comes from reaching a different server.
    connect(first)->ExecuteSQL("CREATE TABLE only_first (id INTEGER)");
    EXPECT_THROW(connect(second)->ExecuteSQL("INSERT INTO only_first VALUES (1)"), EODBCError);
    connect(first)->ExecuteSQL("INSERT INTO only_first VALUES (1)");
}

}  // namespace
}  // namespace qx::test
