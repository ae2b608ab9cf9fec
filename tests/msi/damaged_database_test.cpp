#include <cstring>
#include <random>

#include "msi/msi_recordset.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/text.h"
#include "tests/support/testing.h"

// libgsf loses memory on some damaged files, which tests/support/leaks.txt lets pass. The full stack of each allocation
// shows whether it was libgsf's: the fast unwinder stops at the first frame without a frame pointer.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace qx::test {
namespace {

constexpr std::size_t kSector = 512;

/// A database with a few tables, a stream and summary information, built by msibuild.
std::string BuildDatabase(const TempFolder& folder) {
    const std::string file = folder / "whole.msi";
    std::string command = "msibuild " + file +
                          " -q 'CREATE TABLE T (ID SHORT NOT NULL, NAME CHAR(20), QTY LONG PRIMARY KEY ID)'"
                          " -q 'CREATE TABLE Property (Property CHAR(72) NOT NULL, Value CHAR(0) PRIMARY KEY Property)'"
                          " -q \"INSERT INTO Property (Property, Value) VALUES ('ProductCode', "
                          "'{12345678-1234-1234-1234-123456789ABC}')\"";
    for (int row = 1; row <= 30; ++row)
        command += " -q \"INSERT INTO T (ID, NAME, QTY) VALUES (" + std::to_string(row) + ", 'name " +
                   std::to_string(row) + "', " + std::to_string(row * 7) + ")\"";
    std::string blob(3000, '\0');
    std::mt19937 random(7);
    for (char& c : blob) c = static_cast<char>(random());
    WriteFileBytes(folder / "blob", blob);
    EXPECT_EQ(RunCommand(command + " && msibuild " + file + " -a Blob " + folder / "blob" + " && msibuild " + file +
                         " -s Test QX ';1033' '{11111111-2222-3333-4444-555555555555}'")
                  .status,
              0);
    return ReadFileBytes(file);
}

/// The same damaged copies every time: bits flipped, the file cut short, a sector zeroed, two sectors swapped.
std::vector<std::string> Mutants(const std::string& whole, int count) {
    std::mt19937 random(20261229);
    const std::size_t sectors = whole.size() / kSector;
    std::vector<std::string> mutants;
    for (int number = 0; number < count; ++number) {
        std::string& mutant = mutants.emplace_back(whole);
        switch (number % 4) {
            case 0:
                for (std::uint32_t flips = 1 + random() % 4; flips > 0; --flips)
                    mutant[random() % mutant.size()] ^= static_cast<char>(1 << random() % 8);
                break;
            case 1: mutant.resize(random() % whole.size()); break;
            case 2: std::memset(&mutant[random() % sectors * kSector], 0, kSector); break;
            default: {
                const std::size_t a = random() % sectors * kSector, b = random() % sectors * kSector;
                std::swap_ranges(&mutant[a], &mutant[a] + kSector, &mutant[b]);
            }
        }
    }
    return mutants;
}

/// Every field of every row of every table that the catalogue names.
void ReadEverything(TQXMsiDatabase& database) {
    const auto open = [&](const std::string& sql) {
        auto rows = New<TQXMsiRecordset>(nullptr);
        rows->SetMsiDatabase(&database);
        rows->GetSQL().GetSQLText().SetText(sql);
        rows->Open();
        return rows;
    };
    const auto tables = open("SELECT * FROM _Tables");
    for (int table = 1; table <= tables->GetCount(); ++table) {
        tables->SetPosition(table);
        const auto rows = open("SELECT * FROM `" + tables->GetFieldValue("Name").AsString() + '`');
        for (int row = 1; row <= rows->GetCount(); ++row) {
            rows->SetPosition(row);
            for (int field = 1; field <= rows->AskInteger(Ord(ivFieldCount)); ++field) rows->GetFieldValue(field);
        }
    }
}

TEST(DamagedDatabase, EveryDamagedCopyIsReadOrRefusedWithAnInstallerError) {
    const TempFolder folder;
    const std::string whole = BuildDatabase(folder);
    ASSERT_GE(whole.size(), 8 * kSector);
    const std::string file = folder / "damaged.msi";
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(file);

    int refused = 0, read = 0, mutant = 0;
    for (const std::string& bytes : Mutants(whole, 320)) {
        SCOPED_TRACE("mutant " + std::to_string(mutant));
        WriteFileBytes(file, bytes);
        // A copy to be changed is opened as one only to be read.
        database->SetAccessMode(mutant++ % 2 ? maReadonly : maTransact);
        try {
            ReadEverything(*database);
            database->Close();
            ++read;
        } catch (const EMsiError& error) {
            database->Close();
            const bool opening = error.GetRoutineName() == "AllocHandle";
            EXPECT_TRUE(Pos("Installer API Error", error.Message) && (!opening || Pos(file, error.Message)))
                << error.Message;
            ++refused;
        }
        EXPECT_EQ(ReadFileBytes(file), bytes);
    }
    RecordProperty("refused", refused);
    EXPECT_GT(refused, 40);
    EXPECT_GT(read, 40);
}

}  // namespace
}  // namespace qx::test
