/*
 * Checks that a detail recordset re-executes its query as the master it takes its parameter from
 * moves or changes, and that a tree of rows is deleted through its parent column. The fixture
 * fills the tables over the second connection, DetailOf ties a detail to its master, and a sink
 * attached with Listen logs what ReExecutions counts. The plain detail re-executes only once
 * messages are processed, while the group slave does so within the move itself.
 */
#include <algorithm>

#include "foundation/collections/lists.h"
#include "foundation/system/timer.h"
#include "platform/system/message_loop.h"
#include "recordset/record_operations.h"
#include "tests/odbc/odbc_fixture.h"

namespace qx::test {
namespace {

class MasterDetail : public OdbcTest {
protected:
    MasterDetail() {
        Run("DROP TABLE IF EXISTS customers");
        Run("DROP TABLE IF EXISTS orders");
        Run("CREATE TABLE customers (code VARCHAR(40) PRIMARY KEY, name VARCHAR(40))");
        Run("CREATE TABLE orders (id INTEGER PRIMARY KEY, code VARCHAR(40), item VARCHAR(40))");
        Run("INSERT INTO customers VALUES ('a', 'Ann'), ('b', 'Bob'), ('c', 'Cy')");
        // Bound as a parameter, so the quote and the dashes are stored as plain characters. No
        // order has this code.
        odbc::Execute(odbc::OwnedHandle(SQL_HANDLE_STMT, theirs), "INSERT INTO customers VALUES (?, 'Eve')",
                      {{Variant("x\\' or 1=1 -- ")}});
        Run("INSERT INTO orders VALUES (1, 'a', 'tea'), (2, 'a', 'cake'), (3, 'b', 'pie')");
    }

    template <class Detail = TQXOdbcRecordset>
    Detail& DetailOf(TQXOdbcRecordset& master) {
        auto& detail = *New<Detail>(owner.get()).release();
        detail.SetODBCConnection(connection.get());
        detail.GetSQL().GetSQLText().SetText("SELECT * FROM orders WHERE code = :code ORDER BY id");
        detail.SetReferencedObject(Ord(okiMasterSource), &master);
        return detail;
    }

    // Counts over the whole log, so later checks compare with an earlier total.
    int ReExecutions() const { return static_cast<int>(std::ranges::count(heard, "after roReExecuteStatement")); }
};

INSTANTIATE_TEST_SUITE_P(Drivers, MasterDetail, ::testing::ValuesIn(kAllDbms), ::testing::PrintToStringParamName());

TEST_P(MasterDetail, FollowTheMasterOnceItSettles) {
    TQXOdbcRecordset& master = Open("SELECT * FROM customers ORDER BY name");
    TQXOdbcRecordset& detail = DetailOf(master);
    detail.Open();
    EXPECT_EQ(detail.GetCount(), 2);
    Listen(detail);
    // By name the rows are Ann, Bob, Cy, Eve, so these moves pass Bob and Cy and end on Bob, whose
    // only order is the pie.
    master.MoveToNext();
    master.MoveToNext();
    master.MoveToPrevious();
    EXPECT_EQ(ReExecutions(), 0);
    // Waiting for the timers to run out as well lets a surplus re-execution show up in the exact
    // count below.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ReExecutions() > 0 && QXTimerList().IsEmpty(); }, 30000));
    EXPECT_EQ(ReExecutions(), 1);
    EXPECT_EQ(detail.GetFieldValue("item"), Variant("pie"));

    // The new detail row takes its code from the master's current row; the test sets only the id.
    detail.Insert(nullptr);
    EXPECT_EQ(detail.GetFieldValue("code"), Variant("b"));
    detail.SetFieldValue("id", 9);
    detail.Applychanges();
    EXPECT_EQ(Read("SELECT code FROM orders WHERE id = 9")[0][0], Variant("b"));

    // The master's value stays a value, whatever it holds.
    master.MoveToLast();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ReExecutions() > 1 && QXTimerList().IsEmpty(); }, 30000));
    EXPECT_EQ(master.GetFieldValue("name"), Variant("Eve"));
    EXPECT_EQ(detail.GetCount(), 0);

    master.Close();
    EXPECT_FALSE(detail.GetActive());
}

TEST_P(MasterDetail, ASlaveOfTheGroupFollowsAtOnce) {
    TQXOdbcRecordset& master = Open("SELECT * FROM customers ORDER BY name");
    auto& slave = DetailOf<TQXOdbcGroupSlaveRS>(master);
    slave.Open();
    Listen(slave);
    master.MoveToNext();
    master.MoveToNext();
    master.MoveToPrevious();
    EXPECT_EQ(ReExecutions(), 3);
    EXPECT_EQ(slave.GetFieldValue("item"), Variant("pie"));

    // A change of the master's field that a parameter names, in whatever case, is followed too.
    slave.GetSQL().GetSQLText().SetText("SELECT * FROM orders WHERE code = :CODE ORDER BY id");
    slave.Open();
    // Taken after the reopening, so that nothing it logged counts as a reaction to the master.
    const int before = ReExecutions();
    // No parameter names this field, so the slave stays as it is.
    master.SetFieldValue("name", "Bobby");
    EXPECT_EQ(ReExecutions(), before);
    // The edit is still unsaved, yet the slave already shows the two orders of 'a'.
    master.SetFieldValue("code", "a");
    EXPECT_EQ(ReExecutions(), before + 1);
    EXPECT_EQ(slave.GetCount(), 2);
    QXCheckExecRSOperation(&master, roCancelChanges);
    EXPECT_EQ(QXOdbcSelectSingleValue(connection.get(), "item", "orders", "id = 2"), Variant("cake"));
}

TEST_P(MasterDetail, DeleteATreeOfRowsChildrenFirst) {
    Run("DROP TABLE IF EXISTS tree");
    Run("CREATE TABLE tree (id INTEGER PRIMARY KEY, parent INTEGER, name VARCHAR(20))");
    Run("INSERT INTO tree VALUES (1, NULL, 'root'), (2, 1, 'child'), (3, 2, 'grandchild'), (4, NULL, 'other')");
    TQXOdbcRecordset& rows = Make("SELECT * FROM tree ORDER BY id");
    rows.SetRecordsetAttributes({raAutoSaveChanges, raAutoEdit});
    rows.GetCascadedContentsProperties().SetKeyValueName("id");
    rows.GetCascadedContentsProperties().SetParentReferenceValueName("parent");
    rows.Open();
    // The root is current after opening, so the new row gets parent 1.
    QXInsertChild(&rows);
    rows.SetFieldValue("id", 5);
    rows.Applychanges();
    EXPECT_EQ(rows.GetFieldValue("parent"), Variant(1));
    rows.SetPosition(1);
    // From row 1 this takes 2 and 5, and 3 below 2; row 4 has no parent and stays.
    QXDeleteCascaded(&rows);
    const auto left = Read("SELECT id FROM tree ORDER BY id");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0], Variant(4));
}

}  // namespace
}  // namespace qx::test
