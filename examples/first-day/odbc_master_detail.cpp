// Customers and their orders in an SQLite file, reached through ODBC, shown and changed through datasets: the data
// source of a grid or an edit takes the datasets that this program makes.

#include <cstdio>
#include <filesystem>

#include "dao/dao_dataset.h"
#include "odbc/connection.h"
#include "odbc/recordset.h"
#include "platform/data/data_source.h"

int main() {
    using namespace qx;
    const std::string file = (std::filesystem::temp_directory_path() / "first-day-shop.db").string();
    std::filesystem::remove(file);

    // A DAO workspace of the ODBC type passes the SQL to the driver, and its datasets are datasets like any other.
    const auto workspace = New<TQXDaoWorkspace>(nullptr);
    workspace->SetName("Shop");
    workspace->SetWorkspaceType(wtUseODBC);
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDAOWorkspace(workspace.get());
    database->SetODBCConnectParams("ODBC;DRIVER=SQLite3;Database=" + file);
    database->Open();
    database->Execute("CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name VARCHAR(40))", 0);
    database->Execute("CREATE TABLE Orders (No INTEGER PRIMARY KEY, Customer INTEGER, Item VARCHAR(40))", 0);
    database->Execute("INSERT INTO Customers VALUES (1, 'Ada'), (2, 'Grace')", 0);
    database->Execute("INSERT INTO Orders VALUES (1, 1, 'Tea'), (2, 1, 'Cake'), (3, 2, 'Pie')", 0);

    const auto customers = New<TQXDaoDataset>(nullptr);
    customers->SetDAODatabase(database.get());
    customers->SetRecordSetType(rtDynamic);    // Editable,
    customers->SetLockStrategy(lkOptimistic);  // and locked only while a change is written.
    customers->SetSQLText("SELECT Id, Name FROM Customers ORDER BY Id");
    const auto customerSource = New<TDataSource>(nullptr);
    customerSource->SetDataSet(customers.get());  // What grid->SetDataSource(customerSource.get()) shows.

    const auto orders = New<TQXDaoDataset>(nullptr);
    orders->SetDAODatabase(database.get());
    orders->SetRecordSetType(rtDynamic);
    orders->SetLockStrategy(lkOptimistic);
    orders->SetSQLText("SELECT No, Customer, Item FROM Orders WHERE Customer = :Id ORDER BY No");
    orders->SetMasterSource(customerSource.get());  // :Id is the customer's Id.
    orders->SetDetailUpdateDelay(0);                // Follow at once, not once the message loop has rested.
    customers->Open();
    orders->Open();

    customers->Next();  // Grace, who has one order.
    orders->Edit();
    orders->FieldByName("Item").SetAsString("Apple pie");
    orders->Post();
    for (customers->First(); !customers->GetEOF(); customers->Next()) {
        for (orders->First(); !orders->GetEOF(); orders->Next()) {
            std::printf("%s\t%s\n", customers->FieldByName("Name").GetAsString().c_str(),
                        orders->FieldByName("Item").GetAsString().c_str());
        }
    }

    // The ODBC recordset is read through the recordset framework instead, and is at its end on its last row.
    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString("DRIVER=SQLite3;Database=" + file);
    const auto items = New<TQXOdbcRecordset>(nullptr);
    items->SetODBCConnection(connection.get());
    items->GetSQL().GetSQLText().SetText("SELECT Item FROM Orders ORDER BY No");
    items->Open();
    int count = 0;
    for (items->MoveToFirst(); items->ODBCFetchSucess(); items->MoveToNext()) {
        ++count;
        if (items->GetEOF()) break;  // That was the last row.
    }
    std::printf("%d orders, the last %s\n", count, items->GetFieldValue("Item").AsString().c_str());
    return count == 3 ? 0 : 1;
}
