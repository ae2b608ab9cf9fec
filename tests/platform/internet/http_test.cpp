/*
 * Checks the HTTP functions: requests, headers, redirects, certificates, credentials, time limits
 * and the splitting of URLs. Handles form a chain from session to connection to request; the
 * fixture's helpers open the last two, and closing the session ends the whole chain. Ordinary
 * replies come from the shared WebServer, odd ones from a ScriptedServer that writes raw bytes.
 * HttpSendRequest returns once the head of the reply is in, so a test can look at the status first
 * and read the body afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/internet/wininet.h"
#include "platform/rtl/scope.h"
#include "tests/support/internet_servers.h"

namespace qx::test {
namespace {

/// A session and a connection to the shared web server, closed at the end.
class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        ASSERT_NE(session_, 0u);
    }
    void TearDown() override { InternetCloseHandle(session_); }

    HINTERNET Connect(const std::string& host, int port) {
        const HINTERNET connection = InternetConnect(session_, host.c_str(), static_cast<INTERNET_PORT>(port), nullptr,
                                                     nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a handle. After a failure the test goes on with handle 0.
        EXPECT_NE(connection, 0u);
        return connection;
    }
    HINTERNET Open(HINTERNET connection, const char* verb, const std::string& object, LongWord flags = 0) {
        const HINTERNET request =
            HttpOpenRequest(connection, verb, object.c_str(), nullptr, nullptr, nullptr, flags, 0);
        EXPECT_NE(request, 0u) << GetLastError();
        return request;
    }
    // Stops at a read of 0 bytes, which is the end, but also at a failed read. A body that breaks
    // off therefore comes back short and without an error, so callers compare the whole text.
    static std::string ReadAll(HINTERNET request) {
        std::string content;
        char block[7000];
        LongWord read = 0;
        while (InternetReadFile(request, block, sizeof block, &read) && read > 0) content.append(block, read);
        return content;
    }
    static int Status(HINTERNET request) {
        LongWord status = 0;
        LongWord length = sizeof status;
        // The number flag makes the query write a LongWord instead of digits, so length has to
        // hold the size of status on entry.
        EXPECT_TRUE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
        return static_cast<int>(status);
    }

    WebServer& server_ = WebServer::Shared();
    HINTERNET session_ = 0;
};

TEST_F(HttpTest, GetsADocumentWhole) {
    std::string content;
    // The letters repeat every 26 characters, and ReadAll's block of 7000 is 269 times 26 plus 6.
    // Losing or doubling one full block would shift what follows by 6 letters and break the
    // comparison.
    for (int i = 0; i < 200'000; ++i) content += static_cast<char>('a' + i % 26);
    server_.Put("big.txt", content);
    const HINTERNET request = Open(Connect("127.0.0.1", server_.HttpPort()), "GET", "/big.txt");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(Status(request), 200);
    LongWord length = 0;
    LongWord size = sizeof length;
    EXPECT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr));
    EXPECT_EQ(length, 200'000u);
    EXPECT_EQ(ReadAll(request), content);
}

TEST_F(HttpTest, AnswersHeadersByTheSizeRule) {
    const HINTERNET request = Open(Connect("127.0.0.1", server_.HttpPort()), "GET", "/file.txt");
    char small[4];
    LongWord length = sizeof small;
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE, small, &length, nullptr)) << "nothing sent yet";
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    // Set again because a query also writes to length.
    length = sizeof small;
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, small, &length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // "text/plain" has 10 characters, so a failed query asks for 11. The successful one below
    // reports 10, the text without its NUL.
    EXPECT_EQ(length, sizeof "text/plain") << "the NUL counts";
    char enough[32];
    length = sizeof enough;
    // Chooses among several headers of the same name, counting from 0, and moves on by one when a
    // header is found. The next query therefore looks for a second Content-Type and finds none.
    LongWord index = 0;
    EXPECT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, enough, &length, &index));
    EXPECT_EQ(std::string(enough, length), "text/plain");
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, enough, &length, &index)) << "only one";
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
}

TEST_F(HttpTest, FollowsRedirectsButNeverOutOfProtection) {
    const HINTERNET plain = Connect("127.0.0.1", server_.HttpPort());
    HINTERNET request = Open(plain, "GET", "/moved");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Status(request), 200);
    EXPECT_EQ(ReadAll(request), "hello\n");
    request = Open(plain, "GET", "/moved", INTERNET_FLAG_NO_AUTO_REDIRECT);
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    // With redirects turned off the send still succeeds, and the 302 itself is the result.
    EXPECT_EQ(Status(request), 302);

    request = Open(Connect("localhost", server_.HttpsPort()), "GET", "/to-http", INTERNET_FLAG_SECURE);
    const LongWord waiver = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    // Without this waiver the request would already fail on the certificate and never reach the
    // redirect.
    ASSERT_TRUE(InternetSetOption(request, INTERNET_OPTION_SECURITY_FLAGS, &waiver, sizeof waiver));
    // The drop from HTTPS to plain HTTP fails the send, so the caller learns of it before anything
    // is fetched unprotected.
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
}

/// A redirect that cannot be followed says why: it leads to another scheme, or to a server that does not speak HTTP.
TEST_F(HttpTest, TellsWhyARedirectFailed) {
    // Accepts the request but answers with something other than a status line. This redirect can
    // be followed, so the error is about the target's reply and not about the redirect.
    const ScriptedServer garbage([](int socket) {
        ScriptedServer::ReadHead(socket);
        ScriptedServer::Send(socket, "garbage\r\n");
    });
    const std::pair<std::string, LongWord> redirects[] = {
        {"ftp://127.0.0.1/file.txt", ERROR_HTTP_REDIRECT_FAILED},
        {"file:///etc/hostname", ERROR_HTTP_REDIRECT_FAILED},
        {"http://127.0.0.1:" + std::to_string(garbage.Port()) + "/", ERROR_HTTP_INVALID_SERVER_RESPONSE},
    };
    for (const auto& [target, code] : redirects) {
        SCOPED_TRACE(target);
        const ScriptedServer redirecting([&](int socket) {
            ScriptedServer::ReadHead(socket);
            // The length of 0 ends the reply at the blank line, so the client has no body to wait
            // for before it moves on.
            ScriptedServer::Send(socket, "HTTP/1.1 302 Found\r\nLocation: " + target + "\r\nContent-Length: 0\r\n\r\n");
        });
        const HINTERNET request = Open(Connect("127.0.0.1", redirecting.Port()), "GET", "/away");
        EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
        EXPECT_EQ(GetLastError(), code);
    }
}

TEST_F(HttpTest, LeavesNoWaivedConnectionToAStrictRequest) {
    // Both requests use this one handle, host and port, which makes a connection kept from the
    // first a candidate for the second.
    const HINTERNET connection = Connect("localhost", server_.HttpsPort());
    const HINTERNET waived = Open(connection, "GET", "/file.txt", INTERNET_FLAG_SECURE);
    const LongWord waiver = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    ASSERT_TRUE(InternetSetOption(waived, INTERNET_OPTION_SECURITY_FLAGS, &waiver, sizeof waiver));
    ASSERT_TRUE(HttpSendRequest(waived, nullptr, 0, nullptr, 0)) << GetLastError();
    // Reading to the end matters: a connection with an unread body could not be reused, and the
    // strict request would then prove nothing.
    EXPECT_EQ(ReadAll(waived), "hello\n");
    const HINTERNET strict = Open(connection, "GET", "/file.txt", INTERNET_FLAG_SECURE);
    // The waiver belongs to the first request alone. Had this one taken over the first one's
    // connection, no certificate would be checked and the send would succeed.
    EXPECT_FALSE(HttpSendRequest(strict, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_CA);
}

TEST_F(HttpTest, GivesNoCredentialsToAnotherHost) {
    const HINTERNET connection = InternetConnect(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server_.HttpPort()),
                                                 "qx", "secret", INTERNET_SERVICE_HTTP, 0, 0);
    const HINTERNET request = Open(connection, "GET", "/elsewhere");
    // A length of -1 says that the text ends at its NUL.
    ASSERT_TRUE(HttpAddRequestHeaders(request, "Cookie: taste=sweet", static_cast<LongWord>(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ReadAll(request), "hello\n");
    const std::string port = std::to_string(server_.HttpPort());
    const std::string log = server_.AccessLog("GET /file.txt HTTP/1.1|localhost:" + port);
    EXPECT_NE(log.find("GET /elsewhere HTTP/1.1|127.0.0.1:" + port + "|Basic cXg6c2VjcmV0|302|taste=sweet"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("GET /file.txt HTTP/1.1|localhost:" + port + "|-|200|-"), std::string::npos) << log;
}

TEST_F(HttpTest, RefusesLineBreaksWhereTheyWouldStartAnotherLine) {
    const HINTERNET connection = Connect("127.0.0.1", server_.HttpPort());
    // The break would end the request line early and turn "X: 1" into a header.
    EXPECT_EQ(HttpOpenRequest(connection, "GET", "/a\r\nX: 1", nullptr, nullptr, nullptr, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A space in the verb would move the parts of the request line, so that "/x" would be read as
    // the target.
    EXPECT_EQ(HttpOpenRequest(connection, "GET /x", "/", nullptr, nullptr, nullptr, 0, 0), 0u);
    const HINTERNET request = Open(connection, "GET", "/file.txt");
    // A carriage return alone counts as a line break too.
    EXPECT_FALSE(HttpAddRequestHeaders(request, "X-A: 1\rX-B: 2", static_cast<LongWord>(-1), HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_HEADER);
    EXPECT_FALSE(HttpAddRequestHeaders(request, "not a header", static_cast<LongWord>(-1), HTTP_ADDREQ_FLAG_ADD));
    // Several headers in one call are allowed as long as each line is a header, so line breaks as
    // such are not refused here.
    EXPECT_TRUE(
        HttpAddRequestHeaders(request, "X-A: 1\r\nX-B: 2\r\n", static_cast<LongWord>(-1), HTTP_ADDREQ_FLAG_ADD));
}

TEST_F(HttpTest, AsksNobodyWithoutAGui) {
    // Without the hook there is nobody to ask, and InternetErrorDlg has to answer by itself:
    // ERROR_SUCCESS when there is no question, otherwise ERROR_CANCELLED, and not a consent such
    // as ERROR_INTERNET_FORCE_RETRY.
    const ScopedValue<decltype(InternetErrorQuestionHook)> nobody{InternetErrorQuestionHook, nullptr};
    const HINTERNET connection = Connect("127.0.0.1", server_.HttpPort());
    HINTERNET request = Open(connection, "GET", "/file.txt");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(InternetErrorDlg(0, request, 0, 7, nullptr), ERROR_SUCCESS) << "nothing to ask about a 200";
    request = Open(connection, "GET", "/secret/file.txt");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Status(request), 401);
    EXPECT_EQ(InternetErrorDlg(0, request, 0, 7, nullptr), ERROR_CANCELLED);
    EXPECT_EQ(InternetErrorDlg(0, request, ERROR_INTERNET_INVALID_CA, 7, nullptr), ERROR_CANCELLED);
}

TEST_F(HttpTest, WorksOfflineOnNothing) {
    // Being offline is a property of the session, so this test needs one besides session_.
    const HINTERNET offline =
        InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_OFFLINE);
    const HINTERNET connection = InternetConnect(offline, "127.0.0.1", static_cast<INTERNET_PORT>(server_.HttpPort()),
                                                 nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    const HINTERNET request = HttpOpenRequest(connection, nullptr, "/file.txt", nullptr, nullptr, nullptr, 0, 0);
    // Connecting and opening a request need no network for HTTP, so the send is the first call
    // that can notice.
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_DISCONNECTED);
    EXPECT_TRUE(InternetCloseHandle(offline));
    LongWord type = 0;
    LongWord length = sizeof type;
    // The request was not closed on its own; its handle has to become invalid because the session
    // two levels above it is gone.
    EXPECT_FALSE(InternetQueryOption(request, INTERNET_OPTION_HANDLE_TYPE, &type, &length))
        << "closed with its session";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(HttpTest, EndsASilentBodyInATimeOut) {
    ScriptedServer pausing([](int socket) {
        ScriptedServer::ReadHead(socket);
        // Promises 100 bytes and delivers 10. The connection then stays open, since closing it
        // would be a different failure from silence.
        ScriptedServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
        ScriptedServer::ReadHead(socket);  // Until the client gives up.
    });
    const LongWord limit = 300;
    // Set before the connection and the request are opened, so that both take the limit over from
    // the session.
    ASSERT_TRUE(InternetSetOption(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &limit, sizeof limit));
    const HINTERNET request = Open(Connect("127.0.0.1", pausing.Port()), "GET", "/pause");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0)) << GetLastError();
    char block[100];
    LongWord read = 0;
    // Has to hand over the 10 bytes at hand. Waiting to fill the block would run into the limit
    // and lose them.
    ASSERT_TRUE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(std::string(block, read), "0123456789") << "what came before the silence";
    EXPECT_FALSE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    // Back to 0, so that a caller who looks only at the count does not take the 10 bytes from the
    // first read a second time.
    EXPECT_EQ(read, 0u);
}

TEST_F(HttpTest, RefusesAReplyThatIsNotHttp) {
    // The first two have no HTTP status line and the third has no number for its status. The last
    // is well formed, so its refusal shows that the client limits how much header it will take.
    const std::string replies[] = {
        "SSH-2.0-OpenSSH_9.2\r\n",
        "<html>hello</html>",
        "HTTP/1.1 abc\r\n\r\n",
        "HTTP/1.1 200 OK\r\nX-Long: " + std::string(200'000, 'x') + "\r\nContent-Length: 0\r\n\r\n",
    };
    for (const std::string& reply : replies) {
        // Cut to 30 characters to keep the long reply out of the test's output.
        SCOPED_TRACE(reply.substr(0, 30));
        const ScriptedServer server([&](int socket) {
            ScriptedServer::ReadHead(socket);
            ScriptedServer::Send(socket, reply);
        });
        const HINTERNET request = Open(Connect("127.0.0.1", server.Port()), "GET", "/");
        EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
        EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_SERVER_RESPONSE);
    }
}

TEST_F(HttpTest, ConnectsToWhatAUrlNames) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server_.HttpPort()) + "/ignored";
    const HINTERNET connection =
        InternetConnect(session_, url.c_str(), 0, nullptr, nullptr, INTERNET_SERVICE_URL, 0, 0);
    ASSERT_NE(connection, 0u) << GetLastError();
    const HINTERNET request = Open(connection, "GET", "/file.txt");
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(ReadAll(request), "hello\n");
    // Text without a scheme is refused; it is not taken for a host name.
    EXPECT_EQ(InternetConnect(session_, "no url", 0, nullptr, nullptr, INTERNET_SERVICE_URL, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    const std::u16string wide = u"127.0.0.1";
    // Only shows that the wide form accepts the same host; nothing is sent over this connection.
    EXPECT_NE(InternetConnectW(session_, wide.c_str(), static_cast<INTERNET_PORT>(server_.HttpPort()), nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, 0),
              0u);
}

/// A second server serves its own documents over both of its ports, also when another server holds the port it chose.
TEST_F(HttpTest, ReachesItsOwnServerWhenAnotherHoldsThePortItChose) {
    // Asks for the port on which the shared server is already listening, so this one has to settle
    // on another.
    const WebServer second(server_.HttpPort());
    EXPECT_NE(second.HttpPort(), server_.HttpPort());
    // Both servers hold the same name with different text, so the body tells which of them
    // answered; a status of 200 would not.
    server_.Put("whose.txt", "first");
    second.Put("whose.txt", "second");
    const HINTERNET plain = Open(Connect("127.0.0.1", second.HttpPort()), "GET", "/whose.txt");
    ASSERT_TRUE(HttpSendRequest(plain, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(ReadAll(plain), "second");
    const HINTERNET secure = Open(Connect("localhost", second.HttpsPort()), "GET", "/whose.txt", INTERNET_FLAG_SECURE);
    const LongWord waiver = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    // Lets the request past the unknown certificate, which is not what this test is about.
    ASSERT_TRUE(InternetSetOption(secure, INTERNET_OPTION_SECURITY_FLAGS, &waiver, sizeof waiver));
    ASSERT_TRUE(HttpSendRequest(secure, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(ReadAll(secure), "second");
}

TEST(CrackUrl, SplitsAUrl) {
    char host[64];
    char path[64];
    char extra[64];
    URL_COMPONENTS parts;
    parts.lpszHostName = host;
    // The lengths work both ways: on entry they give the room in the buffer, on return the number
    // of characters in it. The checks below therefore build their strings from pointer and length.
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = sizeof extra;
    ASSERT_TRUE(InternetCrackUrl("https://example.com:8443/a/b.txt?x=1", 0, 0, &parts));
    EXPECT_EQ(std::string(host, parts.dwHostNameLength), "example.com");
    EXPECT_EQ(std::string(path, parts.dwUrlPathLength), "/a/b.txt");
    EXPECT_EQ(std::string(extra, parts.dwExtraInfoLength), "?x=1");
    EXPECT_EQ(parts.nPort, 8443);
    EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_HTTPS);
    // Without a scheme the text is refused, even though it could be read as a host.
    EXPECT_FALSE(InternetCrackUrl("example.com", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
}

}  // namespace
}  // namespace qx::test
