/*
 * Drives InternetErrorDlg through its dialogs against the shared web server. A test sends a
 * request that needs a decision, opens the dialog while a WhenBlocked callback plays the user, and
 * checks the answer. Where the user agrees, the same request handle goes out again and must now
 * succeed; where the user declines, the answer must be ERROR_CANCELLED.
 */
#include <gtest/gtest.h>

#include "platform/gui/input.h"
#include "platform/internet/wininet.h"
#include "tests/support/gui/gui_testing.h"
#include "tests/support/internet_servers.h"

namespace qx::test {
namespace {

class ErrorDialogTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = InternetOpen("qx-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        ASSERT_NE(session_, 0u);
    }
    void TearDown() override { InternetCloseHandle(session_); }

    // GetLastError is read straight after the send, before another call can replace the code. A
    // 401 still counts as sent, because the server did answer. Neither handle is closed here; both
    // end with the session in TearDown.
    HINTERNET Send(const char* host, int port, const char* object, LongWord flags) {
        const HINTERNET connection = InternetConnect(session_, host, static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                                                     INTERNET_SERVICE_HTTP, 0, 0);
        const HINTERNET request = HttpOpenRequest(connection, "GET", object, nullptr, nullptr, nullptr, flags, 0);
        sent_ = HttpSendRequest(request, nullptr, 0, nullptr, 0);
        error_ = GetLastError();
        return request;
    }
    static int Status(HINTERNET request) {
        LongWord status = 0;
        LongWord length = sizeof status;
        HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr);
        return static_cast<int>(status);
    }

    WebServer& server_ = WebServer::Shared();
    HINTERNET session_ = 0;
    bool sent_ = false;
    LongWord error_ = 0;
};

TEST_F(ErrorDialogTest, AsksForCredentialsThatTheRequestThenSends) {
    const HINTERNET request = Send("127.0.0.1", server_.HttpPort(), "/secret/file.txt", 0);
    ASSERT_TRUE(sent_);
    ASSERT_EQ(Status(request), 401);
    LongWord answer = 0;
    {
        // Has to exist before InternetErrorDlg is called, since that call does not return until
        // the dialog is closed.
        const WhenBlocked typing([] {
            ASSERT_NE(ModalForm(), nullptr);
            EXPECT_EQ(DialogCaption(), "Enter Network Password");
            Type("qx");
            PressKey(VK_TAB);
            Type("secret");
            Screenshot("credentials");
            PressKey(VK_RETURN);
        });
        answer = InternetErrorDlg(0, request, 0, 7, nullptr);
    }
    EXPECT_EQ(answer, ERROR_INTERNET_FORCE_RETRY);
    // The test adds no header itself, so the 200 shows that the dialog left the typed name and
    // password on this handle.
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(Status(request), 200);

    LongWord cancelled = 0;
    {
        const WhenBlocked escaping([] { PressKey(VK_ESCAPE); });
        const HINTERNET again = Send("127.0.0.1", server_.HttpPort(), "/secret/file.txt", 0);
        // Had the accepted credentials spread to this new request, it would have got its document
        // and left nothing to ask about.
        cancelled = InternetErrorDlg(0, again, 0, 7, nullptr);
    }
    EXPECT_EQ(cancelled, ERROR_CANCELLED);
}

TEST_F(ErrorDialogTest, LetsTheUserAcceptACertificate) {
    HINTERNET request = Send("localhost", server_.HttpsPort(), "/file.txt", INTERNET_FLAG_SECURE);
    ASSERT_FALSE(sent_);
    ASSERT_EQ(error_, ERROR_INTERNET_INVALID_CA);
    LongWord answer = 0;
    {
        const WhenBlocked accepting([] {
            EXPECT_NE(MessageBoxText().find("not trusted"), std::string::npos) << MessageBoxText();
            ClickDialogButton("Yes");
        });
        // The error is passed in because a refused certificate leaves no reply to read it from.
        answer = InternetErrorDlg(0, request, ERROR_INTERNET_INVALID_CA, 7, nullptr);
    }
    EXPECT_EQ(answer, ERROR_INTERNET_FORCE_RETRY);
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0)) << GetLastError();
    EXPECT_EQ(Status(request), 200);

    request = Send("localhost", server_.HttpsPort(), "/file.txt", INTERNET_FLAG_SECURE);
    {
        const WhenBlocked refusing([] { ClickDialogButton("No"); });
        answer = InternetErrorDlg(0, request, ERROR_INTERNET_INVALID_CA, 7, nullptr);
    }
    EXPECT_EQ(answer, ERROR_CANCELLED);
}

}  // namespace
}  // namespace qx::test
