/*
 * Runs the DAO engine, workspace, database and dataset components against Jet files made in
 * temporary folders, and checks what they stored by reopening, from a second process or with
 * mdb-export. OnAFile opens a database with the table T and a unique index before each test, while
 * DaoComponents starts with no engine. Both call CloseAllDAOComponents before and after a test,
 * because the engine is shared within the process and can outlive the component that opened it.
 * Errors are mostly compared as texts taken by DBError, many of which begin with the name of the
 * failing method.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "dao/dao_dataset.h"
#include "foundation/errors/hooks.h"
#include "platform/com/ole_error.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/rtl/enum_names.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "tests/comdataset/test_datasets.h"
#include "tests/platform/data/support/random_walk.h"

namespace qx::test {
namespace {

using ::testing::HasSubstr;

/// Every record of an open dataset, a line each, with its record number and its fields as texts (BLOBs by size).
std::string RowsText(TDataSet& rows) {
    std::string text;
    // Walks the dataset in its current order and leaves it at the end.
    for (rows.First(); !rows.GetEOF(); rows.Next()) {
        text += std::to_string(rows.GetRecNo());
        for (const TField* field : rows.GetFields()) {
            // A BLOB is given by its length, which keeps the 200 KB values of the test below out
            // of the output.
            text += '|' + (field->IsBlob() ? std::to_string(field->GetAsString().size()) : field->GetAsString());
        }
        text += '\n';
    }
    return text;
}

/// Prints the rows of the table T of the file that QX_DAO_READ_BACK names, for a test that runs this program again.
TEST(ReadBack, PrintsTheRowsOfAFile) {
    const char* file = std::getenv("QX_DAO_READ_BACK");
    // In an ordinary run the variable is not set and the test skips itself.
    if (!file) GTEST_SKIP() << "Run by another test";
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDatabaseFile(file);
    const auto rows = New<TQXDaoDataset>(nullptr);
    rows->SetDAODatabase(database.get());
    rows->SetTableName("T");
    rows->Open();
    // The markers let the calling test cut the rows out of the test framework's own output.
    std::cout << "<rows>\n" << RowsText(*rows) << "</rows>\n";
}

/// A database file of the engine's with the table T, opened by a database component in a workspace component.
struct OnAFile : ::testing::Test {
    OnAFile() {
        // The engine is shared, so whatever an earlier test left open is closed before this one
        // makes its file.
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
        // Two tests lean on this index: a repeated name makes Post fail, and Locate on the table
        // can switch to it.
        database->Execute("CREATE UNIQUE INDEX ByName ON T (Name)", 0);
        rows->SetName("Rows");
        rows->SetDAODatabase(database.get());
        rows->SetTableName("T");
    }
    // The body runs before the members are destroyed, so the components still exist when they are
    // closed.
    ~OnAFile() override { CloseAllDAOComponents(dlDAO35); }

    // Id is a counter, so in a fresh table "Name 3" has Id 3. Many tests below rely on that match.
    void Add(int count) {
        for (int i = 1; i <= count; ++i) database->Execute(Format("INSERT INTO T (Name) VALUES ('Name %d')", i), 0);
    }
    // Gives the names in the dataset's current order and leaves it at the end, so a test that
    // needs a position has to set it again.
    std::string Names() {
        std::vector<std::string> names;
        for (rows->First(); !rows->GetEOF(); rows->Next()) names.push_back(rows->FieldByName("Name").GetAsString());
        return Join(names, ",");
    }

    // Declared first and so destroyed last: the folder outlives the components that work on the
    // file in it.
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
        // %.2d pads to two digits, so that row 7 ends in 07 and the GUID keeps its length.
        rows->FieldByName("Tag").SetAsString(Format("{00000000-0000-0000-0000-0000000000%.2d}", i));
        rows->FieldByName("Note").SetAsString(std::string(i, 'n'));
        rows->FieldByName("Data").SetAsString(blob);
        rows->Post();
        // After Post the dataset still stands on the row just stored.
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), Format("Name %d", i));
    }
    rows->Close();

    // Opening again makes the values come from the table and not from the buffers of the edits.
    rows->Open();
    const std::string shown = RowsText(*rows);
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    // The same program runs as a second process, which shares no engine or cache with this one.
    // What it prints has been read from the file.
    const CommandResult other =
        RunCommand("QX_DAO_READ_BACK='" + path + "' '" + program + "' --gtest_filter=ReadBack.PrintsTheRowsOfAFile");
    ASSERT_EQ(other.status, 0) << other.output;
    const std::size_t begin = other.output.find("<rows>\n");
    const std::size_t end = other.output.find("</rows>");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << other.output;
    // 7 is the length of the opening marker with its line break.
    EXPECT_EQ(other.output.substr(begin + 7, end - begin - 7), shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 10);
    EXPECT_EQ(rows->FieldByName("Id").GetDataType(), ftAutoInc);
    EXPECT_EQ(rows->FieldByName("Tag").GetDataType(), ftString);
    // A GUID column is presented as text, in a string field of size 50.
    EXPECT_EQ(rows->FieldByName("Tag").GetSize(), 50);
    EXPECT_EQ(rows->GetRecordCount(), 10);
    for (int i = 1; i <= 10; ++i) {
        rows->SetRecNo(i);
        EXPECT_EQ(rows->GetRecNo(), i);
        EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), i);
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), Format("Name %d", i));
        // Quarters are exact both in a currency value and in a binary fraction, so plain equality
        // is enough.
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
    // "Name 1" exists already and ByName is unique, so the engine refuses the record at its
    // update.
    rows->FieldByName("Name").SetAsString("Name 1");
    rows->FieldByName("Data").SetAsString("abc");
    EXPECT_THAT(DBError([&] { rows->Post(); }), HasSubstr("Update: "));
    // The record is still being inserted, so the name can be corrected and posted again while Data
    // keeps its value.
    EXPECT_EQ(rows->GetState(), dsInsert);
    rows->FieldByName("Name").SetAsString("Name 2");
    rows->Post();
    EXPECT_EQ(rows->FieldByName("Data").GetAsString(), "abc");
    rows->Close();
    // Reads through a recordset of its own, past the dataset. A BLOB written at both attempts
    // would show here as "abcabc".
    EXPECT_EQ(
        database->OpenRecordset("SELECT Data FROM T WHERE Name = 'Name 2'", {}, {}, {})->GetCollect("Data").AsString(),
        "abc");
}

// Whoever listens hears each step of an append, in order: a grid that shows the table, the dataset's handlers, those of
// its fields, and the calculation of a calculated field.
TEST_F(OnAFile, ListenersHearEachStepOfAnAppend) {
    Add(2);
    // The fields are created from the definitions before Open, so that a calculated field can be
    // added beside those of the table.
    rows->GetFieldDefs().Update();
    rows->CreateFields();
    // Released from its smart pointer because rows is its owner from here on.
    auto& shout = *New<TStringField>(rows.get()).release();
    shout.SetFieldName("Shout");
    shout.SetFieldKind(fkCalculated);
    shout.SetDataSet(rows.get());
    rows->Open();
    Log heard;
    // Makes a handler that takes arguments of any type and logs the given name. The text is
    // captured by value, since the handler outlives the call.
    const auto hear = [&](const std::string& what) { return [&heard, what](auto&...) { heard.push_back(what); }; };
    // The link has room for three records, which is enough for the two rows of the table and the
    // new one.
    const auto grid = New<TWindowLink>(*rows, 3);
    grid->OnEvent = [&](TDataEvent event, TField* field) {
        heard.push_back(std::string(EnumName(event)) + (field ? " " + field->GetFieldName() : ""));
    };
    rows->BeforeInsert = hear("BeforeInsert");
    rows->AfterInsert = hear("AfterInsert");
    rows->OnNewRecord = hear("OnNewRecord");
    rows->BeforePost = hear("BeforePost");
    rows->AfterPost = hear("AfterPost");
    rows->BeforeScroll = hear("BeforeScroll");
    rows->AfterScroll = hear("AfterScroll");
    rows->OnDAOCursorMove = hear("OnDAOCursorMove");
    rows->OnCalcFields = [&](TDataSet& dataset) {
        heard.push_back("OnCalcFields");
        // Assigning the calculated field runs its own OnValidate, which is why the two entries
        // come as a pair in the expected log.
        shout.SetAsString(dataset.FieldByName("Name").GetAsString() + "!");
    };
    for (const char* name : {"Name", "Amount"}) {
        rows->FieldByName(name).OnChange = hear(std::string("OnChange ") + name);
        rows->FieldByName(name).OnValidate = hear(std::string("OnValidate ") + name);
    }
    shout.OnValidate = hear("OnValidate Shout");
    // Values go by field position: Id and City are passed empty, while Name and Amount get a value
    // and so cause OnChange entries.
    rows->AppendRecord({Variant(), "Ann", Variant(), Currency::FromDouble(2.5)});
    const std::string calculated = "OnCalcFields,OnValidate Shout";
    // A record read through the cursor logs the move first and the calculation after it.
    const std::string fetched = "OnDAOCursorMove," + calculated;
    EXPECT_EQ(
        Join(heard, ","),
        Join(
            Log{// The new record comes last, after the two before it in the grid.
                "deCheckBrowseMode", "BeforeInsert", "BeforeScroll", "OnDAOCursorMove", fetched, fetched,
                "deUpdateState", "OnValidate Shout", "OnNewRecord", "deDataSetChange", "AfterInsert", "AfterScroll",
                // Its values, each followed by the calculation.
                calculated, "OnChange Name", "deFieldChange Name", "OnValidate Amount", calculated, "OnChange Amount",
                "deFieldChange Amount",
                // The post, on the row at the end, and the grid read again around the record posted.
                "deUpdateRecord", "deCheckBrowseMode", "BeforePost", "OnDAOCursorMove", "OnDAOCursorMove", calculated,
                fetched, fetched, "deUpdateState", "deDataSetChange", "AfterPost"},
            ","));
    EXPECT_EQ(shout.GetAsString(), "Ann!");
    // The link's own copy of the rows has to include the posted record in last place.
    EXPECT_EQ(grid->Column("Name"), Log({"Name 1", "Name 2", "Ann"}));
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
    // Deleting moves the dataset to the row that follows.
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 5");
    rows->Edit();
    rows->FieldByName("City").SetAsString("Gone");
    rows->Cancel();
    rows->Close();
    // Locate has switched the table to ByName. The empty name takes the index off again.
    rows->SetIndex("");
    rows->Open();
    EXPECT_EQ(Names(), "Name 1,Name 2,Name 3,Name 5");
    rows->Locate("Name", "Name 3");
    EXPECT_EQ(rows->FieldByName("City").GetAsString(), "Here");
    rows->Locate("Name", "Name 5");
    // The edit of this row was cancelled, so nothing of it may have reached the file.
    EXPECT_TRUE(rows->FieldByName("City").GetIsNull());
}

TEST_F(OnAFile, ARandomWalkThroughAQueryAgreesWithTheModelAndTheFile) {
    Add(30);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT Id, Name FROM T");
    rows->Open();
    // Takes 300 steps and returns the names that its model expects. Reopening then compares that
    // model with the stored rows.
    Log expected = RandomWalk(*rows, false).Run(300);
    rows->Close();
    rows->Open();
    EXPECT_EQ(Names(), Join(expected, ","));
}

TEST_F(OnAFile, LocateOnATableSwitchesToAMatchingIndex) {
    Add(3);
    rows->Open();
    EXPECT_TRUE(rows->Locate("Name", "Name 2"));
    // Choosing the index is a lasting side effect of Locate and changes the order in which the
    // rows follow.
    EXPECT_EQ(rows->GetIndex(), "ByName");
    EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), 2);
    EXPECT_FALSE(rows->Locate("Name", "Nobody"));
    // A value that is not found gives false, but fields that no index covers are an error on a
    // table.
    EXPECT_EQ(DBError([&] {
                  rows->Locate("City,Zip", Variant::Array({"a", "b"}));
              }),
              "LocateRecord: No Index found that matches the Field(s): 'City,Zip'.");
}

TEST_F(OnAFile, QueriesLocateByCriteriaAndFollowTheirMaster) {
    Add(3);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T WHERE Name LIKE 'Name%' ORDER BY Id");
    // The wildcard % becomes the * that Jet uses in a LIKE pattern, and the statement gets a
    // closing semicolon.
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
    // With no delay the detail follows its master at once, so the checks below need not wait.
    detail->SetDetailUpdateDelay(0);
    // The parameter :Id takes its value from the field of that name in the master's current row.
    detail->SetSQLText("SELECT Name FROM T WHERE Id = :Id");
    detail->SetMasterSource(master.get());
    detail->Open();
    EXPECT_EQ(detail->FieldByName("Name").GetAsString(), "Name 2");
    // Moving the master by one row is enough to read the detail again.
    rows->Next();
    EXPECT_EQ(detail->FieldByName("Name").GetAsString(), "Name 3");
}

TEST_F(OnAFile, APartialKeyMatchesItselfAsAPrefixWhateverItsCharacters) {
    // The names start with or contain characters that mean something in a LIKE pattern, a date
    // literal or a statement.
    for (const char* name : {"#1/1/2000#", "a;b", "[a]x", "*/star", "?q", "100%_off", "x]y"}) {
        database->Execute(Format("INSERT INTO T (Name) VALUES ('%s')", name), 0);
    }
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T ORDER BY Id");
    rows->Open();
    // A key has to match literally at the start of a name. "100_" finds nothing although
    // "100%_off" would fit if _ stood for one character, and "]" finds nothing because "x]y" has
    // it in second place.
    const struct {
        const char* key;
        int found;  // The record number of the first row that starts with the key, 0 for none.
    } cases[] = {
        {"*/", 4},    {"*", 4},    {"?", 5},  {"[a]", 3}, {"[", 3},    {"#1/1/2000#", 1}, {"#", 1}, {"a;", 2},
        {"100%_", 6}, {"100_", 0}, {"x]", 7}, {"]", 0},   {"[!a]", 0}, {"2", 0},          {"", 1},  {"'; DROP T", 0},
    };
    for (const auto& [key, found] : cases) {
        SCOPED_TRACE(key);
        // Each search starts from record 1, so a failed one that stays where it was reads 1 below.
        rows->First();
        EXPECT_EQ(rows->Locate("Name", key, {loPartialKey}), found != 0);
        EXPECT_EQ(rows->GetRecNo(), found ? found : 1);
    }
    // The characters *, ?, # and [ are put in brackets to lose their meaning, while % and _ are
    // ordinary in Jet's pattern. Only the last * is a wildcard.
    EXPECT_EQ(rows->BuildLocateSQLCriteria("Name", "*?#[%_", {loPartialKey}), "([Name] LIKE '[*][?][#][[]%_*')");
}

TEST_F(OnAFile, ACursorMoveHandlerSeesTheFillUpAsDoneAndItsFailuresAreConverted) {
    Add(4);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T ORDER BY Id");
    int moves = 0;
    Log counts;
    rows->OnDAOCursorMove = [&](TQXDaoBaseDataset& dataset) {
        ++moves;
        // Notes the count the first time that the handler finds the set filled up, to show that it
        // is complete by then and not only after Open.
        if (dataset.RecordSetFilledUp() && counts.empty()) counts.push_back(std::to_string(dataset.GetRecordCount()));
    };
    rows->Open();
    EXPECT_EQ(counts, Log{"4"});
    EXPECT_GT(moves, 0);
    EXPECT_EQ(rows->GetRecordCount(), 4);
    rows->OnDAOCursorMove = [](TQXDaoBaseDataset&) { throw Exception("Handler failed"); };
    // A plain exception from a handler comes out as a database error, with the name of the running
    // method in front.
    EXPECT_EQ(DBError([&] { rows->MoveNext(); }), "MoveNext: Handler failed");
    EXPECT_EQ(DBError([&] { rows->GetAbsolutePosition(); }), "GetAbsolutePosition: Handler failed");
}

// From the last record one step reaches the end; from anywhere else the cursor goes there as from the start.
TEST_F(OnAFile, LastReachesTheEndFromEveryRecordAndFillsUp) {
    Add(4);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T ORDER BY Id");
    // Open then does not read to the end, so that Last has to do it.
    rows->SetAutoFillUpRecordSet(false);
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        rows->Open();
        EXPECT_FALSE(rows->RecordSetFilledUp());
        // MoveBy(0) stays on the first record and MoveBy(3) reaches the fourth, from which Last
        // has a single step to the end.
        rows->MoveBy(start - 1);
        rows->Last();
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 4");
        EXPECT_TRUE(rows->RecordSetFilledUp());
        // One step back has to give the third row, which shows that the cursor stood on the last
        // record and not behind it.
        rows->Prior();
        EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 3");
        rows->Close();
    }
}

TEST_F(OnAFile, ASnapshotRefreshedAfterDeletionsStandsOnTheLastRecordLeft) {
    Add(6);
    rows->SetRecordSetType(rtSnapshot);
    rows->SetSQLText("SELECT * FROM T ORDER BY Id");
    rows->Open();
    EXPECT_FALSE(rows->GetCanModify());
    rows->SetRecNo(5);
    // Deletes past the open snapshot: record 5, on which it stands, is gone and three are left.
    database->Execute("DELETE FROM T WHERE Id > 3", 0);
    rows->Refresh();
    // The old position 5 lies beyond the remaining three records, so Refresh settles on the third.
    EXPECT_EQ(rows->FieldByName("Id").GetAsInteger(), 3);
}

TEST_F(OnAFile, AOneRecordTableTakesAnyRecordNumber) {
    Add(1);
    rows->Open();
    rows->SetRecNo(1);
    // With a single record a number beyond the end raises no error and leaves the dataset where it
    // is.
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
    // The second column of the same name is given the suffix _1, so that both can be reached by
    // name.
    EXPECT_EQ(rows->FieldByName("Total_1").GetAsInteger(), 2);
}

TEST_F(OnAFile, ARefusedBookmarkIsReportedAndNeverChangesAnotherRow) {
    Add(3);
    rows->Open();
    Log told;
    // Logs only the size of the bookmark, as its bytes are of no use for comparing.
    rows->OnInvalidBookmark = [&](TQXDaoBaseDataset&, const std::string& bookmark, const Exception&) {
        told.push_back(std::to_string(bookmark.size()));
    };
    rows->Next();
    const TBookmark second = rows->GetBookmark();
    // The engine's cursor goes on to the third row, while the dataset stays on the second.
    EXPECT_EQ(rows->Lookup("Name", "Name 3", "Id").AsInteger(), 3);
    // Removes the row on which the dataset stands while the engine's cursor is on the third. A
    // change that ignored the refused bookmark would strike that third row.
    database->Execute("DELETE FROM T WHERE Id = 2", 0);
    EXPECT_FALSE(rows->BookmarkValid(second));
    // The handler is called once, with a bookmark of four bytes.
    EXPECT_EQ(told, Log{"4"});
    EXPECT_THAT(DBError([&] { rows->Delete(); }), HasSubstr("InternalDelete: "));
    // Edit still succeeds, because the stored row is only looked for again when the change is
    // posted.
    rows->Edit();
    rows->FieldByName("City").SetAsString("Wrong");
    EXPECT_THAT(DBError([&] { rows->Post(); }), HasSubstr("COMEdit: "));
    rows->Cancel();
    rows->Close();
    rows->Open();
    EXPECT_EQ(Names(), "Name 1,Name 3");
    // Neither of the remaining rows may hold "Wrong".
    for (rows->First(); !rows->GetEOF(); rows->Next()) EXPECT_TRUE(rows->FieldByName("City").GetIsNull());
}

TEST_F(OnAFile, StoredProceduresTakeTheirParametersAndTellWhatTheyChanged) {
    Add(3);
    database->Open();
    database->CreateQueryDef("ById", "SELECT * FROM T");
    database->CreateQueryDef("Rename", "PARAMETERS pId Long; UPDATE T SET City = 'x' WHERE Id >= pId");
    rows->SetRecordSetType(rtStoredProcedure);
    rows->SetTableName("ById");
    // For a stored procedure the SQL text is written into the query that TableName names, here
    // ById. The semicolon missing after the parameter declaration is put in.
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
    // The parameter list now belongs to Rename, so index 0 is the pId of that query.
    rows->GetParams()[0].SetValue(2);
    rows->Execute(0);
    // Ids 2 and 3 satisfy Id >= 2, which makes two changed rows.
    EXPECT_EQ(rows->RecordsAffected(), 2);
}

TEST_F(OnAFile, TransactionsNestAndEndWithTheWorkspace) {
    Add(1);
    database->Open();
    database->BeginTrans();
    // Opens a second level inside the first.
    database->BeginTrans();
    database->Execute("DELETE FROM T", 0);
    database->CommitTrans(0);
    // The commit ended the inner level only, so its deletion is not final yet.
    EXPECT_TRUE(database->InTransaction());
    database->Rollback();
    EXPECT_FALSE(database->InTransaction());
    EXPECT_THAT(DBError([&] { database->Rollback(); }), HasSubstr("Rollback: "));
    EXPECT_FALSE(database->InTransaction());
    // One row is changed, which shows that rolling back the outer level also undid the deletion
    // committed inside it.
    EXPECT_EQ(database->ExecuteSQL("UPDATE T SET City = 'a'"), 1);

    workspace->BeginTrans();
    // Both levels lie in the same workspace, one begun through the workspace component and one
    // through the database. Closing the workspace ends both, for the dataset as well.
    database->BeginTrans();
    rows->SetDAODatabase(database.get());
    workspace->Close();
    EXPECT_FALSE(workspace->InTransaction());
    EXPECT_FALSE(database->InTransaction());
    EXPECT_FALSE(rows->InTransaction());
}

TEST_F(OnAFile, DatabasePasswordsAndMissingFiles) {
    database->Close();
    // Empty items and the trailing blanks are dropped, which leaves ";x=1".
    database->SetJetConnectParams(";x=1; ; ");
    EXPECT_EQ(database->GetJetConnectParams(), ";x=1");
    // The password itself ends in an equals sign. Only the first one separates name from value, so
    // "abc=" is read back whole.
    database->SetJetDBPassword("abc=");
    EXPECT_EQ(database->GetJetConnectParams(), ";x=1;pwd=abc=");
    EXPECT_EQ(database->GetJetDBPassword(), "abc=");
    database->SetJetConnectParams("");
    database->SetJetDBPassword("p");
    EXPECT_EQ(database->GetJetConnectParams(), ";pwd=p");
    // An empty password removes its item instead of leaving "pwd=" behind.
    database->SetJetDBPassword("");
    EXPECT_EQ(database->GetJetConnectParams(), "");

    const std::string locked = folder / "locked.mdb";
    engine->CreateDatabase(locked, slSortGeneral, cpCodePageWesternEurope, "s", cyUndefined, dvVersionUndefined);
    database->SetDatabaseFile(locked);
    EXPECT_THAT(DBError([&] { database->Open(); }), HasSubstr("CreateComObj: "));
    database->SetJetDBPassword("s");
    // The failed Open left the component closed, so its password can be set and the opening tried
    // again.
    EXPECT_EQ(database->GetJetConnectParams(), ";pwd=s");
    database->Open();
    EXPECT_TRUE(database->GetActive());
    database->Close();

    database->SetJetDBPassword("");
    database->SetDatabaseFile(path);
    database->Open();
    EXPECT_NE(database->FindTableDef("T"), nullptr);
    // A table that does not exist is an error and not a null result.
    EXPECT_THAT(DBError([&] { database->FindTableDef("None"); }), HasSubstr("FindTableDef: "));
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

TEST_F(OnAFile, SettingsOfOpenComponentsAreRefusedNamingTheProperty) {
    // Returns the message of the exception, or a marker text if there was none, so that a change
    // accepted in silence fails the comparison with a readable value.
    const auto refusal = [](auto&& change) -> std::string {
        try {
            change();
        } catch (const Exception& error) {
            return error.Message;
        }
        return "<nothing was thrown>";
    };
    // Kept from before the attempts, to show afterwards that a refused change altered nothing.
    const std::string params = database->GetJetConnectParams();
    // One setting for each kind of component: the fixture has opened the database, and with it the
    // workspace and the engine are active too.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { database->SetDatabaseFile(folder / "other.mdb"); }, "DatabaseFile"},
        {[&] { database->SetReadOnly(true); }, "ReadOnly"},
        // The password is one item of the connect parameters, and is refused as a change of them.
        {[&] { database->SetJetDBPassword("secret"); }, "JetConnectParams"},
        {[&] { workspace->SetUserName("Bob"); }, "UserName"},
        {[&] { engine->SetDefaultUser("Bob"); }, "DefaultUser"},
    };
    for (const auto& [change, name] : cases) {
        EXPECT_EQ(refusal(change), "The " + name + " Property cannot be changed while the Object is active");
    }
    EXPECT_EQ(database->GetJetConnectParams(), params);
    EXPECT_EQ(database->GetDatabaseFile(), path);
    EXPECT_EQ(workspace->GetUserName(), "Admin");
}

TEST_F(DaoComponents, DefaultsAndTheLocaleOfNewFiles) {
    TempFolder folder;
    const auto engine = New<TQXDaoEngine>(nullptr);
    // Set before the workspace exists, because a new workspace takes its first values from the
    // engine component.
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
    // The source is of the ODBC type, which refuses some Jet settings when they are set directly.
    // Assign has to get past that check.
    copy->Assign(workspace.get());
    EXPECT_EQ(copy->GetWorkspaceType(), wtUseODBC);

    const auto database = New<TQXDaoDataBase>(nullptr);
    EXPECT_EQ(database->GetQueryTimeout(), 30);
    EXPECT_EQ(database->GetJetVersion(), "");
    // Asking a closed database for its tables gives null and does not open it.
    EXPECT_EQ(database->TableDefs(), nullptr);

    // Admin is the user that Jet knows by default; "Ann" belongs to no workgroup here.
    engine->SetDefaultUser("Admin");
    engine->Open();
    EXPECT_TRUE(engine->GetActive());
    // Undefined locale, code page, encryption and version are accepted and still give a usable
    // file.
    const auto undefined = engine->CreateDatabase(folder / "u.mdb", slSortUndefined, cpCodePageUndefined, "",
                                                  cyUndefined, dvVersionUndefined);
    EXPECT_NE(undefined, nullptr);
    EXPECT_TRUE(IsValidDAOProperty(undefined.get(), "Version"));
    EXPECT_FALSE(IsValidDAOProperty(undefined.get(), "NoSuchProperty"));
    EXPECT_TRUE(IsDaoLibraryInstalled(dlDAO35));
    EXPECT_NE(SharedEngine(dlDAO35), nullptr);
    engine->Close();
    EXPECT_FALSE(engine->GetActive());
    // Closing the engine component also lets go of the shared engine.
    EXPECT_EQ(SharedEngine(dlDAO35), nullptr);
    EXPECT_TRUE(IsDaoLibraryInstalled(dlDAO36));
    // Asking whether a library is installed does not start its engine.
    EXPECT_EQ(SharedEngine(dlDAO36), nullptr);
    // 7 lies outside the values tested above and is answered with false instead of an error.
    EXPECT_FALSE(IsDaoLibraryInstalled(static_cast<TDaoLibrary>(7)));
    EXPECT_EQ(VarByteArrayToStr(Variant::Bytes("ab")), "ab");
    // Only a byte array is converted. A string or an empty variant gives an empty text.
    EXPECT_EQ(VarByteArrayToStr(Variant("ab")), "");
    EXPECT_EQ(VarByteArrayToStr(Variant()), "");
}

TEST_F(DaoComponents, FileOperationsOpenTheEngineAndStatementsOpenTheirDatabase) {
    TempFolder folder;
    const std::string path = folder / "new.mdb";
    const auto engine = New<TQXDaoEngine>(nullptr);
    ASSERT_FALSE(engine->GetActive());
    // Called on a closed engine, which has to open itself for this.
    EXPECT_NE(engine->CreateDatabase(path, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined),
              nullptr);
    EXPECT_TRUE(engine->GetActive());
    EXPECT_TRUE(std::filesystem::exists(path));

    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetName("Shop");
    database->SetDatabaseFile(path);
    // The database is opened by the statement itself, as the next check shows.
    database->Execute("CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(20))", 0);
    EXPECT_TRUE(database->GetActive());
    database->Close();
    // Closed once more, it opens for ExecuteSQL too, and the result is the number of rows
    // inserted.
    EXPECT_EQ(database->ExecuteSQL("INSERT INTO T (Name) VALUES ('Ann')"), 1);
    database->Close();
    EXPECT_EQ(database->TableDefs(), nullptr);  // What only reads still answers nothing while closed.

    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    EXPECT_NE(workspace->CreateDatabase(folder / "other.mdb", slSortGeneral, cpCodePageWesternEurope, "", cyUndefined,
                                        dvVersionUndefined),
              nullptr);
    EXPECT_TRUE(workspace->GetActive());
    EXPECT_TRUE(std::filesystem::exists(folder / "other.mdb"));

    // Without an engine the file operations still reach the file.
    engine->Close();
    const std::string copy = folder / "copy.mdb";
    engine->CompactDatabase(path, copy, slSortUndefined, cpCodePageUndefined, "", cyUndefined, dvVersionUndefined);
    // Closed again because compacting has opened the engine, and repairing is to be tried from a
    // closed one as well.
    engine->Close();
    engine->RepairDatabase(copy);
    EXPECT_TRUE(engine->GetActive());
    const auto rows = New<TQXDaoDataset>(nullptr);
    database->SetDatabaseFile(copy);
    rows->SetDAODatabase(database.get());
    rows->SetTableName("T");
    rows->Open();
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Ann");
    rows->Close();
    database->Close();

    // So does a new password: the change is made, not dropped.
    database->SetDatabaseFile(folder / "other.mdb");
    // The file was made without a password, so the old one is empty.
    database->NewPassword("", "Secret");
    EXPECT_TRUE(database->GetActive());
    database->Close();
    // Connect parameters set earlier do not include the new password, so opening has to fail until
    // it is given.
    EXPECT_THAT(DBError([&] { database->Open(); }), HasSubstr("password"));
    database->SetJetDBPassword("Secret");
    database->Open();
    EXPECT_TRUE(database->GetActive());
    database->Close();

    // A statement for a database that cannot open fails; it is never dropped in silence.
    database->SetDatabaseFile(folder / "none.mdb");
    EXPECT_THAT(DBError([&] { database->Execute("DELETE FROM T", 0); }), HasSubstr("does not exist"));
    EXPECT_FALSE(database->GetActive());
}

TEST_F(DaoComponents, AJetWorkspaceAdministersTheUsersOfItsWorkgroup) {
    TempFolder folder;
    const auto engine = New<TQXDaoEngine>(nullptr);
    // The workgroup file has to be named before the engine starts, which happens when the
    // workspace opens.
    engine->SetSystemDB(folder / "system.mdw");
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetName("AdminWork");
    // A closed workspace answers with null and stays closed.
    EXPECT_EQ(workspace->Users(), nullptr);
    workspace->Open();
    const Ref<dao::User> user = workspace->CreateUser("Ann", "pid-of-ann", "pw");
    ASSERT_NE(user, nullptr);
    const Ref<dao::Users> users = workspace->Users();
    const int before = users->GetCount();
    // Creating a user only makes the object. It joins the workgroup when it is appended.
    users->Append(user.get());
    users->Refresh();
    EXPECT_EQ(users->GetCount(), before + 1);
    // The collection is the engine's own, so a repeated name surfaces as an OLE error and not as a
    // database error.
    EXPECT_THROW(users->Append(workspace->CreateUser("Ann", "other", "").get()), EOleException);
    EXPECT_NE(workspace->Groups(), nullptr);
    // The collection belongs to ODBC workspaces, so a Jet workspace refuses it with an error and
    // not with null.
    EXPECT_EQ(DBError([&] { workspace->ODBCConnections(); }),
              "CheckWorkspaceType: The ODBCConnections Property can only be used for Workspaces of Type: wtUseODBC");

    const auto ann = New<TQXDaoWorkspace>(nullptr);
    ann->SetName("AnnWork");
    ann->SetUserName("Ann");
    ann->SetPassword("wrong");
    EXPECT_THAT(DBError([&] { ann->Open(); }), HasSubstr("CreateComObj: "));
    // The failed logon leaves the workspace closed and its password free to change.
    ann->SetPassword("pw");
    ann->Open();
    EXPECT_TRUE(ann->GetActive());
}

TEST_F(DaoComponents, AWorkspaceKeepsItsTypeWhenADatasetCannotLiveWithTheNewOne) {
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetWorkspaceType(wtUseODBC);
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDAOWorkspace(workspace.get());
    const auto rows = New<TQXDaoDataset>(nullptr);
    rows->SetDAODatabase(database.get());
    // Pessimistic locking is allowed in both types, so both changes of type below go through.
    rows->SetLockStrategy(lkPessimistic);
    workspace->SetWorkspaceType(wtUseJet);
    workspace->SetWorkspaceType(wtUseODBC);
    rows->SetLockStrategy(lkOptimisticBatch);
    // The workspace has to ask the datasets behind its databases before it changes, since
    // optimistic batch locking exists for ODBC only.
    EXPECT_EQ(DBError([&] { workspace->SetWorkspaceType(wtUseJet); }),
              "CheckWorkspaceType: The Lock Strategy 'lkOptimisticBatch' can only be used for Recordsets in a "
              "Workspaces of Type: wtUseODBC");
    // The refusal comes before anything is changed, so type and locking still fit together.
    EXPECT_EQ(workspace->GetWorkspaceType(), wtUseODBC);
    EXPECT_EQ(DBError([&] { rows->SetLockStrategy(lkUnspecified); }), "SetLockStrategy: Unknown Locking Strategy.");
    EXPECT_EQ(rows->GetLockStrategy(), lkOptimisticBatch);
}

TEST_F(DaoComponents, FormFilesHoldNoPlainPasswords) {
    const auto root = New<TComponent>(nullptr);
    root->SetName("Root");
    // Owned by root, which is what puts the component into the form text and frees it later.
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
    // Reading the text back has to restore the original password, so what is written can be turned
    // back and is not merely left out.
    EXPECT_EQ(As<TQXDaoEngine>(again->FindComponent("Engine"))->PlainDefaultPassword(), "secret");
    EXPECT_EQ(As<TQXDaoWorkspace>(again->FindComponent("Work"))->PlainPassword(), "hidden");

    // A form file of an earlier version holds the plain text.
    const auto old = New<TComponent>(nullptr);
    // A value in plain form is told apart from a converted one and taken as it stands.
    ReadForm("object Root: TComponent\n  object Engine: TQXDaoEngine\n    DefaultPassword = \"plain\"\n  end\nend\n",
             *old);
    EXPECT_EQ(As<TQXDaoEngine>(old->FindComponent("Engine"))->PlainDefaultPassword(), "plain");
}

TEST_F(OnAFile, AttachedDatasetsAreOpenedTogetherAndTellTheirDatabase) {
    Log events;
    database->BeforeAttachedRecordsetOpen = [&](TQXDaoBaseDataset& dataset) {
        events.push_back("open " + dataset.GetName());
    };
    database->AfterAttachedRecordsetClose = [&](TQXDaoBaseDataset& dataset) {
        events.push_back("closed " + dataset.GetName());
    };
    const auto other = New<TQXDaoDataset>(nullptr);
    other->SetName("Other");
    other->SetDAODatabase(database.get());
    // No such table exists, so this dataset is bound to fail when all are opened.
    other->SetTableName("Missing");
    EXPECT_EQ(database->GetRecordsetCount(), 2);
    // The failing dataset neither stops the others nor turns the result to false.
    EXPECT_TRUE(database->OpenAllRecordSets(true, nullptr));
    EXPECT_TRUE(rows->GetActive());
    EXPECT_FALSE(other->GetActive());
    int count = 0;
    database->DoOnAllRecordsets([&](TQXDaoBaseDataset&) { ++count; });
    EXPECT_EQ(count, 2);
    database->Close();
    EXPECT_FALSE(rows->GetActive());
    // The event before opening is sent even when the opening then fails. Other was not open, so
    // nothing is said about its closing.
    EXPECT_EQ(events, (Log{"open Rows", "open Other", "closed Rows"}));
}

TEST_F(OnAFile, FreeingAComponentLetsItsChildrenGo) {
    Add(2);
    rows->Open();
    // Freeing the workspace closes what depends on it and clears the reference held by the
    // database.
    workspace.reset();
    EXPECT_EQ(database->GetDAOWorkspace(), nullptr);
    EXPECT_FALSE(rows->GetActive());
    // The database and the dataset still work together without a workspace component.
    rows->Open();
    EXPECT_EQ(rows->GetRecordCount(), 2);
    database.reset();
    EXPECT_FALSE(rows->GetActive());
    EXPECT_EQ(rows->GetDAODatabase(), nullptr);
    // With its database gone, the dataset reports the missing property instead of reaching for the
    // freed component.
    EXPECT_EQ(DBError([&] { rows->Open(); }),
              "CheckForAbleToOpen: The DAODatabase Property must be defined before opening the Record Set.");
}

TEST_F(OnAFile, CompactedAndRepairedFilesKeepTheirRows) {
    Add(3);
    // Compacting needs the source file closed.
    database->Close();
    const std::string copy = folder / "copy.mdb";
    engine->CompactDatabase(path, copy, slSortGeneral, cpCodePageUndefined, "", cyUndefined, dvVersionUndefined);
    engine->RepairDatabase(copy);
    // The copy exists by now, and compacting does not write over an existing file.
    EXPECT_THAT(DBError([&] {
                    engine->CompactDatabase(path, copy, slSortUndefined, cpCodePageUndefined, "", cyUndefined,
                                            dvVersionUndefined);
                }),
                HasSubstr("CompactDatabase: "));
    database->SetDatabaseFile(copy);
    rows->Open();
    EXPECT_EQ(Names(), "Name 1,Name 2,Name 3");
}

TEST_F(OnAFile, TablesStayOnTheirRecordWhenTheIndexChangesAndSeekTheNearest) {
    Add(5);
    // Renaming the first row makes the two orders differ: Z comes first by Id and last by name.
    database->Execute("UPDATE T SET Name = 'Z' WHERE Id = 1", 0);
    rows->Open();
    rows->SetRecNo(3);
    rows->SetIndex("ByName");
    // The third record keeps its place as the current one although its neighbours change with the
    // index.
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 3");
    EXPECT_EQ(Names(), "Name 2,Name 3,Name 4,Name 5,Z");
    // "Name 4x" sorts behind "Name 4", so the next entry is "Name 5". Landing there counts as a
    // match.
    rows->FindNearest({Variant("Name 4x")});
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 5");
    EXPECT_FALSE(rows->NoMatch());
    EXPECT_FALSE(rows->Seek("=", "Nobody", true));
    EXPECT_TRUE(rows->NoMatch());
    // A failed Seek sets NoMatch and leaves the dataset on the row where it stood.
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 5");
    rows->SetIndex("");
    EXPECT_EQ(rows->FieldByName("Name").GetAsString(), "Name 5");
    EXPECT_EQ(Names(), "Z,Name 2,Name 3,Name 4,Name 5");
    EXPECT_EQ(DBError([&] { rows->GetAbsolutePosition(); }),
              "GetAbsolutePosition: The AbsolutePosition Property can only be used with Recordsets of Type rtQuery, "
              "rtSnapShot or rtStoredProcedure.");
    EXPECT_THAT(DBError([&] { rows->SetCachedRecordCount(5); }), HasSubstr("SetCachedRecordCount: "));
    // The refused setting must not stick: the value is still 0.
    EXPECT_EQ(rows->GetCachedRecordCount(), 0);
    EXPECT_EQ(DBError([&] { rows->Execute(0); }),
              "Execute: The Execute Method can only be used for Recordsets of type rtStoredProcedure, rtQuery, "
              "rtSnapshot or rtDynamic. Execution of rtStoredProcedure type recordsets can only be done in workspaces "
              "of type 'wtUseJet'");
}

TEST_F(OnAFile, ACopyOfAnOpenDatasetOpensAndKeepsItsOwnCache) {
    Add(2);
    rows->SetRecordSetType(rtQuery);
    rows->SetSQLText("SELECT * FROM T");
    rows->SetCachedRecordCount(7);
    rows->SetODBCUpdateOptions({ouCriteriaAllCols, ouCriteriaDeleteInsert});
    rows->Open();
    EXPECT_EQ(DBError([&] { rows->Execute(0); }), "Execute: The Execute Method can't be used for SELECT Statements.");
    const auto copy = New<TQXDaoDataset>(nullptr);
    // The copy has a cache size of its own, which Assign leaves at 3 instead of taking the 7 of
    // the source.
    copy->SetCachedRecordCount(3);
    copy->Assign(rows.get());
    // The source is open, so assigning it opens the copy too.
    EXPECT_TRUE(copy->GetActive());
    EXPECT_EQ(copy->GetCachedRecordCount(), 3);
    EXPECT_EQ(copy->GetRecordCount(), 2);
    // A dataset made with an open one as its owner starts as a copy of it, and its own construction keeps that.
    rows->SetLockEditedPages(false);
    // Both flags are moved away from the values that a new dataset has, so that the copy can be
    // told from a fresh one.
    rows->SetAutoFillUpRecordSet(false);
    // The open dataset is passed as the owner, which also makes it the source of the settings.
    auto* owned = New<TQXDaoDataset>(rows.get()).release();
    EXPECT_TRUE(owned->GetActive());
    EXPECT_EQ(owned->FieldByName("Name").GetAsString(), "Name 1");
    EXPECT_FALSE(owned->GetLockEditedPages());
    EXPECT_FALSE(owned->GetAutoFillUpRecordSet());
    EXPECT_EQ(owned->GetODBCUpdateOptions(), TODBCUpdateOptions({ouCriteriaAllCols, ouCriteriaDeleteInsert}));
    Log names;
    rows->GetTableNames([&](const std::string& name) { names.push_back(name); });
    rows->GetIndexNames([&](const std::string& name) { names.push_back(name); });
    EXPECT_THAT(names, ::testing::Contains("T"));
    EXPECT_THAT(names, ::testing::Contains("ByName"));
}

TEST_F(OnAFile, ACopyOfAStoredProcedureLeavesTheStoredQueriesAlone) {
    Add(3);
    database->CreateQueryDef("Second", "SELECT * FROM T WHERE Id = 2");
    database->CreateQueryDef("Third", "SELECT * FROM T WHERE Id = 3");
    rows->SetRecordSetType(rtStoredProcedure);
    rows->SetTableName("Second");
    rows->Open();
    // One copy starts empty, the other names another stored query, which it must not rewrite.
    const auto fresh = New<TQXDaoDataset>(nullptr);
    const auto other = New<TQXDaoDataset>(nullptr);
    other->SetDAODatabase(database.get());
    other->SetRecordSetType(rtStoredProcedure);
    other->SetTableName("Third");
    // The copy that already names "Third" is the delicate one: if the SQL text arrived before the
    // table name, it would be written into that query.
    for (TQXDaoDataset* copy : {fresh.get(), other.get()}) {
        copy->Assign(rows.get());
        EXPECT_EQ(copy->GetTableName(), "Second");
        EXPECT_EQ(copy->FieldByName("Id").GetAsInteger(), 2);
    }
    // Both stored texts are still as they were created, without even a closing semicolon added.
    EXPECT_EQ(database->FindQueryDef("Second")->GetSQL(), "SELECT * FROM T WHERE Id = 2");
    EXPECT_EQ(database->FindQueryDef("Third")->GetSQL(), "SELECT * FROM T WHERE Id = 3");
}

TEST_F(OnAFile, AFormFileBringsTheComponentsBackOpenWithoutPlainParameters) {
    Add(2);
    database->Close();
    const std::string locked = folder / "locked.mdb";
    engine->CreateDatabase(locked, slSortGeneral, cpCodePageWesternEurope, "s", cyUndefined, dvVersionUndefined);
    Owned<TComponent> root = New<TComponent>(nullptr);
    root->SetName("Root");
    auto* base = New<TQXDaoDataBase>(root.get()).release();
    base->SetName("Base");
    base->SetDatabaseFile(locked);
    // The file needs this password, so the components can only come back open if the form text
    // carries it in some form.
    base->SetJetDBPassword("s");
    base->Open();
    base->Execute("CREATE TABLE U (Name TEXT(10))", 0);
    base->Execute("INSERT INTO U VALUES ('one')", 0);
    auto* data = New<TQXDaoDataset>(root.get()).release();
    data->SetName("Data");
    data->SetDAODatabase(base);
    data->SetTableName("U");
    data->Open();
    const std::string text = WriteForm(*root);
    EXPECT_THAT(text, ::testing::Not(HasSubstr("pwd=s")));
    // Frees the originals, so that the components read below open the file by themselves.
    root.reset();

    const auto again = New<TComponent>(nullptr);
    ReadForm(text, *again);
    auto* read = As<TQXDaoDataset>(again->FindComponent("Data"));
    ASSERT_NE(read, nullptr);
    // An open dataset in the text means that its database has to be found and opened first,
    // password included.
    EXPECT_TRUE(read->GetActive());
    EXPECT_EQ(read->FieldByName("Name").GetAsString(), "one");
    EXPECT_EQ(As<TQXDaoDataBase>(again->FindComponent("Base"))->GetJetConnectParams(), ";pwd=s");
}

// RecordBox stands in for the message box and shares these two variables with the tests. They keep
// their contents from test to test, so each test clears the list before it counts and gAnswer has
// to be put back to IDNO.
Log gBoxes;
int gAnswer = IDNO;

int RecordBox(const std::string& message, TSeverityLevel, LongWord) {
    gBoxes.push_back(message);
    return gAnswer;
}

TEST_F(DaoComponents, SeveralEngineComponentsAreWarnedOfUntilTheUserDeclines) {
    // Both replacements last until the end of the test, when ScopedValue puts the earlier values
    // back.
    const ScopedValue box(QXMessageBox, &RecordBox);
    const ScopedValue shown(ShowMultiDAOEngineWarning, true);
    gBoxes.clear();
    const auto first = New<TQXDaoEngine>(nullptr);
    first->SetName("First");
    const auto second = New<TQXDaoEngine>(nullptr);
    second->SetName("Second");
    second->Open();
    // Opening the second component activates the first as well, because both stand for the one
    // shared engine. The settings of the first are used.
    EXPECT_TRUE(first->GetActive());
    ASSERT_EQ(gBoxes.size(), 1U);
    EXPECT_THAT(gBoxes[0], HasSubstr("2 DAO engine components for DAO library <dlDAO35> have been found. Property "
                                     "settings of DAO engine component \"First\" have been used."));
    // RecordBox answered IDNO, which switches the warning off for later openings.
    EXPECT_FALSE(ShowMultiDAOEngineWarning);
    first->Close();
    // Closing one component closes the shared engine, and with it the other component.
    EXPECT_FALSE(second->GetActive());
    second->Open();
    EXPECT_EQ(gBoxes.size(), 1U);
}

TEST_F(DaoComponents, AnEngineTakesItsComponentsSettingsAndOutlivesThem) {
    const ScopedValue shown(ShowMultiDAOEngineWarning, false);
    auto engine = New<TQXDaoEngine>(nullptr);
    engine->SetDefaultODBCLoginTimeout(45);
    engine->SetDefaultWorkspaceType(wtUseODBC);
    // A closed engine component answers these calls with 0 and null and does not open itself.
    EXPECT_EQ(engine->ISAMStats(0, Variant()), 0);
    EXPECT_EQ(engine->OpenDatabase("x.mdb", Variant(), Variant(), Variant()), nullptr);
    EXPECT_FALSE(engine->GetActive());

    engine->Open();
    const Ref<dao::DBEngine> shared = SharedEngine(dlDAO35);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetLoginTimeout(), 45);
    // The workspace type reaches an engine only through the setter while it exists.
    EXPECT_EQ(shared->GetDefaultType(), dao::dbUseJet);
    // The component already holds the ODBC type, so it is moved away and back to produce a change
    // that reaches the running engine.
    engine->SetDefaultWorkspaceType(wtUseJet);
    engine->SetDefaultWorkspaceType(wtUseODBC);
    EXPECT_EQ(shared->GetDefaultType(), dao::dbUseODBC);

    engine.reset();
    // Freeing the component does not end the engine, whereas closing it does.
    EXPECT_EQ(SharedEngine(dlDAO35), shared);
    // Without an engine component a new workspace takes what the engine has.
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    EXPECT_EQ(workspace->GetUserName(), "Admin");
    EXPECT_EQ(workspace->GetODBCLoginTimeout(), 45);
    EXPECT_EQ(workspace->GetWorkspaceType(), wtUseODBC);
}

TEST_F(DaoComponents, OpeningAllDatabasesAsksUntilTheUserWantsSilence) {
    const ScopedValue box(QXMessageBox, &RecordBox);
    gBoxes.clear();
    // The answer yes asks for no further messages.
    gAnswer = IDYES;
    TempFolder folder;
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetName("Work");
    std::vector<Owned<TQXDaoDataBase>> databases;
    for (int i = 0; i < 3; ++i) {
        databases.push_back(New<TQXDaoDataBase>(nullptr));
        databases.back()->SetDAOWorkspace(workspace.get());
        databases.back()->SetDatabaseFile(folder / "missing.mdb");
    }
    EXPECT_EQ(workspace->GetDatabaseCount(), 3);
    EXPECT_TRUE(workspace->OpenAllDatabases(false, true, nullptr));
    // Three databases point to the missing file, but the answer to the first message suppresses
    // the other two.
    EXPECT_EQ(gBoxes.size(), 1U);
    EXPECT_THAT(gBoxes[0], HasSubstr("does not exist"));
    // The variable is global, so its starting value is restored for the tests that follow.
    gAnswer = IDNO;
}

struct JetText {
    std::string given;
    std::string expected;
};

class TerminatedSQL : public OnAFile, public ::testing::WithParamInterface<JetText> {};

TEST_P(TerminatedSQL, KeepsLiteralsAndNamesAndDeclaresParameters) {
    // The text is only converted here, not executed, so the statements may name tables that do not
    // exist.
    rows->SetRecordSetType(rtQuery);
    EXPECT_EQ(rows->TerminateSQL(GetParam().given), GetParam().expected);
}

// The cases separate syntax from content. % turns into * in a LIKE pattern but not in other quoted
// text or in a bracketed name, where a semicolon stays too. Other semicolons are removed and one
// is put at the end. A leading PARAMETERS clause gets its own semicolon before the statement
// starts, while a table called Parameters does not count as such a clause.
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

namespace qx::test {
namespace {

/// A value as mdb-export prints it.
std::string Exported(const TField& field) {
    const Variant value = field.GetValue();
    // A null is printed as nothing at all, just like an empty text.
    if (value.IsNull()) return "";
    switch (field.GetDataType()) {
        case ftBoolean: return value.AsBoolean() ? "1" : "0";
        // Currency has four decimal places, and all are printed even when they are zero: 2.5 gives
        // 2.5000.
        case ftCurrency: return CurrToStrF(value.AsCurrency(), ffFixed, 4);
        // Minutes are written nn, since mm stands for the month in these format strings.
        case ftDateTime: return FormatDateTime("yyyy-mm-dd hh:nn:ss", value.AsDateTime());
        case ftBytes:
        case ftVarBytes:
        // Has to agree with the option -b hex in the command below.
        case ftBlob: return BinToHex(value.AsString());
        default: return value.AsString();
    }
}

TEST(RealJetFiles, ShowAsDatasetsWhatMdbExportPrints) {
    const char* samples = std::getenv("QX_JET_SAMPLES");
    if (!samples) GTEST_SKIP() << "QX_JET_SAMPLES does not name a folder of Jet files";
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".mdb") continue;
        const std::string file = entry.path();
        const auto database = New<TQXDaoDataBase>(nullptr);
        database->SetDatabaseFile(file);
        // Keeps the sample files unchanged and makes the datasets refuse edits, which is checked
        // for each table.
        database->SetReadOnly(true);
        const auto rows = New<TQXDaoDataset>(nullptr);
        rows->SetDAODatabase(database.get());
        Log tables;
        rows->GetTableNames([&](const std::string& name) { tables.push_back(name); });
        ASSERT_FALSE(tables.empty()) << file;
        for (const std::string& table : tables) {
            // The dataset is still open from the table before, and the name is to be changed on a
            // closed one.
            rows->Close();
            rows->SetTableName(table);
            rows->Open();
            EXPECT_FALSE(rows->GetCanModify());
            std::string text;
            for (rows->First(); !rows->GetEOF(); rows->Next()) {
                std::vector<std::string> values;
                for (const TField* field : rows->GetFields()) values.push_back(Exported(*field));
                text += Join(values, ",") + "\n";
            }
            // The options shape the output like Exported does: no header line, no quotes, binary
            // data in hex, and dates with or without a time in the same full form. The quotes
            // around file and table keep names with blanks together.
            const std::string command = "mdb-export -H -Q -b hex -D '%F %T' -T '%F %T' '" + file + "' '" + table + "'";
            EXPECT_EQ(text, RunCommand(command).output) << command;
        }
        rows->Close();
        // Ends the engine after each file, so that the next one starts with a new engine.
        CloseAllDAOComponents(dlDAO35);
    }
}

}  // namespace
}  // namespace qx::test
