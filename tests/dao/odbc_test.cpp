/*
 * Runs a DAO workspace of the ODBC type against real databases, once for each driver, and checks
 * browsing, posting, parameters, copying and batch options. The fixture builds its table through
 * the components under test and leaves the dataset closed, so that a test can set the SQL and the
 * locking before opening it. Operations that exist only for Jet are expected to fail with an error
 * that names them.
 */
#include <gmock/gmock.h>

#include "dao/dao_dataset.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/text.h"
#include "tests/comdataset/test_datasets.h"
#include "tests/support/database_server.h"

namespace qx::test {
namespace {

using ::testing::HasSubstr;

/// A table on a real driver, reached through an ODBC workspace component.
class OdbcWorkspace : public ::testing::TestWithParam<Dbms> {
protected:
    OdbcWorkspace() {
        CloseAllDAOComponents(dlDAO35);
        workspace->SetName("Odbc");
        workspace->SetWorkspaceType(wtUseODBC);
        database->SetDAOWorkspace(workspace.get());
        database->SetODBCConnectParams("ODBC;" + server.ConnectionString());
        // The workspace is not opened separately: opening the database brings it up, so its type
        // and the connect string have to be set before this.
        database->Open();
        // The server is shared between the tests and may still hold the table of an earlier one.
        database->Execute("DROP TABLE IF EXISTS people", 0);
        database->Execute("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(10))", 0);
        database->Execute("INSERT INTO people VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Al')", 0);
        rows->SetDAODatabase(database.get());
        rows->SetRecordSetType(rtDynamic);
        rows->SetLockStrategy(lkOptimistic);
    }
    ~OdbcWorkspace() override { CloseAllDAOComponents(dlDAO35); }

    // Walks through the whole result and leaves the dataset at its end, so a caller that wants to
    // edit has to move back to a record first.
    std::string Names() {
        std::vector<std::string> names;
        for (rows->First(); !rows->GetEOF(); rows->Next()) names.push_back(rows->FieldByName("name").GetAsString());
        return Join(names, ",");
    }

    DatabaseServer& server = DatabaseServer::Shared(GetParam());
    Owned<TQXDaoWorkspace> workspace = New<TQXDaoWorkspace>(nullptr);
    Owned<TQXDaoDataBase> database = New<TQXDaoDataBase>(nullptr);
    Owned<TQXDaoDataset> rows = New<TQXDaoDataset>(nullptr);
};

INSTANTIATE_TEST_SUITE_P(Drivers, OdbcWorkspace, ::testing::Values(Dbms::Sqlite, Dbms::PostgreSql),
                         ::testing::PrintToStringParamName());

TEST_P(OdbcWorkspace, ADynamicDatasetBrowsesAndPosts) {
    EXPECT_THAT(database->GetODBCConnectParams(), HasSubstr("ODBC;"));
    rows->SetSQLText("SELECT id, name FROM people WHERE name LIKE 'A%' ORDER BY id");
    EXPECT_THAT(rows->GetSQLText(), HasSubstr("LIKE 'A%'"));
    rows->Open();
    EXPECT_EQ(Names(), "Ann,Al");
    // Each of the four characters is put in brackets so that it matches itself. The star that
    // loPartialKey adds stays outside them and works as the wildcard.
    EXPECT_EQ(rows->BuildLocateSQLCriteria("name", "%_*?", {loPartialKey}), "([name] LIKE '[%][_][*][?]*')");
    rows->First();
    rows->Edit();
    rows->FieldByName("name").SetAsString("Anne");
    rows->Post();
    EXPECT_EQ(rows->FieldByName("name").GetAsString(), "Anne");
    rows->Close();
    rows->Open();
    EXPECT_EQ(Names(), "Anne,Al");

    EXPECT_EQ(DBError([&] { workspace->Users(); }),
              "CheckWorkspaceType: The Users Property can only be used for Workspaces of Type: wtUseJet");
    EXPECT_THAT(DBError([&] { rows->ValidationText(); }), HasSubstr("ValidationText Property"));
    EXPECT_EQ(DBError([&] { database->TableDefs(); }),
              "CheckWorkspaceType: The TableDefs Property can only be used for Databases in a Workspace of Type: "
              "wtUseJet");
    // A check made inside the guard carries the operation's own name.
    EXPECT_EQ(DBError([&] { database->NewPassword("", "x"); }),
              "NewPassword: The NewPassword Method can only be used for Databases in a Workspace of Type: wtUseJet");
}

TEST_P(OdbcWorkspace, ADateParameterReachesTheDriverAsALiteral) {
    database->Execute("DROP TABLE IF EXISTS visits", 0);
    database->Execute("CREATE TABLE visits (id INTEGER PRIMARY KEY, name VARCHAR(10), came TIMESTAMP)", 0);
    // The literals put the month first: 05/06/2001 is the sixth of May, as the comparison below
    // expects.
    database->Execute("INSERT INTO visits VALUES (1, 'Ann', #01/02/1990 03:04:05#), (2, 'Al', #05/06/2001 07:08:09#)",
                      0);
    rows->SetSQLText("SELECT id, name, came FROM visits WHERE name LIKE 'A%' AND came > :since ORDER BY id");
    rows->GetParams().ParamByName("since").SetValue(TDateTime(EncodeDate(1995, 1, 1) + EncodeTime(12, 30, 0, 0)));
    rows->Open();
    // Ann fits the name pattern, but her visit of 1990 lies before the parameter's date in 1995,
    // which leaves only Al's of 2001.
    EXPECT_EQ(rows->GetRecordCount(), 1);
    EXPECT_EQ(rows->FieldByName("name").GetAsString(), "Al");
    EXPECT_EQ(rows->FieldByName("came").GetAsDateTime(), TDateTime(EncodeDate(2001, 5, 6) + EncodeTime(7, 8, 9, 0)));
    rows->Edit();
    rows->FieldByName("name").SetAsString("Alf");
    rows->Post();
    rows->Close();
    rows->Open();
    EXPECT_EQ(rows->FieldByName("name").GetAsString(), "Alf");
}

TEST_P(OdbcWorkspace, ACopyOfAnOdbcDatasetTakesItsDatabaseFirst) {
    rows->SetSQLText("SELECT id, name FROM people ORDER BY id");
    rows->SetLockStrategy(lkOptimisticBatch);
    const auto copy = New<TQXDaoDataset>(nullptr);
    copy->Assign(rows.get());
    EXPECT_EQ(copy->GetDAODatabase(), database.get());
    EXPECT_EQ(copy->GetRecordSetType(), rtDynamic);
    EXPECT_EQ(copy->GetLockStrategy(), lkOptimisticBatch);
    // The copy now belongs to a database in an ODBC workspace, where a table type is refused.
    EXPECT_THAT(DBError([&] { copy->SetRecordSetType(rtTable); }), HasSubstr("Rrecordset Type 'rtTable'"));
}

TEST_P(OdbcWorkspace, TheClientBatchCursorTakesUpdateCriteria) {
    // The fixture has opened both already, so they are closed before the cursor type changes.
    // Opening the dataset brings them up again with the new cursor.
    database->Close();
    workspace->Close();
    workspace->SetODBCCursorType(ctUseClientBatchCursor);
    rows->SetSQLText("SELECT id, name FROM people ORDER BY id");
    rows->SetLockStrategy(lkOptimisticBatch);
    rows->Open();
    // The options form two groups, each needing exactly one member. This set has two ways of
    // finding the row, key and all columns; the next one has two ways of writing it.
    EXPECT_THAT(DBError([&] {
                    rows->SetODBCUpdateOptions({ouCriteriaKey, ouCriteriaAllCols, ouCriteriaUpdate});
                }),
                HasSubstr("Exact One of the Options ouCriteriaKey"));
    EXPECT_THAT(DBError([&] {
                    rows->SetODBCUpdateOptions({ouCriteriaKey, ouCriteriaDeleteInsert, ouCriteriaUpdate});
                }),
                HasSubstr("Exact One of the Options ouCriteriaDeleteInsert"));
    rows->SetODBCUpdateOptions({ouCriteriaTimestamp, ouCriteriaDeleteInsert});
    // In DAO's UpdateOptions bits the timestamp criterion is 8 and delete-insert is 16, which
    // makes 24.
    EXPECT_EQ(rows->GetUpdateOptions(), 24);
}

}  // namespace
}  // namespace qx::test
