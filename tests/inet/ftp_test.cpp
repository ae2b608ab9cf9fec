/*
 * Runs TQXFtpConnection against a live FTP server on this machine, with each FtpConnectionTest
 * case run once in passive and once in active mode. The fixture's constructor logs in, makes a
 * directory named after the running test and enters it, so the tests can use bare relative names.
 * Results are checked from two sides: through the connection itself, and on disk in the same
 * directory below the server's root. The server is shared, so that directory is what keeps the
 * files of different tests apart. The login test stands outside the fixture because its connection
 * must start out logged off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/files/file_entry.h"
#include "platform/rtl/memory_stream.h"
#include "tests/inet/inet_fixture.h"

namespace qx::test {
namespace {

/// Hands out no more than 1,000 bytes a read, as a pipe or a socket may.
class TTrickleStream : public TMemoryStream {
    QX_CLASS(TTrickleStream, TMemoryStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // A 100,000-byte source therefore takes at least 100 reads, and a caller that takes a
        // short read for the end loses data. The template argument is spelled out because `count`
        // and the literal differ in type.
        return inherited::Read(buffer, std::min<std::int64_t>(count, 1000));
    }
};

/// A logged-in FTP connection to the shared server, in passive or active mode, in a directory of its own.
class FtpConnectionTest : public testing::TestWithParam<bool> {
protected:
    FtpConnectionTest() {
        connection_->SetSession(session_.get());
        connection_->SetServerName("127.0.0.1");
        connection_->SetServerPort(static_cast<Word>(server_.Port()));
        connection_->SetUserName("qx");
        connection_->SetPassword("secret");
        // The mode has to be chosen before Open; a false parameter leaves the attributes at their
        // default, which the suite calls Active.
        if (GetParam()) connection_->SetAttributes({caPassiveFTP});
        connection_->Open();
        // The name of a parameterized test holds a slash, as in "RenamesAndRemoves/Passive", which
        // would read as a nested path. With a hyphen instead it is one directory, and a different
        // one for each mode.
        std::string folder = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ranges::replace(folder, '/', '-');
        connection_->CreateDirectory(folder);
        connection_->ChangeDirectory(folder);
        local_ = server_.Root() + "/" + folder;
    }

    // Reads the file from the server's disk and not over FTP. A missing file gives an empty
    // string, just as an empty file does, so an empty result does not prove that the file exists.
    std::string Local(const std::string& name) const {
        std::ifstream file(local_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // ReadFileList fills the list that GetFileList then returns, so the list stays available to a
    // test after this call. Sorting makes the result independent of the order in which the server
    // names its files.
    std::vector<std::pair<std::string, std::int64_t>> Listing(const std::string& pattern) {
        connection_->ReadFileList(pattern);
        std::vector<std::pair<std::string, std::int64_t>> entries;
        const auto list = Query<IQXObjectList>(connection_->GetFileList());
        for (int index = 0; index < Query<IQXGetCount>(list.get())->GetCount(); ++index) {
            auto* entry = As<TQXFileEntry>(list->GetItem(index));
            entries.emplace_back(entry->GetFileName(), entry->GetSizeInBytes());
        }
        std::ranges::sort(entries);
        return entries;
    }

    FtpServer& server_ = FtpServer::Shared();
    // Declared before the connection, so it is destroyed after the connection that uses it.
    Owned<TQXInternetSession> session_ = New<TQXInternetSession>(nullptr);
    Owned<TQXFtpConnection> connection_ = New<TQXFtpConnection>(nullptr);
    std::string local_;
};

TEST_P(FtpConnectionTest, WritesAndReadsBackFilesOfAnySize) {
    // Cutting the root off `local_` leaves the slash and the folder name, the part that the
    // server's path and the disk path share.
    EXPECT_TRUE(connection_->CurrentDirectory().ends_with(local_.substr(server_.Root().size())));
    // Nothing at all, an exact power of two, and a size that is no multiple of it: 200,000 is
    // three times 65,536 plus 3,392.
    for (const std::size_t size : {std::size_t{0}, std::size_t{65'536}, std::size_t{200'000}}) {
        const std::string name = "file-" + std::to_string(size);
        const std::string content = Pattern(size);
        const auto source = New<TMemoryStream>(content);
        connection_->WriteFileContents(name, source.get(), tmBinary);
        EXPECT_EQ(Local(name), content) << size;
        const auto dest = New<TMemoryStream>();
        connection_->ReadFileContents(name, dest.get(), tmBinary);
        EXPECT_EQ(dest->GetBytes(), content) << size;
    }
    // Names sort as text, so "file-200000" comes before "file-65536". This also proves that the
    // empty file exists, which Local cannot tell.
    EXPECT_EQ(Listing("file-*"), (std::vector<std::pair<std::string, std::int64_t>>{
                                     {"file-0", 0}, {"file-200000", 200'000}, {"file-65536", 65'536}}));
    EXPECT_EQ(Listing("*-2*"), (std::vector<std::pair<std::string, std::int64_t>>{{"file-200000", 200'000}}));
}

TEST_P(FtpConnectionTest, WritesAllThatASlowSourceDelivers) {
    const std::string content = Pattern(100'000);
    const auto source = New<TTrickleStream>(content);
    connection_->WriteFileContents("trickled", source.get(), tmBinary);
    EXPECT_EQ(Local("trickled"), content);
    SetLastError(ERROR_INTERNET_TIMEOUT);
    EXPECT_EQ(Listing("trickled"), (std::vector<std::pair<std::string, std::int64_t>>{{"trickled", 100'000}}))
        << "a stale code does not end the listing";
}

TEST_P(FtpConnectionTest, RenamesAndRemoves) {
    const auto source = New<TMemoryStream>(std::string("data"));
    // The text has no line break, so the ASCII transfer cannot change its length, and the listing
    // below can expect 4 bytes.
    connection_->WriteFileContents("old.txt", source.get(), tmASCII);
    connection_->RenameFile("old.txt", "new.txt");
    connection_->CreateDirectory("sub");
    connection_->RenameDirectory("sub", "moved");
    const auto listing = Listing("");
    // Stops the test here on a wrong count, since the lines below index two entries.
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0].first, "moved");
    EXPECT_EQ(listing[1], (std::pair<std::string, std::int64_t>("new.txt", 4)));
    // Still the list that Listing read above; nothing is fetched again.
    const auto list = Query<IQXObjectList>(connection_->GetFileList());
    for (int index = 0; index < 2; ++index) {
        auto* entry = As<TQXFileEntry>(list->GetItem(index));
        EXPECT_EQ(entry->GetAttributes().Contains(faDirectory), entry->GetFileName() == "moved");
    }
    connection_->RemoveFile("new.txt");
    connection_->RemoveDirectory("moved");
    EXPECT_TRUE(Listing("").empty());

    try {
        connection_->RemoveFile("new.txt");
        ADD_FAILURE() << "nothing was thrown";
    } catch (const EQXInetException& error) {
        EXPECT_EQ(error.ErrorCode, 12003);
        EXPECT_EQ(error.GetRoutineName(), "RemoveFile");
        EXPECT_TRUE(error.GetMessage().starts_with("550 ")) << error.GetMessage();
        EXPECT_EQ(error.GetMessage().find("Windows Internet API Error"), std::string::npos);
    }
}

TEST_P(FtpConnectionTest, RefusesNamesThatWouldSendMoreCommands) {
    // Each file holds its own name, so the reads below show whether a smuggled DELE removed or
    // changed one of them.
    for (const char* name : {"a", "b"}) {
        const auto source = New<TMemoryStream>(std::string(name));
        connection_->WriteFileContents(name, source.get(), tmBinary);
    }
    EXPECT_THROW(connection_->RemoveFile("a\r\nDELE b"), EQXInetException);
    // The length is given because a string built from the literal alone would end at the zero byte
    // and become the valid name "c".
    EXPECT_THROW(connection_->CreateDirectory(std::string("c\0d", 3)), EQXInetException);
    EXPECT_THROW(connection_->RenameFile("a", "c\nDELE b"), EQXInetException);
    EXPECT_EQ(Local("a"), "a");
    EXPECT_EQ(Local("b"), "b");
    EXPECT_THROW(connection_->Command("NOOP\r\nDELE b", false, tmBinary), EQXInetException);
    EXPECT_EQ(Local("b"), "b");
    // The connection must still work after the refusals. NOOP is answered with a reply alone,
    // while NLST also sends data, hence the different second argument.
    connection_->Command("NOOP", false, tmBinary);
    connection_->Command("NLST", true, tmASCII);
    EXPECT_EQ(InetFailure([&] { connection_->Command("BOGUS", false, tmBinary); }),
              std::pair(12003, std::string("FtpCommand")));
}

TEST_P(FtpConnectionTest, DownloadsAndUploadsLocalFiles) {
    const TempFolder folder;
    { std::ofstream(folder / "up.txt") << "uploaded"; }
    // The stream in the block above is closed by now, so its text has reached the disk before the
    // upload reads it.
    connection_->UploadFile(folder / "up.txt", "up.txt", tmBinary);
    EXPECT_EQ(Local("up.txt"), "uploaded");
    connection_->DownloadFile("up.txt", folder / "down.txt", true, tmBinary, 0);
    std::ifstream down(folder / "down.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(down), {}), "uploaded");
    // The target exists from the download above, and with `true` that makes the call fail instead
    // of overwriting the file.
    EXPECT_EQ(InetFailure([&] { connection_->DownloadFile("up.txt", folder / "down.txt", true, tmBinary, 0); }).second,
              "DownloadFile");
    connection_->DownloadFile("up.txt", folder / "kept.txt", false, tmBinary, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(std::filesystem::status(folder / "kept.txt").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none)
        << "read-only";
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpConnectionTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpLogin, RefusalCarriesTheServersReply) {
    const auto session = New<TQXInternetSession>(nullptr);
    const auto connection = New<TQXFtpConnection>(nullptr);
    connection->SetSession(session.get());
    connection->SetServerName("127.0.0.1");
    connection->SetServerPort(static_cast<Word>(FtpServer::Shared().Port()));
    connection->SetUserName("qx");
    connection->SetPassword("wrong");
    try {
        connection->Open();
        ADD_FAILURE() << "nothing was thrown";
    } catch (const EQXInetException& error) {
        EXPECT_EQ(error.ErrorCode, 12003);
        EXPECT_EQ(error.GetRoutineName(), "InternalOpen");
        EXPECT_TRUE(error.GetMessage().starts_with("530")) << error.GetMessage();
    }
    // A failed Open leaves the connection inactive, so the same object can be given new properties
    // and opened again below.
    EXPECT_FALSE(connection->GetActive());

    // Only one of the two properties is malformed at a time, so the failure can be put down to it.
    // The code differs from the 12003 that came with the server's reply above.
    connection->SetUserName("qx\r\nDELE a");
    connection->SetPassword("secret");
    EXPECT_EQ(InetFailure([&] { connection->Open(); }), std::pair(87, std::string("InternalOpen")))
        << "a user name that would send another command";
    connection->SetUserName("qx");
    connection->SetPassword(std::string("secret\nDELE a"));
    EXPECT_EQ(InetFailure([&] { connection->Open(); }).first, 87);
}

}  // namespace
}  // namespace qx::test
