// Statements of the Jet dialect, as a DAO database translates and runs them.

#include "fuzz/fuzz_target.h"
#include "platform/com/class_table.h"
#include "platform/jet/dao.h"

namespace qx {
namespace {

dao::Database* SampleDatabase() {
    // Built on the first call and shared by all later inputs, so the tables must survive whatever
    // a statement does to them.
    static const Ref<dao::Database> db = [] {
        Ref<dao::DBEngine> engine;
        CoCreateInstance(dao::Class_DAO36_DBEngine, engine);
        Ref<dao::Database> made = engine->CreateDatabase(fuzz::ScratchFolder() + "/fuzz.mdb", dao::dbLangGeneral);
        made->Execute("CREATE TABLE People (Id COUNTER PRIMARY KEY, Name TEXT(10) NOT NULL, Age SHORT, Born DATETIME)");
        made->Execute("CREATE TABLE Orders (No LONG PRIMARY KEY, Id LONG REFERENCES People (Id), Total CURRENCY)");
        made->Execute("INSERT INTO People (Name, Age, Born) VALUES ('Smith', 42, #1/2/1980#)");
        // The counter gave Smith the Id 1, which this order needs to satisfy its reference to
        // People.
        made->Execute("INSERT INTO Orders VALUES (1, 1, 0.1)");
        return made;
    }();
    return db.get();
}

}  // namespace
}  // namespace qx

QX_FUZZ_TARGET(jet_sql) {
    using namespace qx;
    dao::Database* db = SampleDatabase();
    const std::string sql(input);
    try {
        const Ref<dao::Recordset> rows = db->OpenRecordset(sql);
        // The limit keeps a join with a huge result from stalling the run.
        for (int count = 0; !rows->GetEOF() && count < 100; ++count) {
            for (int i = 0; i < rows->GetFields()->GetCount(); ++i) rows->GetCollect(i);
            rows->MoveNext();
        }
    } catch (const Exception&) {
    }
    // The statement may change or drop the sample tables, and the rollback restores them for the
    // next input. Errors are swallowed in between so that Rollback is reached after a failure too.
    db->BeginTrans();
    try {
        db->Execute(sql);
    } catch (const Exception&) {
    }
    db->Rollback();
}
