/*
 * Drives recordsets and modifying statements against a sample database and compares what they
 * report with what they do. A test makes a statement with Make or Open, reaches its parameters
 * through one helper, and then reads shared lists: heard for the notices that Listen collects,
 * asked for trace lines and messages, database.executed for modifying SQL that ran. Listen comes
 * after the set-up whose notices do not matter. Tests of delayed execution also look at the timer
 * list, which has to be empty again at the end.
 */
#include "foundation/errors/trace.h"
#include "foundation/operations.h"
#include "foundation/system/timer.h"
#include "platform/com/class_table.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/unicode.h"
#include "platform/system/message_loop.h"
#include "recordset/connection_string_storage.h"
#include "recordset/record_operations.h"
#include "recordset/sql_executer.h"
#include "tests/recordset/sample_source.h"

namespace qx::test {
namespace {

using Statement = RecordsetTest;

// The index is a name, matched without regard to case, or a position from 0. An unknown name
// throws, and so does an index of another type, such as a Boolean.
TQXSqlParameter& Parameter(TQXSqlStatementBase& statement, const Variant& index) {
    return statement.GetSQL().GetSQLParameter().GetParameter(index);
}

TEST_F(Statement, TracesAndRunsItsTextWithTheValuesOfItsParameters) {
    const ScopedValue tracing(QXDoTracing, [] { return true; });
    const ScopedValue lines(QXTraceLine, [](const std::string& line) { asked.push_back(line); });
    // The text has two parameters: the colon in '12:30' stands inside quotes and starts none.
    // Parent gets no value, so the comparison with it has to turn into IS NULL, since "= NULL"
    // would match no row.
    TRows& rows = Make("SELECT * FROM T WHERE Name <> :name\nAND Parent = :Parent AND Name <> '12:30';");
    Parameter(rows, "NAME").AssignValue("a");
    rows.Open();
    EXPECT_EQ(rows.Field("Id").GetValue(), 5);
    EXPECT_EQ(asked, (Log{"[SQL] " + std::string(51, '='), "[SQL] SELECT * FROM T WHERE Name <> 'a'",
                          "[SQL] AND Parent IS NULL  AND Name <> '12:30'"}));
}

TEST_F(Statement, RefusesWhatItCannotRunAndStaysClosed) {
    // A lone semicolon counts as empty text, the check for SELECT ignores case, and a colon right
    // after a letter, as in a:x, still starts a parameter. The last message names both unresolved
    // parameters, not just the first.
    for (const auto& [sql, message] : std::initializer_list<std::pair<std::string, std::string>>{
             {" ;\n", "The SQL text of the statement is empty"},
             {"select 1", "Only Modifying SQL Statements can be executed with this Component."},
             {"DELETE FROM T WHERE a:x = b:y",
              "Failed to prepare the SQL Statement because the following Parameters are unresolved or have no Value "
              "assigned to them: x, y"},
         }) {
        auto& statement = Make<TStatement>(sql);
        EXPECT_EQ(ThrownMessage([&] { statement.Execute(); }), message);
        EXPECT_FALSE(statement.GetActive());
    }
    EXPECT_TRUE(database.executed.empty());
    EXPECT_EQ(ThrownMessage([&] { Open().SetConnectionIntf(nullptr); }),
              "The ConnectionIntf Property cannot be changed while the Object is active");
}

TEST_F(Statement, ParametersThatSurviveAChangeOfTextKeepTheirValues) {
    TRows& rows = Make("SELECT :b, :a, :B");
    Listen(rows);
    // Position 1 is not the second name in the text: the value set here is the one found under b
    // below, while a is gone. :b and :B are one parameter.
    Parameter(rows, 1).AssignValue(2);
    rows.GetSQL().IDESetSQLSelectedFields(":c, :b");
    EXPECT_EQ(heard, Log{"SQL changed"});
    EXPECT_EQ(Parameter(rows, "b").GetValue(), 2);
    EXPECT_TRUE(Parameter(rows, "c").GetValue().IsNull());
    EXPECT_EQ(ThrownMessage([&] { Parameter(rows, "a"); }), "A parameter with name 'a' doesn't exist");
    EXPECT_EQ(ThrownMessage([&] { Parameter(rows, true); }), "Unsupported Datatype used for indexing, vartype: 11");
}

TEST_F(Statement, ABurstOfChangesIsOneQuietExecutionThatKeepsThePosition) {
    TRows& rows = Make("SELECT * FROM T WHERE Id > :least ORDER BY Id");
    rows.SetTimedReExecutionDelay(20);
    Parameter(rows, 0).AssignValue(0);
    rows.Open();
    rows.SetPosition(2);
    Listen(rows);
    // SetValue only schedules an execution, and the second call falls into the delay of the first.
    // Nothing can be heard before the message loop runs, because the timer fires there.
    Parameter(rows, 0).SetValue(1);
    Parameter(rows, 0).SetValue(2);
    EXPECT_TRUE(heard.empty());

    ASSERT_TRUE(ProcessMessagesUntil([&] { return !heard.empty(); }, 30000));
    EXPECT_EQ(heard, (Log{"before roReExecuteStatement", "after roReExecuteStatement"}));
    // Position 2, counted from 1, survives while the filter goes from Id > 0 to Id > 2, so the
    // current row is now the second of 3, 4, 5.
    EXPECT_EQ(rows.Field("Id").GetValue(), 4);
    EXPECT_TRUE(QXTimerList().IsEmpty());
}

TEST_F(Statement, ExecutingCancelsTheExecutionThatAParameterHasScheduled) {
    auto& insert = Make<TStatement>("INSERT INTO T (Name) VALUES (:name)");
    // Even a statement that was never executed schedules a run when a parameter changes. If
    // Execute left that timer alive, the INSERT would run a second time. The apostrophe checks
    // that the value is quoted properly.
    Parameter(insert, 0).SetValue("O'Neil");
    EXPECT_FALSE(QXTimerList().IsEmpty());
    insert.Execute();
    EXPECT_TRUE(QXTimerList().IsEmpty());
    EXPECT_EQ(database.Column("SELECT Name FROM T WHERE Id > 5"), "O'Neil");
}

TEST_F(Statement, AQuietExecutionThatFailsEndsWithTheNewsOfAClose) {
    TRows& rows = Open();
    Listen(rows);
    database.Run("DROP TABLE T");
    EXPECT_EQ(ThrownMessage([&] { rows.ReExecuteStatement(true, true); }), "no such table: T");
    // The "after" notice comes despite the error, so listeners that paused at "before" can resume.
    // "closed" follows it because there are no rows left to show.
    EXPECT_EQ(heard, (Log{"before roReExecuteStatement", "after roReExecuteStatement", "closed"}));
    EXPECT_EQ(rows.GetNotifyDisableCount(), 0);
}

TEST_F(Statement, AReExecutionSavesAPendingInsertOnceOrKeepsItPending) {
    TRows& rows = Open();
    QXCheckExecRSOperation(&rows, roInsert);
    rows.Field("Name").SetValue("new");
    // Without raAutoSaveChanges the new row has to outlive the execution with its typed value. The
    // second half goes on with this same pending row, so the single INSERT at the end shows that
    // it was saved once.
    rows.attributes = {};
    rows.ReExecuteStatement(true, true);
    EXPECT_EQ(rows.GetState(), Ord(rsInserting));
    EXPECT_EQ(rows.Field("Name").GetValue(), "new");

    rows.attributes = {raAutoSaveChanges};
    rows.ReExecuteStatement(true, true);
    EXPECT_EQ(rows.GetState(), Ord(rsBrowsing));
    EXPECT_EQ(database.executed, Log{"INSERT INTO T (Name) VALUES ('new')"});
}

TEST_F(Statement, SortsByAColumnAndExecutesOnlyForANewOrder) {
    // The trailing semicolon matters: sorting has to work although the text already ends with one.
    TRows& rows = Open("SELECT * FROM T;");
    rows.SetColumnSortOrder("Name", soDescending, false, true);
    EXPECT_EQ(rows.Field("Name").GetValue(), "e");
    std::string column;
    EXPECT_TRUE(rows.GetSortColumnName(column));
    EXPECT_EQ(column, "Name");
    Listen(rows);
    // The same column in another case, in the same direction, is no new order, so no execution is
    // heard.
    rows.SetColumnSortOrder("NAME", soDescending, false, true);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Statement, AFormFileHoldsItsLinesAndLoadsWithoutSchedulingAnything) {
    // The form file names the class only as text, so it has to be registered before CreateForm can
    // find it.
    RegisterClasses({Class<TStatement>()});
    const std::string text =
        "object S: TStatement\n  SQL.SQLText.Strings = (\n    \"DELETE FROM T\"\n    \"WHERE Id = :id\")\n  "
        "SQL.ReExecuteAfterSQLChange = True\nend\n";
    const auto form = CreateForm(text);
    EXPECT_EQ(Parameter(Cast<TStatement>(form), 0).GetName(), "id");
    EXPECT_EQ(WriteForm(*form), text);
    // Loading sets the SQL text of a statement that executes after SQL changes, yet this must not
    // start a timer.
    EXPECT_TRUE(QXTimerList().IsEmpty());
}

TEST_F(Statement, SchemaPropertiesExecuteTheirActiveOwnerForEachRealChange) {
    TRows& rows = Open();
    const auto schema = New<TQXSchemaDataProperties>(&rows);
    Listen(rows);
    schema->OnAfterSchemaDataChange = [&](auto&) { heard.push_back("event"); };
    // Three calls give one close, one open and one event: "%" does not count as a change here, and
    // the list number 12 is refused before anything happens.
    schema->SetTableName("%");
    schema->SetTableName("T");
    EXPECT_THROW(schema->SetSchemaList(12), Exception);
    EXPECT_EQ(heard, (Log{"closed", "opened", "event"}));
    EXPECT_TRUE(
        schema->GetDisplayText().starts_with("List:\tTables\r\rDatabase:\t<None>\rSchema:\t<None>\rTable/Proc:\tT\r"));
}

TEST(ConnectionStringStorage, IsAValueStorage) {
    const auto pairs = NewRef<TQXConnectionStringStorage>("DSN=x; Port=5", true);
    const auto storage = Query<IQXValueStorage>(pairs);
    // PORT finds Port whatever its case, so 5 + 1 = 6 is written. The new pair goes to the end,
    // and the space after the semicolon is gone from the text.
    storage->WriteInteger("Timeout", storage->ReadInteger("PORT", 0) + 1);
    EXPECT_EQ(pairs->GetAsString(), "DSN=x;Port=5;Timeout=6");
}

// Stands in for the installed executer and records its arguments as one string,
// connection|sql|flags, so that a single comparison covers them.
class TExecuter : public Implements<TObject, IQXSqlExecuter> {
    QX_CLASS(TExecuter, TObject);

public:
    HRESULT ExploreConnection(const std::u16string& connection, const std::u16string& sql, LongWord flags) override {
        call = ToUtf8(connection + u"|" + sql + u"|") + std::to_string(flags);
        return S_OK;
    }
    std::string call;
};

TEST_F(Statement, TheExecuterIsCalledWhenInstalledAndMissedAloudOtherwise) {
    // No executer is registered yet, so the call reports that and returns without throwing.
    QXExecuteSQL("DSN=x", "", {});
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_TRUE(asked[0].starts_with("The 'QX - SQL Executer' has not been installed on this System."));

    const auto executer = NewRef<TExecuter>();
    // The factory refers to a local variable, so the class has to be unregistered before this test
    // ends.
    RegisterComClass(CLASS_QXSqlExecuter, "Executer", [&] { return executer; });
    // The user "a" replaces the UID=b of the connection string, and the password is put in braces
    // because its semicolon would otherwise begin a new pair. The two flags arrive as bits, 1 + 2
    // = 3.
    QXExecuteSQL2("DSN=x;UID=b", "a", "p;DSN=y", "SELECT 1", {efDoExecute, efShowSchema});
    UnregisterComClass(CLASS_QXSqlExecuter);
    EXPECT_EQ(executer->call, "DSN=x;UID=a;PWD={p;DSN=y}|SELECT 1|3");
}

}  // namespace
}  // namespace qx::test
