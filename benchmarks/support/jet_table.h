#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "comdataset/dao_creators.h"
#include "platform/rtl/text/format.h"

namespace qx::bench {

/// Makes a file of the engine's whose table T (Id COUNTER PRIMARY KEY, Name TEXT(40)) holds `rows` rows, by doubling.
inline bool MakeJetTable(dao::DBEngine& engine, const std::string& file, int rows) {
    std::filesystem::remove(file);
    const Ref<dao::Database> database = engine.CreateDatabase(file, dao::dbLangGeneral);
    database->Execute("CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(40))");
    database->Execute("INSERT INTO T (Name) VALUES ('a name')");
    for (int count = 1; count < rows; count *= 2) {
        database->Execute(Format("INSERT INTO T (Name) SELECT TOP %d Name FROM T", std::min(count, rows - count)));
    }
    return database->OpenRecordset("T", dao::dbOpenTable)->GetRecordCount() == rows;
}

}  // namespace qx::bench
