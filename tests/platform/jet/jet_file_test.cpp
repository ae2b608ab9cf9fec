#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/scope.h"
#include "platform/rtl/text/numbers.h"
#include "tests/platform/jet/fixture.h"
#include "tests/support/child_process.h"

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

/// Puts 16 Mi characters into the first memo of the sample, in a chain of pages added at the end of the file. Answers
/// the text.
std::string LengthenFirstMemo(std::string& bytes) {
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kPieceStart = 16;  // After the page's header and its one row's offset.
    constexpr std::uint32_t kInOnePiece = 0x40000000;
    const auto put = [&](std::size_t offset, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
    };
    // The memo lies alone on a page of long values, whose first row a field of the table points to.
    const std::size_t text = bytes.find(std::string("J\0o\0n\0 \0I\0l\0e\0s\0", 16));
    const std::uint32_t pointer = static_cast<std::uint32_t>(text / kPage) << 8;
    std::size_t field = bytes.find(std::string(reinterpret_cast<const char*>(&pointer), 4));
    if (text == std::string::npos || field == std::string::npos) return "";
    field -= 4;
    if ((static_cast<std::uint8_t>(bytes[field + 3]) << 24 & kInOnePiece) == 0) return "";

    std::string memo;
    while (memo.size() < (std::size_t{16} << 20)) memo += "Sixteen letters.";
    std::string stored;
    for (const char letter : memo) stored += {letter, '\0'};
    const std::size_t pieceSize = kPage - kPieceStart - 4;
    std::uint32_t page = static_cast<std::uint32_t>(bytes.size() / kPage);
    put(field, static_cast<std::uint32_t>(stored.size()), 4);  // Neither in the row nor in one piece.
    put(field + 4, page << 8, 4);
    for (std::size_t done = 0; done < stored.size(); done += pieceSize, ++page) {
        std::string lval(kPage, '\0');
        lval.replace(0, 8, "\1\1\0\0LVAL", 8);
        lval[12] = 1;
        lval[14] = static_cast<char>(kPieceStart);
        const std::size_t size = std::min(pieceSize, stored.size() - done);
        bytes += lval;
        const std::size_t start = bytes.size() - kPage;
        put(start + kPieceStart, done + size < stored.size() ? (page + 1) << 8 : 0, 4);
        bytes.replace(start + kPieceStart + 4, size, stored, done, size);
    }
    return memo;
}

TEST_F(JetFiles, OpenWithAMemoOfSixteenMebicharacters) {
    const auto sample =
        std::find_if(files.begin(), files.end(), [](auto& file) { return file.ends_with("test2V2000.mdb"); });
    if (sample == files.end()) GTEST_SKIP() << "no sample with a memo on a page of its own";
    std::string bytes = Contents(*sample);
    const std::string memo = LengthenFirstMemo(bytes);
    ASSERT_FALSE(memo.empty());
    const std::string path = folder / "long.mdb";
    WriteFile(path, bytes);
    const auto rows = engine->OpenDatabase(path)->OpenRecordset("SELECT PROJ_PROP_AUTHOR FROM MSP_PROJECTS");
    EXPECT_TRUE(rows->GetCollect(0).Text() == memo) << rows->GetCollect(0).Text().size();
}

/// The processes that this one has started and not yet waited for.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(entry.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
}

TEST_F(JetFiles, OpenWhileOtherThreadsUseTheEngine) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator may be locked by another thread when the reader forks";
#endif
    const std::string own = folder / "own.mdb";
    NewEngine()->CreateDatabase(own, dbLangGeneral)->Execute("CREATE TABLE T (Id LONG)");
    // A reader that waits for a lock copied in its held state would keep this process waiting for ever.
    test::ChildProcess opener([&] {
        alarm(120);
        std::atomic<bool> done = false;
        std::thread busy([&] {
            const auto other = NewEngine();
            while (!done) other->OpenDatabase(own)->Execute("INSERT INTO T VALUES (1)");
        });
        const ScopeExit stop([&] {
            done = true;
            busy.join();
        });
        for (int round = 0; round < 30 && !testing::Test::HasFailure(); ++round) {
            for (const std::string& file : files) EXPECT_FALSE(Tables(engine->OpenDatabase(file)).empty()) << file;
        }
    });
    EXPECT_TRUE(opener.Succeeds());
}

TEST_F(JetFiles, OpenInSeveralProcessesAtOnce) {
    // Each reader claims the rows of the copy that it writes: readers of one file at one moment must not meet there.
    std::vector<std::unique_ptr<test::ChildProcess>> openers;
    for (int process = 0; process < 4; ++process) {
        openers.push_back(std::make_unique<test::ChildProcess>([&] {
            alarm(120);
            for (int round = 0; round < 10 && !testing::Test::HasFailure(); ++round) {
                for (const std::string& file : files) EXPECT_FALSE(Tables(engine->OpenDatabase(file)).empty()) << file;
            }
        }));
    }
    for (const auto& opener : openers) EXPECT_TRUE(opener->Succeeds());
}

TEST_F(JetFiles, AReaderThatStopsIsEndedInTime) {
    std::atomic<bool> opened = false;
    std::thread stopper([&] {
        while (!opened) {
            for (const pid_t child : Children()) kill(child, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FAILS(engine->OpenDatabase(files[0]), "damaged");
    opened = true;
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_TRUE(Children().empty());
}

}  // namespace
}  // namespace qx::dao
