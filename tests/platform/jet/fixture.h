#pragma once

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/com/class_table.h"
#include "platform/jet/dao.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "tests/support/testing.h"

/// Expects the statement to fail as the engine does, with that text in its description.
#define EXPECT_FAILS(statement, text) \
    EXPECT_THAT(::qx::test::ThrownMessage<::qx::EOleException>([&] { statement; }), ::testing::HasSubstr(text))

namespace qx::dao {

inline Ref<DBEngine> NewEngine(const TGUID& classId = Class_DAO36_DBEngine) {
    Ref<DBEngine> engine;
    EXPECT_EQ(CoCreateInstance(classId, engine), S_OK);
    return engine;
}

inline std::string Show(const Variant& value) {
    if (value.Type() == varDate) return FormatDateTime("yyyy-mm-dd hh:nn:ss", value.AsDateTime());
    if (value.Type() == varBoolean) return value.AsBoolean() ? "yes" : "no";
    return value.IsNull() ? "null" : value.AsString();
}

/// The rows from the current one on, as "a,b|c,d".
inline std::string Rest(Recordset* rows) {
    std::vector<std::string> lines;
    for (; !rows->GetEOF(); rows->MoveNext()) {
        std::vector<std::string> values;
        for (int i = 0; i < rows->GetFields()->GetCount(); ++i) values.push_back(Show(rows->GetCollect(i)));
        lines.push_back(Join(values, ","));
    }
    return Join(lines, "|");
}

inline std::string Rows(Database* db, const std::string& source) { return Rest(db->OpenRecordset(source)); }

template <class Collection>
std::string Names(const Ref<Collection>& items) {
    std::vector<std::string> names;
    for (int i = 0; i < items->GetCount(); ++i) names.push_back(items->GetItem(i)->GetName());
    return Join(names, ",");
}

inline void Change(Recordset* rows, const char* field, const Variant& value) {
    rows->Edit();
    rows->SetCollect(field, value);
    rows->Update();
}

inline std::string Contents(const std::string& path) {
    return (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A new database with four people in it.
class JetTest : public ::testing::Test {
protected:
    JetTest() {
        db->BeginTrans();
        db->Execute(
            "CREATE TABLE People (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, Name TEXT(10) NOT NULL, Age SHORT)");
        db->Execute("CREATE INDEX ByName ON People (Name, Age DESC)");
        for (const char* row : {"'Smith', 42", "'ann', 30", "'Émile', NULL", "'SMITH', 50"}) {
            db->Execute(Format("INSERT INTO People (Name, Age) VALUES (%s)", row));
        }
        db->CommitTrans();
    }

    /// The same file through another connection.
    Ref<Database> OpenElsewhere() { return engine->CreateWorkspace("other", "Admin", "")->OpenDatabase(path); }

    test::TempFolder folder;
    std::string path = folder / "test.mdb";
    Ref<DBEngine> engine = NewEngine();
    Ref<Database> db = engine->CreateDatabase(path, dbLangGeneral);
};

}  // namespace qx::dao
