// The DAO datasets of docs/comdataset.md: a detail that follows its master, a search and an edit, and a link that
// reads several rows at once.

#include <cstdio>
#include <string>

#include "dao/dao_dataset.h"
#include "platform/data/data_source.h"

// Fills a new database with one customer and three orders, then reads the orders through one
// dataset twice: row by row with First and Next, and by row number through a data link. The query
// takes its CustNo from the current customer, so the customers are opened first. The exit code is
// 0 only when both the total and the collected notes match.
int main() {
    using namespace qx;
    auto engine = New<TQXDaoEngine>(nullptr);
    engine->CreateDatabase("orders.mdb", slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
    auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDatabaseFile("orders.mdb");
    database->Execute("CREATE TABLE Customers (CustNo LONG PRIMARY KEY, Name TEXT(40))", 0);
    database->Execute("CREATE TABLE Orders (OrderNo LONG PRIMARY KEY, CustNo LONG, Amount DOUBLE, Note TEXT(40))", 0);
    database->Execute("INSERT INTO Customers VALUES (7, 'Ada')", 0);
    for (const char* order : {"1041, 7, 10, ''", "1042, 7, 32, ''", "1043, 8, 5, ''"})
        database->Execute(std::string("INSERT INTO Orders VALUES (") + order + ")", 0);

    auto customers = New<TQXDaoDataset>(nullptr);
    customers->SetDAODatabase(database.get());
    customers->SetTableName("Customers");
    customers->Open();
    auto* customerSource = New<TDataSource>(customers.get()).release();  // Freed with the customers.
    customerSource->SetDataSet(customers.get());
    auto orders = New<TQXDaoDataset>(nullptr);
    orders->SetDAODatabase(database.get());
    orders->SetDetailUpdateDelay(0);
    double total = 0;

    orders->SetRecordSetType(rtQuery);
    orders->SetSQLText("SELECT * FROM Orders WHERE CustNo = :CustNo");
    orders->SetMasterSource(customerSource);  // Or: orders->GetParams().ParamByName("CustNo").SetValue(7);
    orders->Open();

    // Adds 10 and 32 to 42; order 1043 belongs to customer 8 and would make it 47.
    for (orders->First(); !orders->GetEOF(); orders->Next()) total += orders->FieldByName("Amount").GetAsFloat();

    // The loop has left the dataset at its end, so the edit needs Locate to make order 1042
    // current first.
    if (orders->Locate("OrderNo", 1042)) {
        orders->Edit();
        orders->FieldByName("Note").SetAsString("Paid");
        orders->Post();  // When it throws, the edit is still pending.
    }
    std::printf("Ada's orders: %g\n", total);

    auto source = New<TDataSource>(nullptr);
    source->SetDataSet(orders.get());
    auto rows = New<TDataLink>();
    TDataLink& link = *rows;
    link.SetBufferCount(5);
    link.SetDataSource(source.get());
    TField& field = orders->FieldByName("Note");
    std::string notes;
    const auto Draw = [&](int row, const std::string& text) { notes += std::to_string(row) + ":" + text + " "; };

    for (int row = 0; row < link.GetRecordCount(); ++row) {
        // One field object serves both rows, so its text is read while the result of ShowRecord is
        // still held.
        const auto shown = link.ShowRecord(row);
        Draw(row, field.GetDisplayText());
    }
    std::printf("%s\n", notes.c_str());
    // Order 1041 has an empty note and gives "0: ", order 1042 gives "1:Paid ".
    return total == 42 && notes == "0: 1:Paid " ? 0 : 1;
}
