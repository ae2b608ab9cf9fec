#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "msi/msi_recordset.h"
#include "platform/com/structured_storage.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"
#include "tests/support/child_process.h"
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

/// Every field of every row of every table that the catalogue names; answers their names.
Log ReadEverything(TQXMsiDatabase& database) {
    const auto open = [&](const std::string& sql) {
        auto rows = New<TQXMsiRecordset>(nullptr);
        rows->SetMsiDatabase(&database);
        rows->GetSQL().GetSQLText().SetText(sql);
        rows->Open();
        return rows;
    };
    const auto tables = open("SELECT * FROM _Tables");
    Log names;
    for (int table = 1; table <= tables->GetCount(); ++table) {
        tables->SetPosition(table);
        names.push_back(tables->GetFieldValue("Name").AsString());
        const auto rows = open("SELECT * FROM `" + names.back() + '`');
        for (int row = 1; row <= rows->GetCount(); ++row) {
            rows->SetPosition(row);
            for (int field = 1; field <= rows->AskInteger(Ord(ivFieldCount)); ++field) rows->GetFieldValue(field);
        }
    }
    return names;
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

/// A database of `tables` tables T1, T2, ... of a few rows each, of keys, integers, texts and nulls. One of them holds
/// a text longer than 64 KiB, which the string pool stores in a form of its own.
std::string BuildTables(const TempFolder& folder, int tables) {
    const std::string file = folder / "whole.msi";
    std::string command = "msibuild " + file;
    for (int table = 1; table <= tables; ++table) {
        const std::string name = "T" + std::to_string(table);
        std::string idt = "Key\tNumber\tCount\tText\tNote\r\ns72\ti2\tI4\tL255\tS0\r\n" + name + "\tKey\r\n";
        for (int row = 1; row <= 1 + table % 6; ++row) {
            idt += Format("%s.%d\t%d\t%s\ttext %d\t%s\r\n", name, row, row * table, row % 3 ? IntToStr(row * 7) : "",
                          row + table,
                          row == 2 && table == 2 ? std::string(70000, 'n')
                          : row % 2              ? "note"
                                                 : "");
        }
        WriteFileBytes(folder / (name + ".idt"), idt);
        command += " -i " + folder / (name + ".idt");
    }
    EXPECT_EQ(RunCommand(command).status, 0);
    return ReadFileBytes(file);
}

/// The name under which a table is stored: a mark, then pairs of the characters 0-9, A-Z, a-z, "." and "_" packed into
/// one character each.
WideString StreamName(std::string_view table) {
    constexpr std::string_view kPacked = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._";
    WideString name(1, u'\x4840');
    for (std::size_t at = 0; at < table.size(); ++at) {
        const std::size_t first = kPacked.find(table[at]);
        const std::size_t second = at + 1 < table.size() ? kPacked.find(table[at + 1]) : kPacked.npos;
        if (second == kPacked.npos) {
            name += static_cast<char16_t>(0x4800 + first);
        } else {
            name += static_cast<char16_t>(0x3800 + first + (second << 6));
            ++at;
        }
    }
    return name;
}

/// Damage to one stream of the database: bits flipped, cut short, a run of bytes zeroed or made random.
struct StreamDamage {
    std::string table;
    int kind;
    std::uint32_t seed;

    std::string Describe() const {
        return table + " " + (const char*[]){"flipped", "cut", "zeroed", "scrambled"}[kind] + " " + IntToStr(seed);
    }

    void ApplyTo(std::string& bytes) const {
        std::mt19937 random(seed);
        if (bytes.empty()) {
            bytes.assign(1 + random() % 8, static_cast<char>(random()));
            return;
        }
        const std::size_t at = random() % bytes.size(),
                          run = std::min<std::size_t>(1 + random() % 12, bytes.size() - at);
        switch (kind) {
            case 0:
                for (std::uint32_t flips = 1 + random() % 4; flips > 0; --flips)
                    bytes[random() % bytes.size()] ^= static_cast<char>(1 << random() % 8);
                break;
            case 1: bytes.resize(at); break;
            case 2: std::fill_n(&bytes[at], run, '\0'); break;
            default: std::generate_n(&bytes[at], run, [&] { return static_cast<char>(random()); });
        }
    }
};

/// Rewrites the stream of one table in the file, which stays a sound compound file; `change` is given its bytes.
template <class Change>
void Rewrite(const std::string& file, const WideString& stored, Change change) {
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(file, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root), S_OK);
    const std::string name = ToUtf8(stored);
    Ref<IStream> stream;
    std::string bytes;
    if (Succeeded(root->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream))) {
        STATSTG facts;
        ASSERT_EQ(stream->Stat(&facts, STATFLAG_NONAME), S_OK);
        bytes.resize(facts.Size);
        ASSERT_EQ(stream->Read(bytes.data(), static_cast<LongWord>(bytes.size()), nullptr), S_OK);
        stream = nullptr;
    }
    change(bytes);
    ASSERT_EQ(root->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream), S_OK);
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<LongWord>(bytes.size()), nullptr), S_OK);
    stream = nullptr;
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

void Damage(const std::string& file, const StreamDamage& damage) {
    Rewrite(file, StreamName(damage.table), [&](std::string& bytes) { damage.ApplyTo(bytes); });
}

// libmsi reads the string pool when it opens a database, and adds the lengths of its texts in 32 bits: a length that
// wraps the sum round has it read a text far past the end of the data.
TEST(DamagedDatabase, AStringPoolWhoseLengthsWrapRoundIsRefusedBeforeTheInstallerReadsIt) {
    const TempFolder folder;
    const std::string file = folder / "wrapping.msi";
    WriteFileBytes(file, BuildTables(folder, 1));
    // A text of 32 bytes, then one of 0xFFFFFFF0 bytes, stored as a long one: no length, then its two halves.
    const auto words = [](std::initializer_list<std::uint16_t> values) {
        std::string bytes;
        for (const std::uint16_t value : values)
            bytes += {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        return bytes;
    };
    Rewrite(file, StreamName("_StringPool"), [&](std::string& bytes) {
        bytes = words({0, 0, 32, 1, 0, 1, 0xFFF0, 0xFFFF});
    });
    Rewrite(file, StreamName("_StringData"), [](std::string& bytes) { bytes.assign(4096, 'x'); });
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(file);
    for (const TMsiDBAccessMode mode : {maReadonly, maTransact}) {
        database->SetAccessMode(mode);
        try {
            ReadEverything(*database);
            ADD_FAILURE() << "read";
        } catch (const EMsiError& error) {
            EXPECT_TRUE(Pos(file + " is damaged: its string pool counts", error.Message)) << error.Message;
        }
        database->Close();
    }
}

// Past 65,535 texts, a table refers to a text with three bytes, not two.
TEST(DamagedDatabase, ASoundDatabaseOfManyTextsIsRead) {
    const TempFolder folder;
    std::string idt = "Key\tText\r\ns72\tS255\r\nMany\tKey\r\n";
    for (int row = 1; row <= 33000; ++row) idt += Format("key %d\ttext %d\r\n", row, row);
    WriteFileBytes(folder / "Many.idt", idt);
    ASSERT_EQ(RunCommand("msibuild " + folder / "many.msi" + " -i " + folder / "Many.idt").status, 0);
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(folder / "many.msi");
    database->SetAccessMode(maReadonly);
    const auto rows = New<TQXMsiRecordset>(nullptr);
    rows->SetMsiDatabase(database);
    rows->GetSQL().GetSQLText().SetText("SELECT * FROM Many WHERE Key = 'key 32999'");
    rows->Open();
    EXPECT_EQ(rows->GetFieldValue("Text"), "text 32999");
}

// libmsi keeps a table whose name is too long to name a stream, and reads it as empty.
TEST(DamagedDatabase, ASoundDatabaseWithATableNamedTooLongForAStreamIsReadAndWritten) {
    const TempFolder folder;
    const std::string file = folder / "long.msi", name(62, 'L');
    ASSERT_EQ(RunCommand("msibuild " + file + " -q 'CREATE TABLE " + name +
                         " (A SHORT NOT NULL PRIMARY KEY A)' -q 'CREATE TABLE T (A SHORT NOT NULL PRIMARY KEY A)' -q "
                         "'INSERT INTO T (A) VALUES (1)'")
                  .status,
              0);
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(file);
    for (const TMsiDBAccessMode mode : {maReadonly, maTransact}) {
        database->SetAccessMode(mode);
        EXPECT_EQ(ReadEverything(*database), Log({name, "T"}));
        database->Close();
    }
    database->ExecuteSQL("DELETE FROM T");
    database->Close();
    database->SetAccessMode(maReadonly);
    const auto rows = New<TQXMsiRecordset>(nullptr);
    rows->SetMsiDatabase(database);
    rows->GetSQL().GetSQLText().SetText("SELECT * FROM T");
    rows->Open();
    EXPECT_TRUE(rows->GetEOF());
}

// libmsi decodes the name of each stream that is marked as a table's into a buffer of 64 bytes as it opens the file,
// and the names of the others into one of 62 bytes when it lists them.
TEST(DamagedDatabase, AStreamWhoseNameDecodesLongerThanTheInstallerHasRoomForIsRefused) {
    const TempFolder folder;
    const std::string whole = BuildTables(folder, 1), file = folder / "named.msi";
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(file);
    for (const WideString& name : {u"\x4840" + WideString(30, u'\x4E00'), WideString(31, u'\x4E00')}) {
        WriteFileBytes(file, whole);
        Rewrite(file, name, [](std::string& bytes) { bytes = "data"; });
        for (const TMsiDBAccessMode mode : {maReadonly, maTransact}) {
            database->SetAccessMode(mode);
            try {
                ReadEverything(*database);
                const auto streams = New<TQXMsiRecordset>(nullptr);
                streams->SetMsiDatabase(database);
                streams->GetSQL().GetSQLText().SetText("SELECT * FROM _Streams");
                streams->Open();
                ADD_FAILURE() << "read";
            } catch (const EMsiError& error) {
                EXPECT_TRUE(Pos(file + " is damaged: the name of part", error.Message)) << error.Message;
            }
            database->Close();
        }
    }
    // The longest name that the installer gives a value of a table of streams itself is read.
    WriteFileBytes(file, whole);
    Rewrite(file, StreamName(std::string(62, 'B')).substr(1), [](std::string& bytes) { bytes = "data"; });
    database->SetAccessMode(maReadonly);
    const auto streams = New<TQXMsiRecordset>(nullptr);
    streams->SetMsiDatabase(database);
    streams->GetSQL().GetSQLText().SetText("SELECT * FROM _Streams");
    streams->Open();
    Log names;
    for (int row = 1; row <= streams->GetCount(); ++row) {
        streams->SetPosition(row);
        names.push_back(streams->GetFieldValue("Name").AsString());
    }
    EXPECT_EQ(std::ranges::count(names, std::string(62, 'B')), 1) << testing::PrintToString(names);
}

/// Damages a database over and over, and reads or writes each mutant; notes in `note` each mutant before it is opened,
/// and at the end how many were refused and how many read.
void ReadMutants(const std::string& whole, int tables, const std::string& file, const std::string& note) {
    constexpr int kMutants = 260;
    const auto database = New<TQXMsiDatabase>(nullptr);
    database->SetMsiDBFileName(file);
    std::mt19937 random(tables);
    int refused = 0, read = 0;
    for (int mutant = 0; mutant < kMutants; ++mutant) {
        constexpr const char* kCatalogue[] = {"_StringPool", "_StringData", "_Tables", "_Columns"};
        const StreamDamage damage{mutant % 5 < 4 ? kCatalogue[mutant % 5] : "T" + IntToStr(1 + random() % tables),
                                  mutant / 5 % 4, static_cast<std::uint32_t>(random())};
        SCOPED_TRACE(damage.Describe());
        WriteFileBytes(note, damage.Describe());
        WriteFileBytes(file, whole);
        Damage(file, damage);
        const std::string bytes = ReadFileBytes(file);
        const bool writes = mutant % 2 != 0;
        database->SetAccessMode(writes ? maTransact : maReadonly);
        try {
            const Log names = ReadEverything(*database);
            if (writes && !names.empty()) database->ExecuteSQL("DELETE FROM `" + names[0] + '`');
            database->Close();
            EXPECT_TRUE(writes || ReadFileBytes(file) == bytes);
            ++read;
        } catch (const EMsiError& error) {
            database->Close();
            EXPECT_TRUE(Pos(file + " is damaged: ", error.Message) ||
                        Pos(file + " is not an installer database", error.Message))
                << error.Message;
            EXPECT_TRUE(ReadFileBytes(file) == bytes);
            ++refused;
        }
    }
    WriteFileBytes(note, Format("%d refused, %d read", refused, read));
    EXPECT_GT(refused, kMutants / 4);
    EXPECT_GT(read, kMutants / 10);
}

// Each database is damaged in a process of its own, so that a crash names its mutant, and they run side by side.
TEST(DamagedDatabase, DamageInsideTheTablesIsRefusedAsSuchOrReadAndWritingLeavesARefusedFileAsItWas) {
    struct Run {
        int tables;
        TempFolder folder;
        std::unique_ptr<ChildProcess> reader;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (const int tables : {1, 4, 12, 30}) {
        auto& run = *runs.emplace_back(new Run{tables, {}, {}});
        const std::string whole = BuildTables(run.folder, tables);
        run.reader = std::make_unique<ChildProcess>(
            [&] { ReadMutants(whole, tables, run.folder / "damaged.msi", run.folder / "note"); });
    }
    for (const auto& run : runs) {
        const bool succeeded = run->reader->Succeeds();
        const std::string note = ReadFileBytes(run->folder / "note");
        EXPECT_TRUE(succeeded) << run->tables << " tables, at " << note;
        RecordProperty(Format("tables%d", run->tables), note);
    }
}

}  // namespace
}  // namespace qx::test
