#include "tests/platform/jet/fixture.h"
#include "tests/support/database_server.h"

namespace qx::dao {
namespace {

class OdbcWorkspaces : public ::testing::TestWithParam<test::Dbms> {
protected:
    OdbcWorkspaces() {
        db->Execute("DROP TABLE IF EXISTS people");
        db->Execute(Format("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(10), born %s)",
                           server.Pick("TIMESTAMP", "TIMESTAMP", "DATETIME")));
        db->Execute(
            "INSERT INTO people VALUES (1, 'Ann', #01/02/1990 03:04:05#), (2, 'Al #1/2#', NULL), (3, 'Bob', NULL);");
    }

    Ref<Database> Open(const std::string& connect) {
        return engine->CreateWorkspace("odbc", "Admin", "", dbUseODBC)->OpenDatabase("", 1, false, connect);
    }
    std::string Stored() { return Rows(Open(db->GetConnect()), "SELECT id, name FROM people ORDER BY id"); }

    test::DatabaseServer& server = test::DatabaseServer::Shared(GetParam());
    Ref<DBEngine> engine = NewEngine();
    Ref<Database> db = Open("ODBC;" + server.ConnectionString());
};

INSTANTIATE_TEST_SUITE_P(Drivers, OdbcWorkspaces, ::testing::ValuesIn(test::kAllDbms),
                         ::testing::PrintToStringParamName());

TEST_P(OdbcWorkspaces, BrowseAndEditInNestedTransactions) {
    EXPECT_EQ(db->GetRecordsAffected(), 3);
    EXPECT_EQ(Rows(db, "SELECT * FROM people WHERE name LIKE 'A%' AND born = #1/2/1990 03:04:05#;"),
              "1,Ann,1990-01-02 03:04:05");
    const auto rows =
        db->OpenRecordset("SELECT id, name FROM people ORDER BY id;", dbOpenDynamic, dbRunAsync, dbPessimistic);
    db->BeginTrans();
    Change(rows, "name", "Änne");
    db->BeginTrans();
    rows->MoveNext();
    rows->Delete();
    db->Rollback();
    rows->AddNew();
    rows->SetCollect("id", 3);
    EXPECT_FAILS(rows->Update(), "");
    EXPECT_EQ(engine->GetErrors()->GetItem(0)->GetSource(), "ODBC");
    rows->SetCollect("id", 4);
    rows->Update();
    db->CommitTrans();
    rows->SetBookmark(rows->GetLastModified());
    EXPECT_EQ(rows->GetPercentPosition(), 75);
    rows->MoveFirst();
    EXPECT_EQ(Rest(rows), "1,Änne|2,Al #1/2#|3,Bob|4,null");
    EXPECT_EQ(Stored(), "1,Änne|2,Al #1/2#|3,Bob|4,null");

    const auto query = db->CreateQueryDef("", "SELECT id FROM people WHERE name = ?");
    query->GetParameters()->GetItem(0)->SetValue("Bob");
    EXPECT_EQ(Rest(query->OpenRecordset()), "3");
    EXPECT_FALSE(db->OpenRecordset("SELECT name FROM people")->GetUpdatable());
    EXPECT_EQ(db->OpenRecordset("people")->GetRecordCount(), 4);
    EXPECT_FAILS(rows->FindFirst("id = 1"), "not supported");
    EXPECT_FAILS(db->GetTableDefs(), "not supported");
}

TEST_P(OdbcWorkspaces, ABatchWaitsAndReportsCollisions) {
    const auto rows = db->OpenRecordset("SELECT id, name FROM people ORDER BY id", dbOpenDynaset, 0, dbOptimisticBatch);
    rows->SetUpdateOptions(dbCriteriaModValues | dbCriteriaUpdate);
    Change(rows, "name", "mine");
    EXPECT_EQ(rows->GetRecordStatus(), dbRecordModified);
    rows->MoveNext();
    rows->Delete();
    rows->AddNew();
    rows->SetCollect("id", 4);
    rows->Update();
    db->Execute("UPDATE people SET name = 'theirs' WHERE id = 1");
    EXPECT_EQ(Stored(), "1,theirs|2,Al #1/2#|3,Bob");

    EXPECT_FAILS(rows->Update(dbUpdateBatch), "1 records were not written");
    EXPECT_EQ(Stored(), "1,theirs|3,Bob|4,null");
    rows->SetBookmark(rows->GetBatchCollisions().Items().at(0));
    rows->Update(dbUpdateCurrentRecord, true);
    EXPECT_EQ(Stored(), "1,mine|3,Bob|4,null");

    rows->Delete();
    rows->CancelUpdate(dbUpdateBatch);
    EXPECT_EQ(Rest(rows), Stored());
}

TEST_P(OdbcWorkspaces, ALostServerIsAnErrorThatCanBeLeftBehind) {
    if (GetParam() == test::Dbms::Sqlite) return;
    db->BeginTrans();
    db->Execute("DELETE FROM people");
    server.Stop();
    EXPECT_FAILS(db->CommitTrans(), "");
    db->Close();
    server.Start();
    EXPECT_EQ(Open(server.ConnectionString())->OpenRecordset("people")->GetRecordCount(), 3);
}

TEST(OdbcDataSources, ARegisteredOneOpensByName) {
    const test::TempFolder folder;
    const auto engine = NewEngine();
    engine->RegisterDatabase("Shop", "SQLite3", true, "Database=" + folder / "shop.db" + "\rTimeout=100");
    engine->SetDefaultType(dbUseODBC);
    const auto connection = engine->OpenConnection("Shop");
    EXPECT_EQ(connection->GetName(), "Shop");
    EXPECT_THAT(connection->GetConnect(),
                ::testing::AllOf(::testing::StartsWith("ODBC;"), ::testing::HasSubstr("shop.db")));
    EXPECT_EQ(Names(engine->GetWorkspaces()->GetItem(0)->GetConnections()), "Shop");
    EXPECT_FAILS(engine->OpenDatabase("None"), "IM002");
    EXPECT_FAILS(engine->GetWorkspaces()->GetItem(0)->GetUsers(), "not supported");
}

}  // namespace
}  // namespace qx::dao
