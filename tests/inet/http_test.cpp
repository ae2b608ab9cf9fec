/*
 * Drives TQXHttpConnection and its requests against servers on this machine: a shared web server
 * for ordinary exchanges, scripted ones for broken or silent answers, and proxies for routing. The
 * fixture leaves session and connection closed so that a test can set port, attributes or
 * credentials first; creating a request then opens both. Outcomes are read from the response
 * headers and body, from the server and proxy logs, and from the trace lines that TracedLines
 * collects. A test that changes server, port or attributes after a request closes the connection
 * first, so that the next request opens it with the new values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "tests/foundation/hook_spies.h"
#include "tests/inet/inet_fixture.h"

namespace qx::test {
namespace {

/// A session and an HTTP connection to the shared web server, both closed.
class HttpConnectionTest : public testing::Test {
protected:
    HttpConnectionTest() {
        connection_->SetSession(session_.get());
        connection_->SetServerName("127.0.0.1");
        connection_->SetServerPort(static_cast<Word>(server_.HttpPort()));
    }

    // Creates and sends a request without extra headers or a body. An error status such as 404
    // does not throw, so callers check the status themselves; a failed exchange does throw.
    Ref<IQXHttpRequest> Get(const std::string& object) {
        auto request = connection_->CreateHttpRequest("GET", object, 0, "");
        request->SendRequest("", nullptr, 0);
        return request;
    }

    WebServer& server_ = WebServer::Shared();
    // Declared before the connection, so it is destroyed after the connection that uses it.
    Owned<TQXInternetSession> session_ = New<TQXInternetSession>(nullptr);
    Owned<TQXHttpConnection> connection_ = New<TQXHttpConnection>(nullptr);
};

TEST_F(HttpConnectionTest, ReadsAResponseIntoAStreamFromItsPosition) {
    const std::string content = Pattern(200'000);
    server_.Put("content.bin", content);
    MemoryIStream dest;
    // The 100 filler bytes and the position behind them show that the copy starts where the stream
    // stands and not at its beginning.
    dest.memory->SetBytes(std::string(100, 'x'));
    dest.memory->Seek(100, soFromBeginning);

    const auto request = Get("/content.bin");
    EXPECT_TRUE(session_->GetActive());
    EXPECT_TRUE(connection_->GetActive());
    // The default of -1 is no possible length or status, so a missing header cannot pass for a
    // real value.
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_CONTENT_LENGTH, -1), 200'000);
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 200);
    request->ReadResponseContent(dest.stream, {});

    // The copy puts the position back to where it started, so the caller can read the response at
    // once without seeking.
    EXPECT_EQ(dest.Position(), 100);
    EXPECT_EQ(dest.Bytes().substr(100), content);
    const std::string log = server_.AccessLog("GET /content.bin ");
    EXPECT_NE(log.find("GET /content.bin HTTP/1.1|127.0.0.1|"), std::string::npos) << "the Host header has no port";
    // The agent names the library, and not the folder that the program was installed in.
    EXPECT_THAT(log, testing::ContainsRegex("GET /content.bin [^\n]*\\|libqxinet\\.so[^/|\n]*\n")) << log;
}

TEST_F(HttpConnectionTest, AnswersHeadersAndTheirDefaults) {
    server_.Put("page.txt", "text\n");
    const auto request = Get("/page.txt");
    EXPECT_EQ(request->GetStrHeader(HTTP_QUERY_CONTENT_TYPE, "none"), "text/plain");
    // HttpQueryInfo takes the name of a custom header in the same buffer that it returns the value
    // in. The check after the call makes sure that the caller's string is not used as that buffer.
    const std::string name = "Content-Type";
    EXPECT_EQ(request->GetCustomHeader(name, "none"), "text/plain");
    EXPECT_EQ(name, "Content-Type");
    EXPECT_EQ(request->GetCustomHeader("X-Missing", "none"), "none");
    // The value is longer than the six letters of "Server", so a buffer sized by the name alone
    // would be too small for it.
    EXPECT_TRUE(request->GetCustomHeader("Server", "").starts_with("nginx/")) << "longer than its name";
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_CONTENT_ENCODING, -1), -1);
    // The request flag turns the query from the received headers to the sent ones. The line break
    // right after the address proves that no port follows it.
    EXPECT_NE(request->GetStrHeader(HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, "")
                  .find("Host: 127.0.0.1\r\n"),
              std::string::npos);
}

TEST_F(HttpConnectionTest, LeavesErrorStatusesToHttpCheck) {
    const auto request = Get("/missing.txt");
    const int status = request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1);
    EXPECT_EQ(status, 404);
    try {
        // The status becomes an exception only here, because 404 is not in the set of accepted
        // codes.
        HttpCheck(status, {200}, "", nullptr, "Check");
        ADD_FAILURE() << "nothing was thrown";
    } catch (const EQXInetException& error) {
        // The status appears in both notations: 404 is 1 * 256 + 9 * 16 + 4, which is 194 in
        // hexadecimal. The exception's own code is the general E_FAIL, so the status can be found
        // in the message alone.
        EXPECT_EQ(error.GetMessage(),
                  "HTTP Error, Code Dez: 404, Code Hex: 194, Symbolic name: HTTP_STATUS_NOT_FOUND, Message: The server "
                  "has not found anything matching the requested URI (Uniform Resource Identifier)");
        EXPECT_EQ(error.ErrorCode, E_FAIL);
        EXPECT_EQ(error.GetSeverityLevel(), svError);
    }
}

TEST_F(HttpConnectionTest, UploadsThroughAStreamAndTracesWithoutCredentials) {
    const std::string content = Pattern(150'000);
    connection_->SetUserName("qx");
    connection_->SetPassword("secret");
    const TracedLines traced;
    const auto request = connection_->CreateHttpRequest("PUT", "/upload/put.bin", 0, "");
    // The length has to be announced with the head, because the body follows later in pieces
    // through the stream.
    request->AddHeaders(HttpContentHeaders(static_cast<LongWord>(content.size()), "application/octet-stream"),
                        {hdrAdd});
    // This sends the head only. The body goes through the upload stream, and EndRequest completes
    // the exchange, so the status can be asked for only after that.
    request->SendRequestEx(0);
    {
        // The block releases the stream before EndRequest, so nothing can write to the body once
        // the request is completed.
        const auto upload = request->CreateUploadStream(tmBinary);
        LongWord written = 0;
        ASSERT_EQ(upload->Write(content.data(), static_cast<LongWord>(content.size()), &written), S_OK);
        EXPECT_EQ(written, content.size());
    }
    request->EndRequest(0);
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 201);

    MemoryIStream stored;
    Get("/upload/put.bin")->ReadResponseContent(stored.stream, {});
    EXPECT_EQ(stored.Bytes(), content);

    // A reference to the shared list and not a copy, so `has` also finds the lines that the second
    // request adds further down.
    const Log& lines = TracedLines::lines;
    const auto has = [&](const std::string& text) {
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    EXPECT_TRUE(has(std::string(73, '=')));
    EXPECT_TRUE(has("Bytes send: 150000"));
    // Shows that the credentials really were sent. Without this, their absence from the trace
    // could simply mean that there were none to hide.
    EXPECT_NE(request->GetStrHeader(HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, "")
                  .find("Authorization: Basic cXg6c2VjcmV0"),
              std::string::npos)
        << "what was sent";

    const auto secret = connection_->CreateHttpRequest("GET", "/secret/file.txt", 0, "");
    // Here the caller passes the headers by hand, which shows that masking covers these too, and
    // cookies as well as credentials.
    secret->SendRequest("Authorization: Basic cXg6c2VjcmV0\r\nCookie: taste=sweet\r\n", nullptr, 0);
    EXPECT_EQ(secret->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 200);
    EXPECT_TRUE(has("Authorization: ********"));
    EXPECT_TRUE(has("Cookie: ********"));
    EXPECT_FALSE(has("cXg6c2VjcmV0")) << "the credentials, as Basic sends them";
    EXPECT_FALSE(has("sweet"));
}

TEST_F(HttpConnectionTest, SendsABodyAndTracesItAsText) {
    // Declared before the server whose handler writes to it by reference, so it outlives that
    // handler.
    std::string received;
    ScriptedServer echo([&](int socket) {
        const std::string head = ScriptedServer::ReadHead(socket);
        // "Content-Length: " has 16 characters, so the number starts 16 past the match, and stoul
        // stops at the line break behind it. A request without the header counts as having no
        // body.
        const std::size_t length = head.find("Content-Length: ");
        std::string body(length == std::string::npos ? 0 : std::stoul(head.substr(length + 16)), '\0');
        for (std::size_t done = 0; done < body.size();) {
            // A single recv may return only part of the body, so the loop goes on until the
            // announced length has arrived. If the client stops early, the rest stays zero bytes
            // and the comparison below fails.
            const ssize_t got = recv(socket, body.data() + done, body.size() - done, 0);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        // Stored before the answer goes out, so it is complete by the time the client has read
        // that answer.
        received = head.substr(0, head.find(' ')) + " " + body;
        ScriptedServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok");
    });
    connection_->SetServerPort(static_cast<Word>(echo.Port()));
    const TracedLines traced;
    const std::string body = "<a><b>1</b></a>";
    const auto request = connection_->CreateHttpRequest("POST", "/echo", 0, "");
    request->SendRequest("Content-Type: text/xml\r\n", body.data(), static_cast<LongWord>(body.size()));
    MemoryIStream answer;
    request->ReadResponseContent(answer.stream, {});
    EXPECT_EQ(received, "POST " + body);
    EXPECT_EQ(answer.Bytes(), "ok");
    const Log& lines = TracedLines::lines;
    // The whole body ends in "</a>", so a line can end in "<b>1</b>" only if the trace broke the
    // text after that closing tag.
    EXPECT_NE(std::ranges::find_if(lines, [](const std::string& line) { return line.ends_with("<b>1</b>"); }),
              lines.end())
        << "the body, broken after closing tags";
    EXPECT_NE(std::ranges::find_if(lines, [](const std::string& line) { return line.ends_with("] ok"); }), lines.end())
        << "the text that came back";
}

TEST_F(HttpConnectionTest, RefusesLineBreaksInTheRequestHead) {
    // Each case puts the line break in a different part of the request line, and the last one uses
    // a bare line feed without a carriage return.
    const struct {
        const char* verb;
        const char* object;
        const char* version;
    } cases[] = {{"GET", "/file.txt HTTP/1.1\r\nX-Injected: 1\r\n", ""},
                 {"GET\r\nX-Injected: 1", "/file.txt", ""},
                 {"GET", "/file.txt", "HTTP/1.1\nX-Injected: 1"}};
    for (const auto& [verb, object, version] : cases)
        EXPECT_THROW(connection_->CreateHttpRequest(verb, object, 0, version), EQXInetException) << object;
    EXPECT_THROW(HttpContentHeaders(10, "text/plain\r\nX-Injected: 1"), EQXInetException);
    // The query string gives this request a log entry that can be told from others. It also shows
    // that the connection still works after the refusals.
    Get("/file.txt?after-the-refusals");
    EXPECT_EQ(server_.AccessLog("/file.txt?after-the-refusals").find("Injected"), std::string::npos);
}

TEST_F(HttpConnectionTest, ChoosesThePortBySsl) {
    const struct {
        bool ssl;
        Word port;
    } cases[] = {{false, 80}, {true, 443}};
    // The port is left unset, so the value read after opening is the one that the connection chose
    // itself.
    for (const auto& [ssl, port] : cases) {
        const auto connection = New<TQXHttpConnection>(nullptr);
        connection->SetSession(session_.get());
        connection->SetServerName("127.0.0.1");
        if (ssl) connection->SetAttributes({caSSLTransfer});
        // Nothing listens there, so the connection opens but the request cannot be sent.
        const auto request = connection->CreateHttpRequest("", "/", 0, "");
        EXPECT_EQ(connection->GetServerPort(), port);
        EXPECT_TRUE(connection->GetActive());
        // An empty verb was passed, so this also shows that GET takes its place. The head can be
        // read although the request was never sent.
        EXPECT_NE(
            request->GetStrHeader(HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, "").find("GET /"),
            std::string::npos);
    }
}

TEST_F(HttpConnectionTest, VerifiesCertificatesUnlessAFaultIsWaived) {
    connection_->SetServerPort(static_cast<Word>(server_.HttpsPort()));
    connection_->SetAttributes({caSSLTransfer});
    // The certificate has two faults, and they come up one at a time: this one hides the wrong
    // name until the authority is waived below.
    EXPECT_EQ(InetFailure([&] { Get("/file.txt"); }), std::pair(12045, std::string("CheckRetryCode")));

    connection_->Close();
    connection_->SetAttributes({caSSLTransfer, caIgnoreCertAuthority});
    EXPECT_EQ(InetFailure([&] { Get("/file.txt"); }), std::pair(12038, std::string("CheckRetryCode")))
        << "the certificate is for localhost";

    // The waiver set above still holds after closing. Only the server name changes, to the one
    // that the certificate was issued for.
    connection_->Close();
    connection_->SetServerName("localhost");
    MemoryIStream content;
    Get("/file.txt")->ReadResponseContent(content.stream, {});
    EXPECT_EQ(content.Bytes(), "hello\n");
}

TEST_F(HttpConnectionTest, SendsAgainWhenTheUserAcceptsACertificate) {
    connection_->SetServerPort(static_cast<Word>(server_.HttpsPort()));
    connection_->SetAttributes({caSSLTransfer});
    // Without this attribute the same request fails with 12045, as in the test above; with it, the
    // question hook decides.
    connection_->SetHttpINetDialogs({dlgCertificate});
    Log asked;
    // The previous hook comes back at the end of the test, so later tests do not accept
    // certificates by accident.
    const ScopedValue<decltype(InternetErrorQuestionHook)> accepting{
        InternetErrorQuestionHook, [](THandle, const InternetErrorQuestion& question, InternetErrorAnswer& answer) {
            EXPECT_EQ(question.kind, InternetErrorQuestion::kCertificate);
            return answer.accepted = true;
        }};
    const auto request = Get("/file.txt");
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 200) << "the authority, then the name, accepted";
}

TEST_F(HttpConnectionTest, EndsACancelledCopyQuietly) {
    server_.Put("long.bin", Pattern(300'000));
    const auto request = Get("/long.bin");
    MemoryIStream dest;
    int reports = 0;
    // Only the first report asks to cancel. Had the copy gone on, a second report would clear the
    // flag again and raise the count to 2, which the check below would catch.
    request->ReadResponseContent(dest.stream, [&](LongWord, bool& cancel) { cancel = ++reports == 1; });
    EXPECT_EQ(reports, 1);
    EXPECT_LT(dest.Bytes().size(), 300'000u);
    // Cancelling throws nothing and may leave part of the content behind, but the position still
    // returns to the start.
    EXPECT_EQ(dest.Position(), 0);
}

TEST_F(HttpConnectionTest, TracesTheBytesThatAStreamMoved) {
    // Sent before tracing starts, so that the lines below come from the stream and not from this
    // exchange.
    const auto request = Get("/file.txt");
    {
        const TracedLines traced;
        // Declared after `traced` and so released before it, while tracing is still on. The lines
        // are static and can be read after the block.
        const auto content = request->CreateDownloadStream(tmBinary);
        char bytes[3];
        LongWord read = 0;
        // The file holds the six bytes "hello\n", so a count of 3 in the trace must come from what
        // was moved and not from the file's size.
        EXPECT_EQ(content->Read(bytes, sizeof bytes, &read), S_OK);
    }
    EXPECT_NE(std::ranges::find_if(TracedLines::lines,
                                   [](const std::string& line) { return line.ends_with("Bytes received: 3"); }),
              TracedLines::lines.end());

    const auto owner = New<TComponent>(nullptr);
    // A plain component offers no request handle to read from. The stream has to report that
    // through its result, not through an exception.
    const auto orphan = NewRef<TQXInetFileStream>(owner.get(), STGM_READ, "", "", "", 0, 0, true);
    char byte;
    EXPECT_TRUE(Failed(orphan->Read(&byte, 1, nullptr))) << "the owner has no handle";
}

TEST_F(HttpConnectionTest, OpensAGopherConnectionWithoutOperations) {
    const auto gopher = New<TQXGopherConnection>(nullptr);
    gopher->SetSession(session_.get());
    gopher->SetServerName("127.0.0.1");
    // Only the opening is tested: the port stays at its default and nothing is requested.
    gopher->Open();
    EXPECT_TRUE(gopher->GetActive());
    EXPECT_EQ(gopher->GetConnectionKind(), ckGOPHER);
}

/// Answers the credentials dialog while it exists.
class CredentialAnswers {
public:
    // The hook is a plain function, so the answer and the count are static and shared by all
    // instances. Let one instance end before making the next; each new one starts the count at
    // zero again.
    explicit CredentialAnswers(bool accept) {
        accept_ = accept;
        asked = 0;
    }
    static inline int asked = 0;

private:
    static bool Answer(THandle, const InternetErrorQuestion& question, InternetErrorAnswer& answer) {
        ++asked;
        EXPECT_EQ(question.kind, InternetErrorQuestion::kCredentials);
        EXPECT_EQ(question.realm, "QX");
        // The name and password are filled in even for a refusal, so the flag alone has to decide
        // whether they are used.
        answer = {accept_, "qx", "secret"};
        return accept_;
    }
    static inline bool accept_ = false;
    ScopedValue<decltype(InternetErrorQuestionHook)> hook_{InternetErrorQuestionHook, Answer};
};

TEST_F(HttpConnectionTest, AsksForCredentialsAndSendsAgain) {
    connection_->SetHttpINetDialogs({dlgPassword});
    {
        const CredentialAnswers answers(true);
        const auto request = Get("/secret/file.txt");
        EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 200);
        EXPECT_EQ(CredentialAnswers::asked, 1);
    }
    const CredentialAnswers answers(false);
    // The credentials accepted for the first request do not carry over to this one, so the
    // question comes again. Refusing it raises EAbort, not the exception used for failed
    // transfers.
    EXPECT_EQ(ThrownMessage<EAbort>([&] { Get("/secret/file.txt"); }), "Operation canceled");

    // The refusing hook is still installed here. With no dialog enabled it is not asked, and the
    // 401 stays an ordinary status.
    connection_->SetHttpINetDialogs({});
    EXPECT_EQ(Get("/secret/file.txt")->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), 401) << "no dialog, no error";
}

TEST_F(HttpConnectionTest, RaisesForACutTransferAndASilentServer) {
    ScriptedServer cutting([](int socket) {
        ScriptedServer::ReadHead(socket);
        // The head promises 200,000 bytes, but the handler returns after sending 1,000, so the
        // client can tell a cut transfer from a complete one.
        ScriptedServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + std::string(1000, 'x'));
    });
    connection_->SetServerPort(static_cast<Word>(cutting.Port()));
    const auto request = Get("/cut");
    MemoryIStream dest;
    try {
        request->ReadResponseContent(dest.stream, {});
        ADD_FAILURE() << "nothing was thrown";
    } catch (const EQXInetException& error) {
        EXPECT_EQ(error.ErrorCode, static_cast<int>(ERROR_INTERNET_CONNECTION_ABORTED));
        EXPECT_EQ(error.GetRoutineName(), "TQXHttpRequest.ReadResponseContent");
        EXPECT_TRUE(error.GetMessage().starts_with("Windows Internet API Error, Code Dez: 12030"))
            << error.GetMessage();
    }
    EXPECT_EQ(dest.Position(), 0);
    // The same cut, read through a stream this time, which has to return a failure code where
    // ReadResponseContent throws.
    const auto content = Get("/cut")->CreateDownloadStream(tmBinary);
    // Larger than the promised length, so this one read is bound to run into the break.
    std::string buffer(300'000, '\0');
    LongWord read = 0;
    // The error is packed into a Win32 HRESULT: 0x80070000 plus 12030, which is 0x2EFE, gives
    // 0x80072EFE. The 1,000 bytes that came before the break are still counted.
    EXPECT_EQ(content->Read(buffer.data(), static_cast<LongWord>(buffer.size()), &read),
              MakeHResult(0x8007'0000u + ERROR_INTERNET_CONNECTION_ABORTED))
        << "a failure, with the code of the broken transfer";
    EXPECT_EQ(read, 1000u);

    ScriptedServer silent([](int socket) {
        ScriptedServer::ReadHead(socket);
        char byte;
        recv(socket, &byte, 1, 0);  // Until the client gives up.
    });
    connection_->Close();
    connection_->SetServerPort(static_cast<Word>(silent.Port()));
    connection_->Open();
    const LongWord limit = 300;
    // The limit is in milliseconds and is set on the session, from which a new connection handle
    // takes it. That is why the connection is opened before, so that the session has a handle, and
    // closed afterwards, so that the next request makes a new one.
    ASSERT_TRUE(InternetSetOption(session_->GetHandle(), INTERNET_OPTION_RECEIVE_TIMEOUT, &limit, sizeof limit));
    connection_->Close();
    EXPECT_EQ(InetFailure([&] { Get("/silent"); }).first, 12002);
}

TEST_F(HttpConnectionTest, GoesThroughAProxy) {
    const ProxyServer proxy;
    connection_->SetServerName("localhost");
    session_->SetAccessMode(iamProxy);
    session_->SetProxyName("127.0.0.1:" + std::to_string(proxy.Port()));
    MemoryIStream content;
    Get("/file.txt")->ReadResponseContent(content.stream, {});
    EXPECT_EQ(content.Bytes(), "hello\n");
    EXPECT_NE(proxy.Log().find("/file.txt"), std::string::npos);

    // Fetches an object through a session of its own and tells whether the proxy saw it. The
    // connection is closed before it changes sessions, and again before the local session is
    // destroyed on return.
    const auto fetchThrough = [&](TINetAccessMode mode, const std::string& bypass, const std::string& object) {
        const auto session = New<TQXInternetSession>(nullptr);
        session->SetAccessMode(mode);
        session->SetProxyName("127.0.0.1:" + std::to_string(proxy.Port()));
        session->SetProxyByPass(bypass);
        connection_->Close();
        connection_->SetSession(session.get());
        // The web server takes the name without the leading slash. Each call needs a new name,
        // because the proxy's log keeps the entries of earlier calls.
        server_.Put(object.substr(1), "x");
        Get(object);
        connection_->Close();
        return proxy.Log().find(object) != std::string::npos;
    };
    EXPECT_FALSE(fetchThrough(iamProxy, "localhost", "/bypassed.txt"));
    // Set only after the bypass case, so that case runs without it. It is still set for the direct
    // case below, which must ignore it.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
    // The environment belongs to the whole process, so the variable has to go even if a check or
    // an exception ends the test early.
    const ScopeExit unset([] { unsetenv("http_proxy"); });
    EXPECT_TRUE(fetchThrough(iamPreConfig, "", "/from-environment.txt"));
    EXPECT_FALSE(fetchThrough(iamDirect, "", "/direct.txt"));
}

/// Requests go through the proxy of this test, also when another proxy holds the port it chose.
TEST_F(HttpConnectionTest, GoesThroughItsOwnProxyWhenAnotherHoldsThePortItChose) {
    const ProxyServer first;
    // Asks for a port that is already taken and has to settle on another one, so `Port` must be
    // read from the object and not assumed.
    const ProxyServer second(first.Port());
    EXPECT_NE(second.Port(), first.Port());
    connection_->SetServerName("localhost");
    session_->SetAccessMode(iamProxy);
    session_->SetProxyName("127.0.0.1:" + std::to_string(second.Port()));
    MemoryIStream content;
    Get("/file.txt")->ReadResponseContent(content.stream, {});
    EXPECT_EQ(content.Bytes(), "hello\n");
    EXPECT_NE(second.Log().find("/file.txt"), std::string::npos);
    // The first proxy would deliver the same content, so only the two logs can show which of them
    // was used.
    EXPECT_EQ(first.Log().find("/file.txt"), std::string::npos);
}

TEST_F(HttpConnectionTest, ClosingTheSessionClosesConnectionsAndRequests) {
    const auto request = Get("/file.txt");
    // Closing at the top closes what was opened below it. The request object itself lives on
    // through its reference, and asking it for a header then gives the default instead of
    // throwing.
    session_->Close();
    EXPECT_FALSE(connection_->GetActive());
    EXPECT_FALSE(As<TQXHttpRequest>(request.get())->GetActive());
    EXPECT_EQ(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, -1), -1);
}

}  // namespace
}  // namespace qx::test
