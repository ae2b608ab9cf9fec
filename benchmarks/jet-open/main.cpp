// Opens a table recordset and reads its first row, on a table of 1,000,000 rows against one of 1,000.

#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "comdataset/dao_creators.h"
#include "platform/rtl/text/format.h"

namespace {

using namespace qx;

/// A file whose table T holds `rows` rows, made by doubling.
bool MakeFile(dao::DBEngine& engine, const std::string& file, int rows) {
    std::filesystem::remove(file);
    const Ref<dao::Database> database = engine.CreateDatabase(file, dao::dbLangGeneral);
    database->Execute("CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(40))");
    database->Execute("INSERT INTO T (Name) VALUES ('first')");
    for (int count = 1; count < rows; count *= 2) {
        database->Execute(Format("INSERT INTO T (Name) SELECT TOP %d Name FROM T", std::min(count, rows - count)));
    }
    return database->OpenRecordset("T", dao::dbOpenTable)->GetRecordCount() == rows;
}

std::int64_t OpenAndRead(dao::DBEngine& engine, const std::string& file) {
    const Ref<dao::Database> database = engine.OpenDatabase(file);
    const Ref<dao::Recordset> rows = database->OpenRecordset("T", dao::dbOpenTable);
    return rows->GetCollect("Id").AsInteger() + std::ssize(rows->GetCollect("Name").AsString());
}

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const Ref<dao::DBEngine> engine = CoDBEngine::Create(dlDAO36);
    if (!MakeFile(*engine, "bench-large.mdb", 1000000) || !MakeFile(*engine, "bench-small.mdb", 1000)) return 1;
    return bench::PrintRatio([&] { return OpenAndRead(*engine, "bench-large.mdb"); },
                             [&] { return OpenAndRead(*engine, "bench-small.mdb"); }, 15);
}
