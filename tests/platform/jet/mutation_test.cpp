#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "tests/platform/jet/fixture.h"

namespace qx::dao {
namespace {

/// A damaged copy of a file, and what was done to it.
struct Mutant {
    std::string change;
    std::string bytes;
};

/// The same mutants of a file each time: truncations, zeroed and swapped pages, and flipped bytes.
std::vector<Mutant> Mutants(const std::string& whole, std::size_t pageSize) {
    std::vector<Mutant> mutants;
    const std::size_t pages = whole.size() / pageSize;
    const auto page = [&](std::size_t i) { return whole.substr(i * pageSize, pageSize); };
    mutants.push_back({"one byte short", whole.substr(0, whole.size() - 1)});
    for (std::size_t i = 1; i < pages; ++i) {
        mutants.push_back({Format("cut after page %d", i), whole.substr(0, i * pageSize)});
        std::string zeroed = whole;
        zeroed.replace(i * pageSize, pageSize, pageSize, '\0');
        mutants.push_back({Format("page %d zeroed", i), std::move(zeroed)});
    }
    std::mt19937 random(7);
    for (int round = 0; round < 18; ++round) {
        const std::size_t a = random() % pages;
        const std::size_t b = (a + 1 + random() % (pages - 1)) % pages;
        std::string swapped = whole;
        swapped.replace(a * pageSize, pageSize, page(b));
        swapped.replace(b * pageSize, pageSize, page(a));
        mutants.push_back({Format("pages %d and %d swapped", a, b), std::move(swapped)});
        std::string flipped = whole;
        for (int i = 0; i < 1 << round % 9; ++i)
            flipped[random() % whole.size()] ^= static_cast<char>(1 << random() % 8);
        mutants.push_back({Format("bytes flipped, round %d", round), std::move(flipped)});
    }
    return mutants;
}

/// Every row of every table but the system's, as text.
std::string ReadAll(Database* db) {
    std::string text;
    for (const std::string& table : Split(Names(db->GetTableDefs()), ',')) {
        if (!table.starts_with("MSys")) text += table + "\n" + Rows(db, table) + "\n";
    }
    return text;
}

/// Opens and reads each mutant of the file: each is refused with the engine's error or read as a database; none
/// crashes, and none takes much longer than the sound file. A file cut short at a page reads as the sound file or not
/// at all, and one cut inside a page is refused.
void ExpectMutantsRefusedOrRead(DBEngine* engine, const std::string& file, std::size_t pageSize,
                                const std::string& copy) {
    using Clock = std::chrono::steady_clock;
    const std::string whole = Contents(file);
    const auto begin = Clock::now();
    const std::string sound = ReadAll(engine->OpenDatabase(file));
    const auto limit = 20 * (Clock::now() - begin) + std::chrono::seconds(1);
    int refused = 0;
    for (const auto& [change, bytes] : Mutants(whole, pageSize)) {
        SCOPED_TRACE(file + ": " + change);
        WriteFile(copy, bytes);
        const auto start = Clock::now();
        std::optional<std::string> read;
        try {
            read = ReadAll(engine->OpenDatabase(copy));
        } catch (const EOleException&) {
            ++refused;
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_LT(Clock::now() - start, limit);
        if (change == "one byte short") {
            EXPECT_FALSE(read);
        } else if (change.starts_with("cut")) {
            EXPECT_EQ(read.value_or(sound), sound);
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(DamagedFiles, AreRefusedOrReadAndNeverCrash) {
    test::TempFolder folder;
    const std::string path = folder / "own.mdb";
    const Ref<DBEngine> engine = NewEngine();
    {
        const auto db = engine->CreateDatabase(path, dbLangGeneral);
        db->Execute("CREATE TABLE T (Id COUNTER PRIMARY KEY, Name TEXT(20), Note MEMO, Data LONGBINARY)");
        db->Execute("CREATE INDEX ByName ON T (Name)");
        for (int i = 0; i < 40; ++i) {
            db->Execute(Format("INSERT INTO T (Name, Note, Data) VALUES ('Name %d', '%s', NULL)", i,
                               std::string(i * 100, 'n')));
        }
        db->Close();
    }
    ExpectMutantsRefusedOrRead(engine.get(), path, 4096, folder / "damaged.mdb");
}

TEST(DamagedFiles, OfJetItselfAreRefusedOrReadAndNeverCrash) {
    const char* samples = std::getenv("QX_JET_SAMPLES");
    if (!samples) GTEST_SKIP() << "QX_JET_SAMPLES does not name a folder of Jet files";
    test::TempFolder folder;
    const Ref<DBEngine> engine = NewEngine();
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".mdb") continue;
        const std::string file = entry.path();
        const std::size_t pageSize = Contents(file)[0x14] == 0 ? 2048 : 4096;
        ExpectMutantsRefusedOrRead(engine.get(), file, pageSize, folder / "damaged.mdb");
    }
}

}  // namespace
}  // namespace qx::dao
