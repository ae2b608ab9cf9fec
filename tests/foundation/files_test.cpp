/*
 * Checks the helpers for paths, temporary names, file checks and file entries. Path rules are
 * tested on plain strings through tables of actual and expected values, while the rest works on
 * real files in a temporary folder. File entries are compared through their text form, which
 * brings name, time, size and attributes together.
 */
#include "foundation/files/files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files/file_entry.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/dates.h"
#include "platform/system/last_error.h"
#include "tests/foundation/hook_spies.h"

namespace qx::test {
namespace {

TEST(Paths, KeepRootsAndFolderNames) {
    // Each pair holds a result and its expected value. Going up stops at the root, so "/a" with
    // "../../c/d" gives "/c/d". A dot in a folder name is no extension, so "/opt/a.d/tool" stays
    // unchanged. In "5%-%TZ%%" the unknown name "-" is left as it stands and TZ is replaced, which
    // needs TZ to be UTC in the environment.
    const std::pair<std::string, std::string> cases[] = {
        {QXAppendPath("a//", "/b"), "a/b"},
        {QXAppendPath("/", "b"), "/b"},
        {QXAppendPath("//", ""), "/"},
        {QXAppendPath("..", "b"), "../b"},
        {QXAppendPath("", "\\b", "\\"), "b"},
        {QXApplyRelativePath(R"(C:\a\b)", R"(..\c\.\d)"), R"(C:\a\c\d)"},
        {QXApplyRelativePath("/a", "../../c/d"), "/c/d"},
        {QXRemoveLastDir("a\\b\\c"), "a\\b"},
        {QXRemoveLastDir("/a"), "/"},
        {QXRemoveLastDir("a"), "a"},
        {QXExtractUNCPath("/a/b.c") + "|" + QXExtractUNCFileName("C:b.c"), "/a/|b.c"},
        {QXExtractUNCFileExt("a.b/c"), ""},
        {QXChangeFileExt("/a/file.txt", ".log."), "/a/file.log"},
        {QXChangeFileExt("/a/file.txt", ""), "/a/file"},
        {QXChangeFileExt("/opt/a.d/tool", "ini"), "/opt/a.d/tool"},
        {QXExpandFileName("/a/./b/../c"), "/a/c"},
        {QXExpandEnvironmentStrings("5%-%TZ%%"), "5%-UTC%"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // Extensions are compared without regard to case, and a drive path counts as relative here.
    EXPECT_TRUE(QXFileHasExtension("a.MDB", "mdb") && QXIsValidFileName("a b") && QXIsRelativePath("C:\\a"));
    EXPECT_FALSE(QXIsValidFileName("  ") || QXIsValidFileName("a?") || QXIsRelativePath(""));
}

TEST(Files, TemporaryNamesStayInTheirFolder) {
    using testing::MatchesRegex;
    // The prefix is cut to three characters, and the dots around the extension are reduced to the
    // one in front.
    EXPECT_THAT(QXTempFileName("/x//", "ABCDEF", ".tmp."), MatchesRegex("/x/ABC[0-9A-F]{1,5}\\.tmp"));
    // The explicit length 7 keeps the zero byte inside the string. Separators, leading dots and
    // control characters are dropped from both parts, so neither can lead out of the folder.
    EXPECT_THAT(QXTempFileName("..", "/\na", std::string("/../b\0c", 7)), MatchesRegex("\\.\\./a[0-9A-F]+\\.bc"));
    EXPECT_THAT(QXTempFileName("/", "", ""), MatchesRegex("/[0-9A-F]+"));
    EXPECT_TRUE(QXTempFileName("", "", "x").starts_with(QXWinTempDir()));
    EXPECT_NE(QXTempFileName("", "", "x"), QXTempFileName("", "", "x"));
}

TEST(Files, AreToldFromFoldersAndChecked) {
    const TempFolder folder;
    const std::string file = folder / "a";
    EXPECT_FALSE(QXFileOrFolderExists(file) || QXIsIniFileFormat(file) || QXFileExists(folder.Path()));
    // What counts is the first character that isn't white space: an empty file passes, 600 line
    // breaks before "[" pass, and an "x" before it doesn't.
    const std::pair<std::string, bool> contents[] = {{"", true}, {std::string(600, '\n') + "[", true}, {" x[", false}};
    for (const auto& [bytes, isIni] : contents) {
        WriteFileBytes(file, bytes);
        EXPECT_EQ(QXIsIniFileFormat(file), isIni);
    }
    EXPECT_TRUE(QXFileExists(file) && QXFolderExists(folder.Path()) && !QXFolderExists(file));
    QXCheckFileOpenReadOnly(file, false, nullptr, "R");
    // The file was writable for the check above. Now asking for read-only access still passes, and
    // asking for more raises.
    chmod(file.c_str(), 0444);
    QXCheckFileOpenReadOnly(file, true, nullptr, "R");
    EXPECT_EQ(Raised([&] { QXCheckFileOpenReadOnly(file, false, nullptr, "R"); }),
              "R: The file \"" + file + "\" is readonly and can only be opened in read only mode");
}

TEST(FileEntries, DescribeRealFiles) {
    const TempFolder folder;
    const std::string file = folder / ".big[1].dat";
    WriteFileBytes(file, "");
    // Sets the length to 5 * 2^30 = 5368709120 bytes without writing any data, which exceeds what
    // 32 bits can hold.
    ASSERT_EQ(truncate(file.c_str(), std::int64_t{5} << 30), 0);
    // Write permission is taken away last, after the size and the time have been set.
    ASSERT_EQ(RunCommand("touch -d '2001-02-03 12:00' '" + file + "'; chmod 444 '" + file + "'").status, 0);
    ASSERT_EQ(symlink(file.c_str(), (folder / "link").c_str()), 0);

    const auto entry = QXFileSystemEntry(file);
    // The leading dot makes the file hidden, mode 444 makes it read-only, and the added 0.5 is
    // noon.
    EXPECT_EQ(QXFileEntryAsString(entry, "; "), ".big[1].dat; Modified " +
                                                    DateTimeToStr(TDateTime(EncodeDate(2001, 2, 3) + 0.5)) +
                                                    "; Size 5.00 GB; Attributes [Hidden; Readonly]");
    EXPECT_EQ(QXFileAttributesToDWORD(QXFileSystemEntry(folder / "link")->GetAttributes()), 0x401U);
    // `*` and `?` act as wildcards while the brackets stand for themselves, so the pattern finds
    // ".big[1].dat".
    EXPECT_EQ(New<TQXFileEntry>(folder / "*[1].d?t")->GetSizeInBytes(), 5'368'709'120);
    EXPECT_THROW(QXFileSystemEntry(folder / "*.txt"), EOSError);

    // Creating an entry directly tolerates a missing file and knows just its name, whereas the
    // pattern without a match above throws. Assigning then takes over the facts of the other
    // entry.
    const auto missing = New<TQXFileEntry>(folder / "missing");
    EXPECT_EQ(QXFileEntryAsString(missing, "; "), "missing");
    missing->AssignFromIntf(entry);
    EXPECT_EQ(QXFileEntryAsString(missing, "; "), QXFileEntryAsString(entry, "; "));
}

TEST(FileEntries, TimesAndSizes) {
    EXPECT_EQ(QXFileTimeToDateTime(FILETIME::FromUnixTime(0)), EncodeDate(1970, 1, 1));
    EXPECT_EQ(QXFileTimeToDateTime({}), EncodeDate(1601, 1, 1));
    // Dates before day zero are negative, and the fraction has to survive the way there and back.
    EXPECT_EQ(QXFileTimeToDateTime(QXDateTimeToFileTime(TDateTime(-1.25))), -1.25);
    // Negative file times, and dates before the count begins in 1601, are refused.
    EXPECT_THROW(QXFileTimeToDateTime({-1}), EOSError);
    EXPECT_THROW(QXDateTimeToFileTime(EncodeDate(1600, 12, 31)), EOSError);

    // Whole KB are cut off, not rounded: 1048575 / 1024 is just under 1024 and shows as 1023. From
    // 1048576 on there are two decimals, so 1610612736 / 2^30 gives 1.50 GB.
    const std::pair<std::int64_t, const char*> sizes[] = {{-1, "-1 Bytes"},     {1023, "1023 Bytes"},
                                                          {1024, "1 KB"},       {1048575, "1023 KB"},
                                                          {1048576, "1.00 MB"}, {1610612736, "1.50 GB"}};
    for (const auto& [size, text] : sizes) EXPECT_EQ(QXFileSizeAsString(size), text);
    const ScopedValue<std::string> grouping(FormatSettings().ThousandSeparator, "'");
    EXPECT_EQ(QXIntWithThousandSep(-123456), "-123'456");
    // This is 2^53 + 1, which a double can't hold, so a detour through floating point would change
    // the last digit.
    EXPECT_EQ(QXIntWithThousandSep(9007199254740993), "9'007'199'254'740'993");
}

}  // namespace
}  // namespace qx::test
