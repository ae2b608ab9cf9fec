// The recordset of docs/recordset.md, over an SQLite database in memory.

#include <cstdio>

#include "foundation/operations.h"
#include "odbc/connection.h"
#include "odbc/recordset.h"
#include "recordset/record_operations.h"

// Selects one order by a parameter, changes its amount and applies the change, then runs the query
// again to see whether the new amount was stored. The tables exist only as long as the connection,
// which therefore stays open throughout.
int main() {
    using namespace qx;
    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString("DRIVER=SQLite3;Database=:memory:");
    connection->ExecuteSQL("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Customer VARCHAR(20), Amount DOUBLE)");
    connection->ExecuteSQL("INSERT INTO Orders VALUES (1, 'O''Neil', 10), (2, 'Smith', 20)");
    auto* orders = New<TQXOdbcRecordset>(connection.get()).release();  // Freed with the connection.
    orders->SetODBCConnection(connection.get());

    orders->GetSQL().GetSQLText().SetText("SELECT * FROM Orders WHERE Customer = :customer");
    // The value carries a plain apostrophe; only the SQL literal above has to double it.
    orders->GetSQL().GetSQLParameter().GetParameter("customer").SetValue("O'Neil");
    orders->Open();

    QXSetItemValue(orders, "Amount", 12.5, false);  // Starts an edit when the recordset has raAutoEdit.
    QXCheckExecRSOperation(orders, roApplyChanges);

    orders->Close();
    orders->Open();
    const double amount = orders->GetFieldValue("Amount").AsDouble();
    std::printf("O'Neil's order: %g\n", amount);
    // 12.5 has an exact binary form, so comparing with == is reliable here.
    return amount == 12.5 ? 0 : 1;
}
