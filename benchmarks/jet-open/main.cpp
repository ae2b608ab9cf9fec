// Opens a table recordset and reads its first row, on a table of 1,000,000 rows against the same on 1,000 rows.

#include <filesystem>

#include "benchmarks/support/jet_tables.h"
#include "benchmarks/support/ratio.h"

namespace {

using namespace qx;

/// Enough openings for the time to be measured well.
constexpr int kOpenings = 200;

bench::Work OpenAndReadFirst(const Ref<dao::Database>& db) {
    return [db] {
        std::int64_t sum = 0;
        for (int i = 0; i < kOpenings; ++i) {
            const Ref<dao::Recordset> rows = db->OpenRecordset("Rows", dao::dbOpenTable);
            sum += rows->GetCollect("Id").AsInteger() + std::ssize(rows->GetCollect("Name").AsString());
        }
        return sum;
    };
}

}  // namespace

int main() try {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = bench::JetEngine();
    const Ref<dao::Database> large = bench::JetTable(*engine, "bench-open-large.mdb", 1'000'000);
    const Ref<dao::Database> small = bench::JetTable(*engine, "bench-open-small.mdb", 1'000);
    return bench::PrintRatio(OpenAndReadFirst(large), OpenAndReadFirst(small));
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
