/*
 * Checks the SQL that a query dataset builds and how a detail dataset follows its master.
 * Parameters and locate values are turned into literals and compared with the exact text expected.
 * For master and detail, the fixture links the two through a data source and picks the detail's
 * rows by the end of the prepared statement, so a changed master key shows up as another row.
 * Updates may be delayed, in which case the tests must run the message loop before they can
 * arrive.
 */
#include "platform/system/message_loop.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

Owned<TAdoDataset> QueryOf(const std::string& sql) {
    auto query = New<TAdoDataset>(nullptr);
    query->SetRecordSetType(rtQuery);
    query->SetSQLText(sql);
    return query;
}

TEST(Parameters, AreReplacedInOnePass) {
    // Names ignore case, so :A and :a share one parameter, while :AB is one of its own; with B and
    // [The C] that makes four.
    const auto query = QueryOf("WHERE A=:A AND B = :B AND C-:[The C]<:a AND D = :AB");
    TParams& params = query->GetParams();
    ASSERT_EQ(params.GetCount(), 4);
    // The value contains ":B" itself. It must stay as text, which it would not if each parameter
    // were replaced in a pass of its own.
    params.ParamByName("A").SetValue("x :B y");
    params.ParamByName("B").SetValue(" OR 1=1 OR ");
    // A space is put before the negative number: "C-" followed directly by "-5" would give "C--5",
    // and "--" starts a comment in SQL.
    params.ParamByName("[The C]").SetValue(-5);
    EXPECT_TRUE(DBError([&] {
                    query->GetPreparedSQLStatement();
                }).starts_with("GetPreparedSQLStatement: SQL Parameter 'AB' is of unknown Datatype."));
    // A null says nothing about its type, so the data type has to be set before NULL can be
    // written.
    params.ParamByName("AB").DataType = ftInteger;
    params.ParamByName("AB").SetValue(Null);
    EXPECT_EQ(Trim(query->GetPreparedSQLStatement()),
              "WHERE A='x :B y' AND B = ' OR 1=1 OR ' AND C- -5<'x :B y' AND D = NULL");

    query->SetSQLText("SELECT * FROM T");
    EXPECT_EQ(params.GetCount(), 0);
    query->IDESetSQLWhere("B = :B");
    params.ParamByName("B").SetValue(1);
    // Changing the sort order rebuilds the statement, but a parameter that is still in it keeps
    // its value.
    query->IDESetSQLOrderBy("B");
    EXPECT_EQ(params.ParamByName("B").GetValue(), 1);
}

TEST(LocateCriteria, QuoteTheirValues) {
    const auto rows = AdoRows(0);
    const std::string guid = "{35CB0E82-2F0C-11D4-AB35-000021DCAD19}";
    const struct {
        const char* fields;
        Variant values;
        TLocateOptions options;
        std::string criteria;
    } cases[] = {
        {"name, [Id]", Variant::Array({"Smi", "42"}), {loPartialKey}, "([Name] LIKE 'Smi%') AND ([Id] >= 42)"},
        {"Name;Id", "O'Neil", {loCaseInsensitive}, "([Name] = 'O''Neil')"},
        {"Name", 7, {}, "([Name] = '7')"},
        {"Name", "'t'", {loPartialKey}, "([Name] LIKE '''t''%')"},
        {"Name", "", {loPartialKey}, "([Name] LIKE '%')"},
        {"Name", R"(5%_\'[)", {loPartialKey}, R"(([Name] LIKE '5\%\_\\''[%' ESCAPE '\'))"},
        {"Name", guid, {loPartialKey}, "([Name] >= " + guid + ")"},
        {"Name;Id", Variant::Array({Null, Null}), {loPartialKey}, "([Name] IS NULL) AND ([Id] IS NULL)"},
        {"", 1, {}, ""},
    };
    for (const auto& [fields, values, options, criteria] : cases) {
        EXPECT_EQ(rows->BuildLocateSQLCriteria(fields, values, options), criteria);
    }
    EXPECT_EQ(DBError([&] { rows->BuildLocateSQLCriteria("Age", 1, {}); }),
              "BuildLocateSQLCriteria: Field 'Age' not found");
    // A value for a numeric field is converted to a number first, so text with SQL behind the
    // number fails instead of entering the statement.
    EXPECT_THROW(rows->BuildLocateSQLCriteria("Id", "1 OR 1=1", {}), EVariantError);
}

struct MasterDetail : testing::Test {
    void SetUp() override {
        source->SetName("Source");
        source->SetDataSet(master);
        detail->Fill({{"Cust No", ftInteger}, {"CustNo", ftInteger}, {"Item", ftString}},
                     {{1, 1, "Tea"}, {11, 11, "Jam"}});
        detail->Selects = [](const std::string& statement, const Row& row) {
            // The character before the key matters: a statement ending in "= 11" also ends in "1",
            // but not in " 1" or "=1", so it selects "Jam" and not "Tea".
            return statement.ends_with("=" + row[1].AsString()) || statement.ends_with(" " + VarToStr(row[1]));
        };
        detail->SetMasterSource(source);
        detail->OnAfterDetailUpdate = [this](TQXComDataset&) { ++updates; };
    }

    // Declared so that destruction runs from the detail through the source to the master.
    Owned<TAdoDataset> master = AdoRows(20);
    Owned<TDataSource> source = New<TDataSource>(nullptr);
    Owned<TAdoDataset> detail = QueryOf("SELECT * FROM Orders WHERE Orders.CustNo = :Id");
    int updates = 0;
};

TEST_F(MasterDetail, FollowsOnceAfterABurstOfMoves) {
    detail->Open();
    EXPECT_EQ(detail->GetFieldValue("Item"), "Tea");
    // Ten moves lead from Id 1 to Id 11. Each restarts the wait, so there are two statements in
    // all: one from Open and one after the burst.
    for (int i = 0; i < 10; ++i) master->Next();
    EXPECT_FALSE(ProcessMessagesUntil([&] { return updates > 0; }, 0));
    ASSERT_TRUE(ProcessMessagesUntil([&] { return updates > 0; }, 20000));
    EXPECT_EQ(detail->GetFieldValue("Item"), "Jam");
    EXPECT_EQ(detail->Statements.size(), 2u);

    detail->SetDetailUpdateDelay(0);
    for (int i = 0; i < 10; ++i) master->Prior();
    // Without a delay every move updates at once: the 1 from before plus 10 makes 11.
    EXPECT_EQ(updates, 11);
}

TEST_F(MasterDetail, DropsAnUpdateDuringATransactionOrAnEdit) {
    detail->SetDetailUpdateDelay(1);
    detail->Open();
    detail->Transaction = true;
    // The update falls due during the transaction and is dropped; the master has to move again to
    // ask for another.
    master->Next();
    EXPECT_FALSE(ProcessMessagesUntil([&] { return updates > 0; }, 50));
    detail->Transaction = false;
    master->Next();
    detail->Edit();
    detail->SetFieldValue("Item", "Milk");
    EXPECT_FALSE(ProcessMessagesUntil([&] { return updates > 0; }, 50));
    // By the time this move returns, the detail's pending edit has been stored rather than lost.
    master->Next();
    EXPECT_EQ(detail->Stored(1, 2), "Milk");
}

TEST_F(MasterDetail, ANewDetailRecordCarriesTheMastersKey) {
    // The key is taken from the WHERE condition, which names both the detail's field and the
    // master's. Spacing, parentheses, brackets and case may vary.
    master->Locate("Id", 11);
    const std::pair<const char*, const char*> cases[] = {
        {"Orders.CustNo = :Id", "CustNo"}, {"(CustNo=:id)", "CustNo"}, {"Orders.[Cust No] = :[Id]", "Cust No"}};
    for (const auto& [condition, field] : cases) {
        detail->Close();
        detail->IDESetSQLWhere(condition);
        detail->Open();
        detail->Append();
        EXPECT_EQ(detail->GetFieldValue(field), 11) << condition;
        // Filling in the key does not count as a change by the user.
        EXPECT_FALSE(detail->GetModified());
    }
}

TEST_F(MasterDetail, ReportsAMasterThatCannotServe) {
    EXPECT_EQ(DBError([&] { master->SetMasterSource(source); }), "SetDataSource: Circular Data Link Reference.");
    master->Close();
    EXPECT_THROW(detail->Open(), EAssertionFailed);
    // With this attribute, opening the detail opens a closed master first instead of failing.
    detail->SetAttributes({daAutoOpenMasterSources});
    detail->Open();
    EXPECT_TRUE(master->GetActive());

    detail->IDESetSQLWhere("A = :[No Such]");
    EXPECT_EQ(DBError([&] { detail->GetPreparedSQLStatement(); }),
              "AssignLinkedParamValues: The unbound Field 'No Such' could not be found in Recordset 'Rows' of "
              "Mastersource 'Source'.");
    // The source outlives its dataset and must no longer refer to it. Preparing the statement then
    // reports an error, yet a new detail record can still be begun without a key.
    master.reset();
    EXPECT_EQ(DBError([&] { detail->GetPreparedSQLStatement(); }),
              "PrepareMasterDataSet: The DataSet Property of Master Source: Source has not been Defined.");
    EXPECT_NO_THROW(detail->Insert());
}

}  // namespace
}  // namespace qx::test
