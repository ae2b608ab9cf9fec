#include <gtest/gtest.h>

#include <string>

#include "platform/internet/wininet.h"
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
        EXPECT_NE(connection, 0u);
        return connection;
    }
    HINTERNET Open(HINTERNET connection, const char* verb, const std::string& object, LongWord flags = 0) {
        const HINTERNET request =
            HttpOpenRequest(connection, verb, object.c_str(), nullptr, nullptr, nullptr, flags, 0);
        EXPECT_NE(request, 0u) << GetLastError();
        return request;
    }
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
        EXPECT_TRUE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
        return static_cast<int>(status);
    }

    WebServer& server_ = WebServer::Shared();
    HINTERNET session_ = 0;
};

TEST_F(HttpTest, GetsADocumentWhole) {
    std::string content;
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

}  // namespace
}  // namespace qx::test
