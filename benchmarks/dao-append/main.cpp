// Appends 2,000 records to a table through a DAO dataset, each committed on its own, against the same appends inside
// one transaction.

#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "dao/dao_dataset.h"
#include "platform/rtl/text/format.h"

namespace {

using namespace qx;

constexpr char kFile[] = "bench-dao-append.mdb";
constexpr int kRows = 2000;

bool MakeFile() {
    std::filesystem::remove(kFile);
    const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO35);
    engine->CreateDatabase(kFile, dao::dbLangGeneral)
        ->Execute("CREATE TABLE T (Id LONG PRIMARY KEY, Name TEXT(40), City TEXT(40), Qty LONG)");
    return true;
}

std::int64_t Append(bool inTransaction) {
    const auto database = New<TQXDaoDataBase>(nullptr);
    database->SetDatabaseFile(kFile);
    database->Open();
    database->Execute("DELETE FROM T", 0);
    const auto rows = New<TQXDaoDataset>(nullptr);
    rows->SetDAODatabase(database.get());
    rows->SetTableName("T");
    rows->Open();
    if (inTransaction) database->BeginTrans();
    for (int row = 1; row <= kRows; ++row) {
        rows->AppendRecord({row, Format("name %d", row), Format("city %d", row % 97), row % 1000});
    }
    if (inTransaction) database->CommitTrans(0);
    rows->Close();
    return database->OpenRecordset("SELECT count(*) FROM T", {}, {}, {})->GetCollect(0).AsInteger();
}

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return MakeFile() ? bench::PrintRatio([] { return Append(false); }, [] { return Append(true); }, 3) : 1;
}
