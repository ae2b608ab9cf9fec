// A window with a grid over a table of a DAO database that it makes on the spot. The grid edits the table: a row is
// written when the cursor leaves it.
// usage: grid_window      close the window to end

#include <cstdio>
#include <filesystem>

#include "dao/dao_dataset.h"
#include "dbcontrols/data_grid.h"
#include "platform/data/data_source.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/form.h"

int main() {
    using namespace qx;
    try {
        // The engine makes no file that is there already: start afresh on each run.
        std::filesystem::remove("customers.mdb");
        auto engine = New<TQXDaoEngine>(nullptr);
        engine->CreateDatabase("customers.mdb", slSortGeneral, cpCodePageWesternEurope, "", cyUndefined,
                               dvVersionUndefined);
        auto database = New<TQXDaoDataBase>(nullptr);
        database->SetDatabaseFile("customers.mdb");
        database->Execute("CREATE TABLE Customers (Id COUNTER PRIMARY KEY, Name TEXT(40), City TEXT(40))", 0);

        auto customers = New<TQXDaoDataset>(nullptr);
        customers->SetDAODatabase(database.get());
        customers->SetTableName("Customers");
        customers->Open();
        customers->AppendRecord({Variant(), "Ada", "London"});
        customers->AppendRecord({Variant(), "Grace", "Arlington"});
        customers->AppendRecord({Variant(), "Linus", "Helsinki"});
        customers->First();

        // The window owns what it holds, and frees it first: it goes before the dataset it shows.
        auto window = New<TForm>(nullptr);
        window->SetCaption("Customers");
        window->SetBounds(100, 100, 480, 240);
        auto* source = New<TDataSource>(window.get()).release();
        source->SetDataSet(customers.get());
        auto* grid = New<TQXDBDataGrid>(window.get()).release();
        grid->SetParent(window.get());
        grid->SetAlign(alClient);
        grid->SetDataSource(source);

        std::printf("Showing %d customers; close the window to end.\n", customers->GetRecordCount());
        std::fflush(stdout);
        Application().Run(*window);  // Until the window is closed.
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "grid_window: %s\n", error.what());
        return 1;
    }
}
