// A DAO database made from scratch, filled in one transaction, and searched: Seek on an index, Locate, and Find with
// a criteria text, each answering through NoMatch whether it found a row.

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "dao/dao_dataset.h"

int main() {
    using namespace qx;
    using Clock = std::chrono::steady_clock;

    // The engine makes no file that is there already: start afresh on each run.
    std::filesystem::remove("shop.mdb");
    auto engine = New<TQXDaoEngine>(nullptr);
    engine->CreateDatabase("shop.mdb", slSortGeneral, cpCodePageWesternEurope, "secret", cyUndefined,
                           dvVersionUndefined);

    auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDatabaseFile("shop.mdb");
    database->SetJetDBPassword("secret");
    database->Execute("CREATE TABLE Orders (Id COUNTER PRIMARY KEY, CustNo LONG, Note MEMO)", 0);

    auto orders = New<TQXDaoDataset>(nullptr);
    orders->SetDAODatabase(database.get());
    orders->SetTableName("Orders");  // rtTable, the default; or rtQuery with SetSQLText(...)
    orders->Open();
    orders->AppendRecord({Variant(), 7, "First"});

    // Each append alone is a transaction of its own; in one, 2,000 of them take a third of the time.
    const auto started = Clock::now();
    database->BeginTrans();
    for (int order = 1; order <= 2000; ++order) orders->AppendRecord({Variant(), order % 100, "Order"});
    database->CommitTrans(0);
    std::printf("2,000 orders in %.2f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    // Seek needs an index that orders the table by the fields it compares. The dataset knows the indexes that the
    // table had when it opened.
    database->Execute("CREATE INDEX ByCustomer ON Orders (CustNo)", 0);
    orders->Close();
    orders->Open();
    orders->SetIndex("ByCustomer");
    const bool sought = orders->Seek("=", 42, true);  // true: the dataset moves to the row found.
    std::printf("Seek 42: %s, NoMatch %d\n", sought ? orders->FieldByName("Id").GetAsString().c_str() : "-",
                orders->NoMatch());
    orders->Seek(">=", 1000, true);
    const bool missed = orders->NoMatch();  // No customer number is that high; the dataset stays where it was.
    std::printf("Seek >= 1000: NoMatch %d\n", missed);

    // Locate picks the route: on a table, Seek on an index of its fields; on a query, Find.
    const bool located = orders->Locate("CustNo", 7);
    std::printf("Locate 7: %d, note %s\n", located, orders->FieldByName("Note").GetAsString().c_str());

    // Find takes any criteria, on the rows of a query.
    auto first = New<TQXDaoDataset>(nullptr);
    first->SetDAODatabase(database.get());
    first->SetRecordSetType(rtQuery);
    first->SetSQLText("SELECT Id, CustNo, Note FROM Orders ORDER BY Id");
    first->Open();
    const bool found = first->SearchForRecord("CustNo = 7 AND Note = 'Order'", &TQXDaoBaseDataset::COMFindFirst, true);
    std::printf("Find: %s, NoMatch %d\n", found ? first->FieldByName("Id").GetAsString().c_str() : "-",
                first->NoMatch());
    return sought && missed && located && found ? 0 : 1;
}
