// Opens a table recordset and reads its first row, on a table of 1,000,000 rows against one of 1,000.

#include <filesystem>

#include "benchmarks/support/jet_table.h"
#include "benchmarks/support/ratio.h"

namespace {

using namespace qx;

std::int64_t OpenAndRead(dao::DBEngine& engine, const std::string& file) {
    const Ref<dao::Database> database = engine.OpenDatabase(file);
    const Ref<dao::Recordset> rows = database->OpenRecordset("T", dao::dbOpenTable);
    return rows->GetCollect("Id").AsInteger() + std::ssize(rows->GetCollect("Name").AsString());
}

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO36);
    if (!bench::MakeJetTable(*engine, "bench-large.mdb", 1000000) ||
        !bench::MakeJetTable(*engine, "bench-small.mdb", 1000))
        return 1;
    return bench::PrintRatio([&] { return OpenAndRead(*engine, "bench-large.mdb"); },
                             [&] { return OpenAndRead(*engine, "bench-small.mdb"); }, 15);
}
