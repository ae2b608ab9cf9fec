/*
 * Checks the FTP functions over loopback: transfers, listings, refusals and time limits. Ordinary
 * behaviour is tested against an FtpServer whose Root() folder the tests fill directly, and
 * awkward behaviour against scripted servers that answer chosen commands. A connection serves one
 * transfer at a time, so some tests also check that it is usable again after a failure. Failed
 * calls leave a code in GetLastError; with ERROR_INTERNET_EXTENDED_ERROR, the server's own words
 * wait in InternetGetLastResponseInfo.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/internet/wininet.h"
#include "platform/rtl/scope.h"
#include "tests/support/internet_servers.h"

namespace qx::test {
namespace {

class FtpTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        // For FTP this call also logs in, so a refused login shows up here and not at the first
        // command.
        connection_ = InternetConnect(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server_.Port()), "qx", "secret",
                                      INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
        ASSERT_NE(connection_, 0u) << GetLastError();
    }
    void TearDown() override { InternetCloseHandle(session_); }

    FtpServer& server_ = FtpServer::Shared();
    HINTERNET session_ = 0;
    HINTERNET connection_ = 0;
};

TEST_F(FtpTest, DoesOneTransferAtATime) {
    std::ofstream(server_.Root() + "/one.txt") << "one";
    const HINTERNET file = FtpOpenFile(connection_, "one.txt", GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
    ASSERT_NE(file, 0u) << GetLastError();
    // The open file handle holds the connection, so another command on it fails instead of mixing
    // with the transfer.
    EXPECT_FALSE(FtpDeleteFile(connection_, "one.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FTP_TRANSFER_IN_PROGRESS);
    char buffer[16];
    LongWord read = 0;
    EXPECT_TRUE(InternetReadFile(file, buffer, sizeof buffer, &read));
    EXPECT_EQ(std::string(buffer, read), "one");
    // The end of the file is a successful read of 0 bytes, not a failure.
    EXPECT_TRUE(InternetReadFile(file, buffer, sizeof buffer, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(InternetCloseHandle(file));
    // The same call as above succeeds once the handle is closed. It also takes the file off the
    // shared server, where other tests could meet it.
    EXPECT_TRUE(FtpDeleteFile(connection_, "one.txt"));
}

TEST_F(FtpTest, RefusesLineBreaksAndReportsTheServersReply) {
    // Sent as it stands, this name would end its command line early and make "RMD y" a command of
    // its own.
    EXPECT_FALSE(FtpCreateDirectory(connection_, "x\r\nRMD y"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(FtpSetCurrentDirectory(connection_, "no-such-directory"));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    char reply[256];
    LongWord length = sizeof reply;
    LongWord error = 0;
    ASSERT_TRUE(InternetGetLastResponseInfo(&error, reply, &length));
    EXPECT_TRUE(std::string(reply, length).starts_with("550 ")) << std::string(reply, length);
    // Two bytes cannot hold a reply that begins with "550 ", so the call fails and raises length
    // above the 2 it was given, which tells the caller that a larger buffer is needed.
    length = 2;
    EXPECT_FALSE(InternetGetLastResponseInfo(&error, reply, &length));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_GT(length, 2u);
    EXPECT_EQ(FtpOpenFile(connection_, "no-such-directory/file", GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    length = sizeof reply;
    ASSERT_TRUE(InternetGetLastResponseInfo(&error, reply, &length));
    EXPECT_TRUE(std::string(reply, length).starts_with("550 ")) << std::string(reply, length);
    // The refused open above returned no handle to close, so it has to release the connection
    // itself. Otherwise this delete would end in ERROR_FTP_TRANSFER_IN_PROGRESS.
    EXPECT_TRUE(FtpDeleteFile(connection_, "no-such-file") == false && GetLastError() == ERROR_INTERNET_EXTENDED_ERROR)
        << "the connection is free again";
    // A pattern without a match gives the same code as the end of a listing, not a server error.
    EXPECT_EQ(FtpFindFirstFile(connection_, "no-such-*", nullptr, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
}

TEST(FtpLogin, EndsInATimeOutWhenTheServerFallsSilent) {
    // Greets the client and then reads on without a word, so that the client meets silence and not
    // a closed connection.
    ScriptedServer silent([](int socket) {
        ScriptedServer::Send(socket, "220 Hello\r\n");
        char byte;
        recv(socket, &byte, 1, 0);
        ScriptedServer::ReadHead(socket);  // Until the client gives up.
    });
    const HINTERNET session = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    const LongWord limit = 300;
    // Set on the session before connecting: the login runs inside InternetConnect, so a limit set
    // on the connection would come too late for it.
    ASSERT_TRUE(InternetSetOption(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &limit, sizeof limit));
    EXPECT_EQ(InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(silent.Port()), "qx", "secret",
                              INTERNET_SERVICE_FTP, 0, 0),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    InternetCloseHandle(session);
}

/// A session with time limits of its own, and its connection to a scripted server.
class ScriptedFtpTest : public testing::Test {
protected:
    // Sets both limits before connecting, so that they already hold during the login. It
    // overwrites session_, so a test that calls it in a loop has to close the previous session
    // first.
    void Connect(const ScriptedFtpServer& server, LongWord limit) {
        session_ = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        for (const LongWord option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
            ASSERT_TRUE(InternetSetOption(session_, option, &limit, sizeof limit));
        connection_ = InternetConnect(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "qx", "secret",
                                      INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
        ASSERT_NE(connection_, 0u) << GetLastError();
    }
    // The looping tests leave session_ at 0 after a complete turn, so there is something to close
    // only when a turn ended early.
    void TearDown() override {
        if (session_) InternetCloseHandle(session_);
    }

    TempFolder folder_;
    HINTERNET session_ = 0;
    HINTERNET connection_ = 0;
};

// In the first two cases the data gets through whole and only the closing reply is missing; in the
// third, the server never reads the data. A transfer without its closing reply must not pass for a
// success, nor wait forever.
TEST_F(ScriptedFtpTest, EndsATransferWhoseLastReplyNeverComesWithinItsTimeLimit) {
    using Session = ScriptedFtpServer::Session;
    const std::string sent(100'000, 'x');
    std::ofstream(folder_ / "sent") << sent;
    struct Stall {
        const char* name;
        // Picks the command that the script catches and also, further down, whether the test
        // downloads or uploads.
        const char* command;
        std::function<void(Session&)> transfer;
    };
    const Stall stalls[] = {
        {"download", "RETR",
         [](Session& session) {
             session.SendData("data");
             session.CloseData();
         }},
        {"upload", "STOR",
         [&](Session& session) {
             EXPECT_EQ(session.ReadData(), sent);
             session.CloseData();
         }},
        {"upload that the server never reads", "STOR", [](Session& session) { session.Data(); }},
    };
    for (const Stall& stall : stalls) {
        SCOPED_TRACE(stall.name);
        ScriptedFtpServer server([&](const std::string& command, Session& session) {
            // False leaves the command to the server's usual answers, which is how the login gets
            // through; true means that the script has dealt with it.
            if (!command.starts_with(stall.command)) return false;
            session.Reply("150 Opening the data connection");
            stall.transfer(session);
            return true;  // And the reply that ends the transfer never comes.
        });
        Connect(server, 1000);
        const auto start = std::chrono::steady_clock::now();
        // One side is made a std::string so that the texts are compared; == between two const char
        // pointers would compare addresses.
        EXPECT_FALSE(stall.command == std::string("RETR")
                         ? FtpGetFile(connection_, "file", (folder_ / "got").c_str(), false, 0, 0, 0)
                         : FtpPutFile(connection_, (folder_ / "sent").c_str(), "file", 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
        // The limit is 1000 ms. Waiting it out twice, say once for the data and again for the
        // reply, would take 2 seconds and fail here, so one limit has to cover the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // Closes the client's side before this turn's server is destroyed, and zeroes session_ so
        // that TearDown does not close the same handle again.
        InternetCloseHandle(std::exchange(session_, 0));
    }
}

/// The server's refusals, before or after the data, each with its text: "550 No such file" up front, or the data
/// followed by "452 Insufficient storage space".
TEST_F(ScriptedFtpTest, ReportsTheServersReplyToAFailedTransfer) {
    std::ofstream(folder_ / "sent") << "data";
    struct Refusal {
        const char* command;
        // False puts the refusal in place of the 150 reply; true puts it after the data, when the
        // client has already moved bytes.
        bool afterData;
        const char* reply;
    };
    const Refusal refusals[] = {
        {"RETR", false, "550 No such file"},
        {"RETR", true, "426 Connection closed; transfer aborted"},
        {"RETR", true, "451 Local error in processing"},
        {"STOR", false, "552 Exceeded storage allocation"},
        {"STOR", true, "452 Insufficient storage space"},
        {"STOR", true, "451 Local error in processing"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.command) + " " + refusal.reply);
        ScriptedFtpServer server([&](const std::string& command, ScriptedFtpServer::Session& session) {
            if (!command.starts_with(refusal.command)) return false;
            if (refusal.afterData) {
                session.Reply("150 Opening the data connection");
                // ReadData's result is cast away because both arms of the conditional must be void
                // if one is.
                refusal.command == std::string("RETR") ? session.SendData("data") : (void)session.ReadData();
                session.CloseData();
            }
            session.Reply(refusal.reply);
            return true;
        });
        Connect(server, 10'000);
        EXPECT_FALSE(refusal.command == std::string("RETR")
                         ? FtpGetFile(connection_, "file", (folder_ / "got").c_str(), false, 0, 0, 0)
                         : FtpPutFile(connection_, (folder_ / "sent").c_str(), "file", 0, 0));
        // Early and late refusals share this code, so only the stored text tells them apart.
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
        char reply[256];
        LongWord length = sizeof reply;
        LongWord error = 0;
        ASSERT_TRUE(InternetGetLastResponseInfo(&error, reply, &length));
        // For a late refusal this has to be the final line, such as "452 Insufficient storage
        // space", and not the 150 that came before it. The line end belongs to the text.
        EXPECT_EQ(std::string(reply, length), std::string(refusal.reply) + "\r\n");
        // In the late RETR cases "data" has already been received, so a failed download has to
        // clean up after itself. The folder serves all turns, so a leftover would fail the later
        // ones too.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "got")) << "no partial download is left";
        InternetCloseHandle(std::exchange(session_, 0));
    }
}

/// A line that it cannot read whole is left out; no name turns into another, and no size into 0.
TEST_F(ScriptedFtpTest, ListsOnlyTheLinesItReadsWhole) {
    using namespace std::string_literals;
    using Entries = std::vector<std::pair<std::string, std::uint64_t>>;
    struct Listing {
        const char* command;
        // Has to be a std::string built with the s suffix, which takes the literal's full length;
        // a plain C string would end at the NUL inside the MLSD text.
        std::string lines;
        // The folder has size 0 under MLSD, where its line gives no size, but 4096 under LIST,
        // where the column is taken as it stands.
        Entries entries;
    };
    // Among the MLSD lines, 18446744073709551615 is the largest value 64 bits can hold and stays,
    // while the longer number and "12abc" drop their lines. "type=file;size=4" has no name after
    // its facts and drops out; "last" counts although its line end is missing. A bare carriage
    // return or a NUL in a name drops the line instead of cutting the name short.
    const Listing listings[] = {
        {"MLSD",
         "type=file;size=3; plain\r\n"
         "type=file;size=3; carriage\rreturn\r\n"
         "type=file;size=3; nul\0byte\r\n"
         "type=dir; folder\r\n"
         " no facts\r\n"
         "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 listed\r\n"
         "type=file;size=99999999999999999999999; huge\r\n"
         "type=file;size=12abc; damaged\r\n"
         "type=file;size=18446744073709551615; largest\r\n"
         "type=file;size=4\r\n"
         "type=file;size=5; last"s,
         {{"plain", 3}, {"folder", 0}, {"largest", 18'446'744'073'709'551'615u}, {"last", 5}}},
        {"LIST",
         "-rw-r--r-- 1 owner group 3 Jan 31 12:00 plain\r\n"
         "-rw-r--r-- 1 owner group 3 Jan 31 12:00 carriage\rreturn\r\n"
         "-rw-r--r-- 1 owner group 99999999999999999999999 Jan 31 12:00 huge\r\n"
         "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 folder\r\n",
         {{"plain", 3}, {"folder", 4096}}},
    };
    for (const Listing& listing : listings) {
        SCOPED_TRACE(listing.command);
        ScriptedFtpServer server([&](const std::string& command, ScriptedFtpServer::Session& session) {
            // True only in the LIST turn: MLSD is refused there as unknown, which makes the client
            // fall back to LIST. In the MLSD turn the command goes on to the code below.
            if (command.starts_with("MLSD") && listing.command != command.substr(0, 4)) {
                session.Reply("500 Unknown command");
                return true;
            }
            if (!command.starts_with(listing.command)) return false;
            session.Reply("150 Here it comes");
            session.SendData(listing.lines);
            session.CloseData();
            session.Reply("226 Done");
            return true;
        });
        Connect(server, 10'000);
        WIN32_FIND_DATA data;
        const HINTERNET find = FtpFindFirstFile(connection_, "", &data, 0, 0);
        ASSERT_NE(find, 0u) << GetLastError();
        Entries entries;
        // The first entry is already in data when the loop starts, hence do-while. The high half
        // is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
        // undefined; for "largest", both halves have all bits set.
        do entries.emplace_back(data.cFileName, std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow);
        while (InternetFindNextFile(find, &data));
        // The loop stops on a failure just as it does at the end, and only this code tells the two
        // apart.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_EQ(entries, listing.entries);
        InternetCloseHandle(std::exchange(session_, 0));
    }
}

/// A second server has its own files, also when a program that holds the port it chose takes connections there and
/// never answers.
TEST(FtpServers, ComeUpOnAnotherPortWhenTheirsIsTaken) {
    // This socket listens but never accepts. The system still completes connections into its
    // backlog, so a client that came here by mistake would connect and then wait for a greeting.
    const int holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const ScopeExit closeHolder([&] { close(holder); });
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    ASSERT_EQ(bind(holder, generic, size) | getsockname(holder, generic, &size) | listen(holder, 8), 0);
    // The address was bound with port 0, which lets the system choose a free one; getsockname
    // wrote that choice back in network byte order.
    const int taken = ntohs(address.sin_port);
    const FtpServer server(true, taken);
    EXPECT_NE(server.Port(), taken);
    std::ofstream(server.Root() + "/own.txt") << "own";
    const HINTERNET session = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    // Declared after the server, so it runs first and the session is closed while the server still
    // exists, also when an ASSERT leaves the test early.
    const ScopeExit closeSession([&] { InternetCloseHandle(session); });
    const HINTERNET connection = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "qx",
                                                 "secret", INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
    ASSERT_NE(connection, 0u) << GetLastError();
    WIN32_FIND_DATA data;
    // The file exists only under this server's root, so finding it proves which server answered.
    ASSERT_NE(FtpFindFirstFile(connection, "own.txt", &data, 0, 0), 0u) << GetLastError();
    EXPECT_EQ(std::string(data.cFileName), "own.txt");
}

TEST(FtpListing, ReadsTheListsOfServersWithoutMlsd) {
    const FtpServer server(false);
    std::ofstream(server.Root() + "/listed.txt") << "12345";
    std::filesystem::create_directory(server.Root() + "/folder");
    const HINTERNET session = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    const HINTERNET connection = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "qx",
                                                 "secret", INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
    WIN32_FIND_DATA data;
    const HINTERNET find = FtpFindFirstFile(connection, "", &data, 0, 0);
    ASSERT_NE(find, 0u) << GetLastError();
    // Kept by name, so that the order in which the server lists the two does not matter. The count
    // of 2 also shows that no "." or ".." slipped in.
    std::map<std::string, WIN32_FIND_DATA> entries{{data.cFileName, data}};
    while (InternetFindNextFile(find, &data)) entries.emplace(data.cFileName, data);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries["listed.txt"].nFileSizeLow, 5u);
    EXPECT_EQ(entries["listed.txt"].dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(entries["folder"].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    // Only a lower bound, because the text of a LIST line gives the time no finer than minutes. A
    // time left at zero would fail.
    EXPECT_GT(entries["listed.txt"].ftLastWriteTime.Ticks, FILETIME::FromUnixTime(1'600'000'000).Ticks);
    InternetCloseHandle(session);
}

}  // namespace
}  // namespace qx::test
