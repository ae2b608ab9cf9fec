#include <gmock/gmock.h>

#include <filesystem>

#include "dao/dao_dataset.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

using ::testing::HasSubstr;

/// A database file of the engine's with the table T, opened by a database component in a workspace component.
struct OnAFile : ::testing::Test {
    OnAFile() {
        CloseAllDAOComponents(dlDAO35);
        engine->Open();
        engine->CreateDatabase(path, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
        workspace->SetName("Work");
        database->SetDAOWorkspace(workspace.get());
        database->SetDatabaseFile(path);
        database->Open();
        database->Execute(
            "CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(20), City TEXT(20), Amount CURRENCY, Born DATETIME, "
            "Tag GUID, Note MEMO, Data LONGBINARY)",
            0);
        database->Execute("CREATE UNIQUE INDEX ByName ON T (Name)", 0);
        rows->SetName("Rows");
        rows->SetDAODatabase(database.get());
        rows->SetTableName("T");
    }
    ~OnAFile() override { CloseAllDAOComponents(dlDAO35); }

    void Add(int count) {
        for (int i = 1; i <= count; ++i) database->Execute(Format("INSERT INTO T (Name) VALUES ('Name %d')", i), 0);
    }
    std::string Names() {
        std::vector<std::string> names;
        for (rows->First(); !rows->GetEOF(); rows->Next()) names.push_back(rows->FieldByName("Name").GetAsString());
        return Join(names, ",");
    }

    TempFolder folder;
    std::string path = folder / "test.mdb";
    Owned<TQXDaoEngine> engine = New<TQXDaoEngine>(nullptr);
    Owned<TQXDaoWorkspace> workspace = New<TQXDaoWorkspace>(nullptr);
    Owned<TQXDaoDataBase> database = New<TQXDaoDataBase>(nullptr);
    Owned<TQXDaoDataset> rows = New<TQXDaoDataset>(nullptr);
};

TEST_F(OnAFile, PostedRowsOfEveryKindReadBackFromTheFile) {
    const std::string blob(200 * 1024, 'b');
    rows->Open();
    for (int i = 1; i <= 10; ++i) {
        rows->Append();
        rows->FieldByName("Name").SetAsString(Format("Name %d", i));
        rows->FieldByName("Amount").SetValue(Currency::FromDouble(i + 0.25));
        rows->FieldByName("Born").SetValue(EncodeDate(2000, 1, i));
        rows->FieldByName("Tag").SetAsString(Format("{00000000-0000-0000-0000-0000000000%.2d}", i));
        rows->FieldByName("Note").SetAsString(std::string(i, 'n'));
        rows->FieldByName("Data").SetAsString(blob);
        rows->Post();
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), Format("Name %d", i));
    }
    rows->Close();

    rows->Open();
    EXPECT_EQ(rows->FieldByName("Id").GetDataType(), ftAutoInc);
    EXPECT_EQ(rows->FieldByName("Tag").GetDataType(), ftString);
    EXPECT_EQ(rows->FieldByName("Tag").GetSize(), 50);
    EXPECT_EQ(rows->GetRecordCount(), 10);
    for (int i = 1; i <= 10; ++i) {
        rows->SetRecNo(i);
        EXPECT_EQ(rows->GetRecNo(), i);
        EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), i);
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), Format("Name %d", i));
        EXPECT_EQ(rows->FieldByName("Amount").GetAsFloat(), i + 0.25);
        EXPECT_EQ(rows->FieldByName("Born").GetAsDateTime(), EncodeDate(2000, 1, i));
        EXPECT_THAT(rows->FieldByName("Tag").GetAsString(), HasSubstr(Format("0000000000%.2d}", i)));
        EXPECT_EQ(rows->FieldByName("Note").GetAsString(), std::string(i, 'n'));
        EXPECT_EQ(rows->FieldByName("Data").GetAsString().size(), blob.size());
    }
}

TEST_F(OnAFile, AFailedPostKeepsTheEditAndTheCorrectedOneStoresTheBlobOnce) {
    Add(1);
    rows->Open();
    rows->Append();
    rows->FieldByName("Name").SetAsString("Name 1");
    rows->FieldByName("Data").SetAsString("abc");
    EXPECT_THAT(DBError([&] { rows->Post(); }), HasSubstr("Update: "));
    EXPECT_EQ(rows->GetState(), dsInsert);
    rows->FieldByName("Name").SetAsString("Name 2");
    rows->Post();
    EXPECT_EQ(rows->FieldByName("Data").GetAsString(), "abc");
    rows->Close();
    EXPECT_EQ(
        database->OpenRecordset("SELECT Data FROM T WHERE Name = 'Name 2'", {}, {}, {})->GetCollect("Data").AsString(),
        "abc");
}

TEST_F(OnAFile, EditsDeletesAndCancelsReachOnlyTheirRows) {
    Add(5);
    rows->Open();
    rows->Locate("Name", "Name 3");
    rows->Edit();
    rows->FieldByName("City").SetAsString("Here");
    rows->Post();
    rows->Locate("Name", "Name 4");
    rows->Delete();
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 5");
    rows->Edit();
    rows->FieldByName("City").SetAsString("Gone");
    rows->Cancel();
    rows->Close();
    rows->SetIndex("");
    rows->Open();
    EXPECT_EQ(Names(), "Name 1,Name 2,Name 3,Name 5");
    rows->Locate("Name", "Name 3");
    EXPECT_EQ(rows->FieldByName("City").GetAsString(), "Here");
    rows->Locate("Name", "Name 5");
    EXPECT_TRUE(rows->FieldByName("City").GetIsNull());
}

TEST_F(OnAFile, LocateOnATableSwitchesToAMatchingIndex) {
    Add(3);
    rows->Open();
    EXPECT_TRUE(rows->Locate("Name", "Name 2"));
    EXPECT_EQ(rows->GetIndex(), "ByName");
    EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), 2);
    EXPECT_FALSE(rows->Locate("Name", "Nobody"));
    EXPECT_EQ(DBError([&] {
                  rows->Locate("City,Zip", Variant::Array({"a", "b"}));
              }),
              "LocateRecord: No Index found that matches the Field(s): 'City,Zip'.");
}

TEST_F(OnAFile, QueriesLocateByCriteriaAndFollowTheirMaster) {
    Add(3);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T WHERE Name LIKE 'Name%' ORDER BY Id");
    EXPECT_EQ(Trim(rows->GetSQLText()), "SELECT * FROM T WHERE Name LIKE 'Name*' ORDER BY Id;");
    rows->Open();
    EXPECT_EQ(rows->GetRecordCount(), 3);
    EXPECT_TRUE(rows->Locate("Name", "Name 2", {loPartialKey}));
    EXPECT_EQ(rows->GetRecNo(), 2);
    EXPECT_FALSE(rows->GetCanModify() == false);

    const auto master = New<TDataSource>(nullptr);
    master->SetDataSet(rows.get());
    const auto detail = New<TQXDaoDataset>(nullptr);
    detail->SetDAODatabase(database.get());
    detail->SetRecordSetType(rtQuery);
    detail->SetDetailUpdateDelay(0);
    detail->SetSQLText("SELECT Name FROM T WHERE Id = :Id");
    detail->SetMasterSource(master.get());
    detail->Open();
    EXPECT_EQ(detail->FieldByName("Name").GetAsString(), "Name 2");
    rows->Next();
    EXPECT_EQ(detail->FieldByName("Name").GetAsString(), "Name 3");
}

TEST_F(OnAFile, ASnapshotRefreshedAfterDeletionsStandsOnTheLastRecordLeft) {
    Add(6);
    rows->SetRecordSetType(rtSnapshot);
    rows->SetSQLText("SELECT * FROM T ORDER BY Id");
    rows->Open();
    EXPECT_FALSE(rows->GetCanModify());
    rows->SetRecNo(5);
    database->Execute("DELETE FROM T WHERE Id > 3", 0);
    rows->Refresh();
    EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), 3);
}

TEST_F(OnAFile, AOneRecordTableTakesAnyRecordNumber) {
    Add(1);
    rows->Open();
    rows->SetRecNo(1);
    rows->SetRecNo(7);
    EXPECT_EQ(rows->GetRecNo(), 1);
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 1");
}

TEST_F(OnAFile, ARepeatedColumnReadsItsOwnValue) {
    Add(2);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT Name AS Total, Id AS Total FROM T ORDER BY Id");
    rows->Open();
    rows->Last();
    EXPECT_EQ(rows->FieldByName("Total").GetAsString(), "Name 2");
    EXPECT_EQ(rows->FieldByName("Total_1").GetAsInteger(), 2);
}

TEST_F(OnAFile, ARefusedBookmarkIsReportedAndNeverChangesAnotherRow) {
    Add(3);
    rows->Open();
    Log told;
    rows->OnInvalidBookmark = [&](TQXDaoBaseDataset&, const std::string& bookmark, const Exception&) {
        told.push_back(std::to_string(bookmark.size()));
    };
    rows->Next();
    const TBookmark second = rows->GetBookmark();
    // The engine's cursor goes on to the third row, while the dataset stays on the second.
    EXPECT_EQ(rows->Lookup("Name", "Name 3", "Id").AsInteger(), 3);
    database->Execute("DELETE FROM T WHERE Id = 2", 0);
    EXPECT_FALSE(rows->BookmarkValid(second));
    EXPECT_EQ(told, Log{"4"});
    EXPECT_THAT(DBError([&] { rows->Delete(); }), HasSubstr("InternalDelete: "));
    rows->Edit();
    rows->FieldByName("City").SetAsString("Wrong");
    EXPECT_THAT(DBError([&] { rows->Post(); }), HasSubstr("COMEdit: "));
    rows->Cancel();
    rows->Close();
    rows->Open();
    EXPECT_EQ(Names(), "Name 1,Name 3");
    for (rows->First(); !rows->GetEOF(); rows->Next()) EXPECT_TRUE(rows->FieldByName("City").GetIsNull());
}

TEST_F(OnAFile, StoredProceduresTakeTheirParametersAndTellWhatTheyChanged) {
    Add(3);
    database->Open();
    database->CreateQueryDef("ById", "SELECT * FROM T");
    database->CreateQueryDef("Rename", "PARAMETERS pId Long; UPDATE T SET City = 'x' WHERE Id >= pId");
    rows->SetRecordSetType(rtStoredProcedure);
    rows->SetTableName("ById");
    rows->SetSQLText("PARAMETERS pId Long SELECT * FROM T WHERE Id = pId");
    EXPECT_EQ(database->FindQueryDef("ById")->GetSQL(), "PARAMETERS pId Long; SELECT * FROM T WHERE Id = pId;");
    ASSERT_EQ(rows->GetParams().GetCount(), 1);
    EXPECT_EQ(rows->GetParams()[0].Name, "pId");
    EXPECT_EQ(rows->GetParams()[0].ParamType, ptInput);
    rows->GetParams()[0].SetValue(3);
    rows->Open();
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 3");
    rows->Close();

    rows->SetTableName("Rename");
    rows->GetParams()[0].SetValue(2);
    rows->Execute(0);
    EXPECT_EQ(rows->RecordsAffected(), 2);
}

TEST_F(OnAFile, TransactionsNestAndEndWithTheWorkspace) {
    Add(1);
    database->Open();
    database->BeginTrans();
    database->BeginTrans();
    database->Execute("DELETE FROM T", 0);
    database->CommitTrans(0);
    EXPECT_TRUE(database->InTransaction());
    database->Rollback();
    EXPECT_FALSE(database->InTransaction());
    EXPECT_THAT(DBError([&] { database->Rollback(); }), HasSubstr("Rollback: "));
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(database->ExecuteSQL("UPDATE T SET City = 'a'"), 1);

    workspace->BeginTrans();
    database->BeginTrans();
    rows->SetDAODatabase(database.get());
    workspace->Close();
    EXPECT_FALSE(workspace->InTransaction());
    EXPECT_FALSE(database->InTransaction());
    EXPECT_FALSE(rows->InTransaction());
}

TEST_F(OnAFile, DatabasePasswordsAndMissingFiles) {
    database->Close();
    database->SetJetConnectParams(";x=1; ; ");
    EXPECT_EQ(database->GetJetConnectParams(), ";x=1");
    database->SetJetDBPassword("abc=");
    EXPECT_EQ(database->GetJetConnectParams(), ";x=1;pwd=abc=");
    EXPECT_EQ(database->GetJetDBPassword(), "abc=");
    database->SetJetConnectParams("");
    database->SetJetDBPassword("p");
    EXPECT_EQ(database->GetJetConnectParams(), ";pwd=p");
    database->SetJetDBPassword("");
    EXPECT_EQ(database->GetJetConnectParams(), "");

    const std::string locked = folder / "locked.mdb";
    engine->CreateDatabase(locked, slSortGeneral, cpCodePageWesternEurope, "s", cyUndefined, dvVersionUndefined);
    database->SetDatabaseFile(locked);
    EXPECT_THAT(DBError([&] { database->Open(); }), HasSubstr("CreateComObj: "));
    database->SetJetDBPassword("s");
    EXPECT_EQ(database->GetJetConnectParams(), ";pwd=s");
    database->Open();
    EXPECT_TRUE(database->GetActive());
    database->Close();

    database->SetDatabaseFile(folder / "none.mdb");
    EXPECT_EQ(DBError([&] { database->Open(); }), "CreateComObj: Unable to connect to the Database. Database File '" +
                                                      folder / "none.mdb" +
                                                      "' does not exist or is presently not avaiable to the System.");
}

/// Each test starts without an engine, and leaves none behind.
struct DaoComponents : ::testing::Test {
    DaoComponents() { CloseAllDAOComponents(dlDAO35); }
    ~DaoComponents() override { CloseAllDAOComponents(dlDAO35); }
};

TEST_F(DaoComponents, DefaultsAndTheLocaleOfNewFiles) {
    TempFolder folder;
    const auto engine = New<TQXDaoEngine>(nullptr);
    engine->SetDefaultUser("Ann");
    engine->SetDefaultWorkspaceType(wtUseODBC);
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    EXPECT_EQ(workspace->GetUserName(), "Ann");
    EXPECT_EQ(workspace->GetWorkspaceType(), wtUseODBC);
    EXPECT_EQ(workspace->GetODBCLoginTimeout(), 20);
    EXPECT_THAT(DBError([&] { workspace->SetIsolateODBCTrans(true); }),
                HasSubstr("The IsolateODBCTrans Property can only be used for Workspaces of Type: wtUseJet"));

    // Copying a workspace copies the settings of the other type too, without refusing them.
    const auto copy = New<TQXDaoWorkspace>(nullptr);
    copy->Assign(workspace.get());
    EXPECT_EQ(copy->GetWorkspaceType(), wtUseODBC);

    const auto database = New<TQXDaoDataBase>(nullptr);
    EXPECT_EQ(database->GetQueryTimeout(), 30);
    EXPECT_EQ(database->GetJetVersion(), "");
    EXPECT_EQ(database->TableDefs(), nullptr);

    engine->SetDefaultUser("Admin");
    engine->Open();
    EXPECT_TRUE(engine->GetActive());
    const auto undefined = engine->CreateDatabase(folder / "u.mdb", slSortUndefined, cpCodePageUndefined, "",
                                                  cyUndefined, dvVersionUndefined);
    EXPECT_NE(undefined, nullptr);
    engine->Close();
    EXPECT_FALSE(engine->GetActive());
    EXPECT_EQ(SharedEngine(dlDAO35), nullptr);
}

TEST_F(DaoComponents, FormFilesHoldNoPlainPasswords) {
    const auto root = New<TComponent>(nullptr);
    root->SetName("Root");
    auto* engine = New<TQXDaoEngine>(root.get()).release();
    engine->SetName("Engine");
    engine->SetDefaultPassword("secret");
    auto* workspace = New<TQXDaoWorkspace>(root.get()).release();
    workspace->SetName("Work");
    workspace->SetPassword("hidden");
    const std::string text = WriteForm(*root);
    EXPECT_THAT(text, ::testing::Not(HasSubstr("secret")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("hidden")));

    const auto again = New<TComponent>(nullptr);
    ReadForm(text, *again);
    EXPECT_EQ(As<TQXDaoEngine>(again->FindComponent("Engine"))->PlainDefaultPassword(), "secret");
    EXPECT_EQ(As<TQXDaoWorkspace>(again->FindComponent("Work"))->PlainPassword(), "hidden");

    // A form file of an earlier version holds the plain text.
    const auto old = New<TComponent>(nullptr);
    ReadForm("object Root: TComponent\n  object Engine: TQXDaoEngine\n    DefaultPassword = \"plain\"\n  end\nend\n",
             *old);
    EXPECT_EQ(As<TQXDaoEngine>(old->FindComponent("Engine"))->PlainDefaultPassword(), "plain");
}

struct JetText {
    std::string given;
    std::string expected;
};

class TerminatedSQL : public OnAFile, public ::testing::WithParamInterface<JetText> {};

TEST_P(TerminatedSQL, KeepsLiteralsAndNamesAndDeclaresParameters) {
    rows->SetRecordSetType(rtQuery);
    EXPECT_EQ(rows->TerminateSQL(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TerminatedSQL,
                         ::testing::Values(JetText{"SELECT * FROM T WHERE Name LIKE 'A%'",
                                                   "SELECT * FROM T WHERE Name LIKE 'A*';"},
                                           JetText{"UPDATE T SET Note = '50%; ok' WHERE [a;b%] = 1",
                                                   "UPDATE T SET Note = '50%; ok' WHERE [a;b%] = 1;"},
                                           JetText{"DELETE FROM T; DELETE FROM U", "DELETE FROM T DELETE FROM U;"},
                                           JetText{"SELECT * FROM Parameters", "SELECT * FROM Parameters;"},
                                           JetText{"PARAMETERS p Long INSERT INTO T SELECT * FROM U WHERE Id = p",
                                                   "PARAMETERS p Long; INSERT INTO T SELECT * FROM U WHERE Id = p;"},
                                           JetText{"PARAMETERS pId Long SELECT * FROM T WHERE Id = pId",
                                                   "PARAMETERS pId Long; SELECT * FROM T WHERE Id = pId;"}));

}  // namespace
}  // namespace qx::test
