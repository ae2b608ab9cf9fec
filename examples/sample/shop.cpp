/*
 * Fills three databases through components that a compiled-in form describes, then prints, edits
 * and downloads through those same components. The constructor reads the form, so components can
 * be found by name from then on. MakeSampleData creates the files and opens the datasets, and has
 * to run before Print or Edit, which walk the open datasets. DownloadPriceList needs none of that
 * data, only the price server that the constructor started.
 */
#include "examples/sample/shop.h"

#include <fstream>
#include <ostream>

#include "foundation/streams/istreams.h"
#include "inet/inet_errors.h"
#include "platform/rtl/forms/form_file.h"

namespace shop {
namespace {

using namespace qx;

// The file is included in the middle of the initialiser, so it must hold an expression that a
// string_view can be made from, without a semicolon of its own.
constexpr std::string_view kShopForm =
#include "examples/sample/shop.form.inc"
    ;
constexpr std::string_view kPhoto =
#include "examples/sample/photo.bmp.inc"
    ;

// A null shows as "(none)", which keeps it apart from an empty text. This overload serves the ODBC
// and installer rows, the next one the fields of the DAO datasets.
std::string Text(const Variant& value) { return value.IsNull() ? "(none)" : value.AsString(); }
std::string Text(const TField& field) { return field.GetIsNull() ? "(none)" : field.GetAsString(); }

}  // namespace

Shop::Shop(std::filesystem::path folder)
    : folder_(std::move(folder)), module_(New<TComponent>(nullptr)), price_server_("Tea 3.50\nCake 12.25\nPie 4.00\n") {
    ReadForm(kShopForm, *module_);
    // The server chose its port while the members were being initialised, so the form cannot know
    // it and it is set here, after the form is read.
    Part<TQXHttpConnection>(*module_, "PriceSite").SetServerPort(static_cast<Word>(price_server_.Port()));
}

// Call it once for a folder: the tables are created without a test for ones that are there
// already.
void Shop::MakeSampleData() {
    // Customers and their orders, in a file of the DAO engine.
    const std::string shop = (folder_ / "shop.mdb").string();
    Part<TQXDaoEngine>(*module_, "Engine")
        .CreateDatabase(shop, slSortGeneral, cpCodePageWesternEurope, "", cyUndefined, dvVersionUndefined);
    auto& database = Part<TQXDaoDataBase>(*module_, "Database");
    database.SetDatabaseFile(shop);
    database.Execute(
        "CREATE TABLE Customers (Id COUNTER PRIMARY KEY, Name TEXT(40) NOT NULL, City TEXT(40), "
        "Photo LONGBINARY, Remarks MEMO)",
        0);
    // An index on the column by which Edit looks up its customer.
    database.Execute("CREATE INDEX ByName ON Customers (Name)", 0);
    database.Execute(
        "CREATE TABLE Orders (No COUNTER PRIMARY KEY, Customer LONG NOT NULL REFERENCES Customers (Id), "
        "Item TEXT(40), Total CURRENCY)",
        0);
    // The counter numbers the rows from 1 in this order: Ann 1, Bob 2, Cy 3. NULL stands outside
    // the quotes, so Bob has no remarks and Cy no city.
    for (const char* values : {"'Ann Archer', 'Bristol', 'Pays on delivery'", "'Bob Baker', 'Cardiff', NULL",
                               "'Cy Cooper', NULL, 'New this year'"})
        database.Execute(std::string("INSERT INTO Customers (Name, City, Remarks) VALUES (") + values + ")", 0);
    // The first value is the customer's Id, so these rows must follow the customers they refer to.
    // Ann gets Tea and Cake, Bob gets Pie, and Cy has no order.
    for (const char* values : {"1, 'Tea', 3.5", "1, 'Cake', 12.25", "2, 'Pie', 4"})
        database.Execute(std::string("INSERT INTO Orders (Customer, Item, Total) VALUES (") + values + ")", 0);
    // Opened only now, when the tables exist and hold their rows.
    Customers().Open();
    Orders().Open();
    Part<TQXDaoDataset>(*module_, "CustomerList").Open();

    // A BLOB is written through its field.
    Customers().First();
    Customers().Edit();
    Customers().FieldByName("Photo").SetAsString(std::string(kPhoto));
    Customers().Post();

    // Notes in an SQLite database, edited over ODBC.
    auto& notes = Part<TQXOdbcConnection>(*module_, "Notes");
    notes.SetConnectionString("DRIVER=SQLite3;Database=" + (folder_ / "notes.db").string());
    notes.ExecuteSQL("CREATE TABLE notes (id INTEGER PRIMARY KEY, note VARCHAR(80))");
    notes.ExecuteSQL("INSERT INTO notes VALUES (1, 'Open at nine'), (2, 'Closed on Sundays')");
    Notes().Open();

    // The features of an installer file. Its create mode makes a new database in place of a file that must exist.
    const std::string setup = (folder_ / "shop.msi").string();
    std::ofstream{setup};
    auto& installer = Part<TQXMsiDatabase>(*module_, "Installer");
    installer.SetMsiDBFileName(setup);
    installer.ExecuteSQL(
        "CREATE TABLE Feature (Feature CHAR(38) NOT NULL, Title CHAR(64), Level SHORT "
        "PRIMARY KEY Feature)");
    installer.ExecuteSQL("INSERT INTO Feature (Feature, Title, Level) VALUES ('Main', 'The shop', 1)");
    installer.ExecuteSQL("INSERT INTO Feature (Feature, Title, Level) VALUES ('Help', 'Its manual', 3)");
    Features().Open();
}

void Shop::Print(std::ostream& out) {
    out << "Customers and their orders (DAO):\n";
    TQXDaoDataset& customers = Customers();
    // A DAO dataset moves past its last row before GetEOF is true, so this loop sees the last
    // customer too.
    for (customers.First(); !customers.GetEOF(); customers.Next()) {
        out << "  " << customers.FieldByName("Id").GetAsString() << "  " << customers.FieldByName("Name").GetAsString()
            << ", " << Text(customers.FieldByName("City")) << ", " << Text(customers.FieldByName("Remarks"))
            << ", photo of " << customers.FieldByName("Photo").GetAsString().size() << " bytes\n";
        // The orders follow the customer.
        TQXDaoDataset& orders = Orders();
        // First is called anew for each customer, as the previous round left the orders at their
        // end.
        for (orders.First(); !orders.GetEOF(); orders.Next()) {
            out << "      order " << orders.FieldByName("No").GetAsString() << ": "
                << orders.FieldByName("Item").GetAsString() << ", " << orders.FieldByName("Total").GetAsString()
                << '\n';
        }
    }

    // These recordsets report their end on the last row, not after it, so they are walked by position.
    out << "Notes (SQLite over ODBC):\n";
    TQXOdbcRecordset& notes = Notes();
    for (int row = 1; row <= notes.GetCount(); ++row) {
        notes.SetPosition(row);
        out << "  " << Text(notes.GetFieldValue("id")) << "  " << Text(notes.GetFieldValue("note")) << '\n';
    }

    out << "Features (installer file):\n";
    TQXMsiRecordset& features = Features();
    for (int row = 1; row <= features.GetCount(); ++row) {
        features.SetPosition(row);
        out << "  " << Text(features.GetFieldValue("Feature")) << "  " << Text(features.GetFieldValue("Title"))
            << ", level " << Text(features.GetFieldValue("Level")) << '\n';
    }
}

void Shop::Edit(std::ostream& out) {
    TQXDaoDataset& customers = Customers();
    // Relies on the row that MakeSampleData added; the edit below applies to the current row,
    // which Locate is to make Cy Cooper's.
    customers.Locate("Name", "Cy Cooper");
    customers.Edit();
    customers.FieldByName("City").SetAsString("Dundee");
    customers.Post();
    out << "Wrote: Cy Cooper lives in " << customers.FieldByName("City").GetAsString() << '\n';

    // Setting a field starts an edit, and applying it writes the row by its key.
    TQXOdbcRecordset& notes = Notes();
    notes.MoveToFirst();
    notes.SetFieldValue("note", "Open at eight");
    notes.Applychanges();
    out << "Wrote: note 1 is now \"" << Text(notes.GetFieldValue("note")) << "\"\n";

    TQXMsiRecordset& features = Features();
    // The message below names Help outright, so this counts on Help being the last row. Its level
    // goes from 3 to 2.
    features.MoveToLast();
    features.SetFieldValue("Level", 2);
    features.ApplyChanges();
    out << "Wrote: feature Help is now at level " << Text(features.GetFieldValue("Level")) << '\n';
}

std::string Shop::DownloadPriceList(const TProgressCallbackProc& onProgress) {
    const Ref<IQXHttpRequest> request =
        Part<TQXHttpConnection>(*module_, "PriceSite").CreateHttpRequest("GET", "/prices.txt", 0, "");
    request->SendRequest("", nullptr, 0);
    // The status is checked before the body is read, with 200 as the one code accepted, so that an
    // error page is not taken for the price list.
    HttpCheck(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, 0), {200}, "", nullptr, "DownloadPriceList");
    const auto prices = New<TMemoryStream>();
    // The adapter gives the request an interface to write to, while the bytes gather in the memory
    // stream, which is read once the transfer is over.
    request->ReadResponseContent(NewRef<TQXStreamAdapter>(prices.get(), false, true).get(), onProgress);
    return prices->GetBytes();
}

}  // namespace shop
