// Opens an SQLite database over ODBC, fills a table and prints its rows through a recordset.
// usage: first-program [FILE]      without a file, the database lives in memory

#include <cstdio>
#include <string>

#include "odbc/connection.h"
#include "odbc/recordset.h"

int main(int argc, char** argv) {
    using namespace qx;
    const std::string file = argc > 1 ? argv[1] : ":memory:";

    const auto environment = New<TQXOdbcEnvironment>(nullptr);
    const auto connection = New<TQXOdbcConnection>(nullptr);
    connection->SetODBCEnvironment(environment.get());
    connection->SetConnectionString("DRIVER=SQLite3;Database=" + file);
    connection->Open();  // Opens the environment too.

    connection->ExecuteSQL("CREATE TABLE IF NOT EXISTS Customers (Id INTEGER PRIMARY KEY, Name VARCHAR(40))");
    connection->ExecuteSQL("INSERT INTO Customers (Name) VALUES ('Ada'), ('Grace'), ('Linus')");

    const auto customers = New<TQXOdbcRecordset>(nullptr);
    customers->SetODBCConnection(connection.get());
    customers->GetSQL().GetSQLText().SetText("SELECT Id, Name FROM Customers ORDER BY Id");
    customers->Open();
    // A scrollable recordset is at its end on its last row, so count the rows rather than wait for GetEOF.
    for (int row = 1; row <= customers->GetCount(); ++row) {
        customers->SetPosition(row);
        std::printf("%s\t%s\n", customers->GetFieldValue("Id").AsString().c_str(),
                    customers->GetFieldValue("Name").AsString().c_str());
    }
}
