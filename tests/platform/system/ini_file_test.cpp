/*
 * Tests an INI file object against real files in a temporary folder. Each test changes the file
 * through `ini`, then compares the bytes on disk or reads the values back. The last two tests add
 * child processes that write to the same path at the same time or are killed on the way, to show
 * that readers and later writers still find whole contents.
 */
#include "platform/system/ini_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/string_list.h"
#include "tests/support/child_process.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

// Members are initialised in the order of declaration: `path` needs `folder`, and `ini` needs
// `path`. Constructing `ini` must not create the file, since one test puts a link at that path
// afterwards.
struct IniFile : testing::Test {
    TempFolder folder;
    std::string path = folder / "tool.ini";
    Owned<TIniFile> ini = New<TIniFile>(path);
};

TEST_F(IniFile, ChangesLeaveTheOtherLinesAlone) {
    WriteFileBytes(path, "; note\n[ Main ]\nWidth = 10 \n;Old=1\nGone=x\n\n[Drop]\na=1\n[Last]\nz='q'");
    EXPECT_EQ(ini->ReadString("MAIN", "width", "?"), "10");
    EXPECT_EQ(ini->ReadString("Main", ";Old", "?"), "?");
    EXPECT_EQ(ini->ReadString("Last", "z", "?"), "q");

    // The key is found without regard to case and keeps its spelling in the file, but the blanks
    // around the equals sign go.
    ini->WriteString("main", "WIDTH", "20");
    // A new key goes after the section's last filled line, ahead of the blank line that separates
    // it from the next section.
    ini->WriteString("main", "New", "a=b");
    ini->DeleteKey("Main", "gone");
    ini->EraseSection("drop");
    ini->WriteString("A\\B", "k", "");
    // New lines end as the existing ones do, with `\n`, and the last line gains the break it
    // lacked before a section is added.
    EXPECT_EQ(ReadFileBytes(path), "; note\n[ Main ]\nWidth=20\n;Old=1\nNew=a=b\n\n[Last]\nz='q'\n[A\\B]\nk=\n");

    const auto names = New<TStringList>();
    ini->ReadSections(*names);
    EXPECT_EQ(names->GetLines(), (Log{"Main", "Last", "A\\B"}));
    ini->ReadSection("main", *names);
    EXPECT_EQ(names->GetLines(), (Log{"Width", "New"}));
}

TEST_F(IniFile, ValuesComeBackByteForByte) {
    // Plain INI text would lose blanks at the edges, outer quotes or bytes after a zero. The
    // length 3 is needed because a literal alone would end at that zero.
    for (const std::string& value :
         Log{" edges\t", "\"quoted\"", "'", "\xFF\xFE", "", {"a\0b", 3}, std::string(300'000, 'x')}) {
        ini->WriteString("S", "v", value);
        EXPECT_EQ(ini->ReadString("S", "v", "?"), value);
    }
}

TEST_F(IniFile, RefusesWhatItCannotWrite) {
    // Read back, these would be a shorter key, a section header, a comment and two lines.
    for (const char* name : {"a=b", "[x", ";c", "a\nb"})
        EXPECT_THROW(ini->WriteString("S", name, "1"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S", "a", "1\n[Other]"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S]\n[T", "a", "1"), EIniFileException);
    EXPECT_THROW(New<TIniFile>("")->WriteString("S", "a", "1"), EIniFileException);
    EXPECT_THROW(New<TIniFile>(folder / "no/such.ini")->WriteString("S", "a", "1"), EIniFileException);
}

TEST_F(IniFile, KeepsLinksAndPermissions) {
    RunCommand("cd " + folder.Path() + " && touch real && chmod 640 real && ln -s real tool.ini");
    ini->WriteString("S", "a", "1");
    // `ls -F` marks a link with `@`, so a link replaced by a plain file would show. A file that
    // was empty gets `\r\n` line ends.
    EXPECT_EQ(RunCommand("cd " + folder.Path() + " && stat -c %a real && ls -AF && cat real").output,
              "640\nreal\ntool.ini@\n[S]\r\na=1\r\n");
}

TEST_F(IniFile, TwoWritersLoseNothing) {
    const auto write = [&](const std::string& prefix) {
        // If a write did not shut others out from its reading to its replacing, it would put back
        // contents without the other process's newest key. The prefixes keep the names apart, so
        // the sum must be 80.
        for (int i = 0; i < 40; ++i) ini->WriteString("S", prefix + std::to_string(i), "1");
    };
    ChildProcess other([&] { write("a"); });
    write("b");
    ASSERT_TRUE(other.Succeeds());
    const auto names = New<TStringList>();
    ini->ReadSection("S", *names);
    EXPECT_EQ(names->GetCount(), 80);
}

TEST_F(IniFile, AKilledWriterLeavesWholeContentsAndADraftThatTheNextWriteTakesOver) {
    // Both have the same length, so the size check at the end holds whichever was written last.
    const std::string values[] = {std::string(400'000, 'a'), std::string(400'000, 'b')};
    // Counts what lies in the folder besides the INI file, which is how a draft is noticed.
    const auto others = [&] {
        const auto entries = std::filesystem::directory_iterator(folder.Path());
        return std::count_if(begin(entries), end(entries), [&](auto& entry) { return entry.path() != path; });
    };
    ini->WriteString("S", "v", values[0]);
    // A kill that leaves no draft does not count; the loop goes on until three have left one.
    for (int left = 0; left < 3;) {
        ChildProcess writer([&] {
            for (unsigned i = 1;; ++i) ini->WriteString("S", "v", values[i % 2]);
        });
        // Reads until a draft appears, and each read in between must give one whole value, neither
        // a mixture nor the default.
        while (others() == 0) {
            const std::string seen = ini->ReadString("S", "v", "");
            ASSERT_TRUE(seen == values[0] || seen == values[1]);
        }
        writer.Kill();
        left += others() > 0;
        ini->WriteString("S", "after", std::to_string(left));
        EXPECT_EQ(others(), 0);
        EXPECT_EQ(ini->ReadString("S", "v", "").size(), values[0].size());
    }
}

}  // namespace
}  // namespace qx::test
