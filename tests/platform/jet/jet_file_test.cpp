#include <cstdlib>
#include <filesystem>

#include "platform/rtl/text/numbers.h"
#include "tests/platform/jet/fixture.h"

namespace qx::dao {
namespace {

/// The files that Jet itself wrote, in the folder that QX_JET_SAMPLES names.
class JetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const char* samples = std::getenv("QX_JET_SAMPLES");
        if (!samples) GTEST_SKIP() << "QX_JET_SAMPLES does not name a folder of Jet files";
        for (const auto& entry : std::filesystem::directory_iterator(samples)) {
            if (entry.path().extension() == ".mdb") files.push_back(entry.path());
        }
        ASSERT_FALSE(files.empty());
    }

    /// A value as mdb-export prints it.
    static std::string Exported(const Variant& value) {
        if (value.Type() == varBoolean) return value.AsBoolean() ? "1" : "0";
        if (value.Type() == varCurrency) return CurrToStrF(value.AsCurrency(), ffFixed, 4);
        return value.IsNull() ? "" : value.IsBytes() ? BinToHex(value.Text()) : Show(value);
    }

    static std::string Export(Database* db, const std::string& table) {
        std::string text;
        for (const auto rows = db->OpenRecordset(table); !rows->GetEOF(); rows->MoveNext()) {
            std::vector<std::string> values;
            for (int i = 0; i < rows->GetFields()->GetCount(); ++i) values.push_back(Exported(rows->GetCollect(i)));
            text += Join(values, ",") + "\n";
        }
        return text;
    }

    static std::vector<std::string> Tables(Database* db) {
        auto names = Split(Names(db->GetTableDefs()), ',');
        std::erase(names, "MSysObjects");
        return names;
    }

    static std::string ExportAll(Database* db) {
        std::string text;
        for (const std::string& table : Tables(db)) text += table + "\n" + Export(db, table);
        return text;
    }

    std::vector<std::string> files;
    test::TempFolder folder;
    Ref<DBEngine> engine = NewEngine();
};

TEST_F(JetFiles, ShowWhatMdbExportPrints) {
    for (const std::string& file : files) {
        const auto db = engine->OpenDatabase(file);
        EXPECT_EQ(Join(Tables(db), "\n") + "\n", test::RunCommand("mdb-tables -1 '" + file + "' | sort").output);
        for (const std::string& table : Tables(db)) {
            const std::string command = "mdb-export -H -Q -b hex -D '%F %T' -T '%F %T' '" + file + "' '" + table + "'";
            EXPECT_EQ(Export(db, table), test::RunCommand(command).output) << command;
        }
    }
}

TEST_F(JetFiles, AreReadOnlyUntilCompacted) {
    for (const std::string& file : files) {
        const auto db = engine->OpenDatabase(file);
        const std::string table = Tables(db)[0];
        EXPECT_FALSE(db->GetUpdatable() || db->OpenRecordset(table)->GetUpdatable());
        EXPECT_FAILS(db->Execute("DELETE FROM " + table), "can only be read");
        EXPECT_GT(db->GetTableDefs()->GetItem(table)->GetIndexes()->GetCount(), 0);

        const std::string copy = folder / std::filesystem::path(file).filename();
        engine->CompactDatabase(file, copy);
        const auto own = engine->OpenDatabase(copy);
        EXPECT_EQ(ExportAll(own), ExportAll(db));
        EXPECT_GT(own->ExecuteSQL("DELETE FROM " + table), 0);
    }
}

TEST_F(JetFiles, AskForTheirPassword) {
    const std::string copy = folder / "locked.mdb";
    for (const std::string& file : files) {
        std::string bytes = Contents(file);
        bytes[0x42] ^= 'k';  // The header is enciphered by an exclusive or, so this is the password "k".
        WriteFile(copy, bytes);
        EXPECT_FAILS(engine->OpenDatabase(copy), "Not a valid password");
        EXPECT_FALSE(Tables(engine->OpenDatabase(copy, false, true, ";pwd=k")).empty());
    }
}

}  // namespace
}  // namespace qx::dao
