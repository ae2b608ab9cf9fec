// The download and the upload of docs/inet.md.
// usage: internet HTTP-PORT FTP-PORT      both servers on this machine; the FTP one lets "me" in, with the password
//                                          that QX_FTP_PASSWORD holds, to write into the folder incoming

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/streams/istreams.h"
#include "inet/ftp_connection.h"
#include "inet/http_connection.h"
#include "inet/inet_errors.h"
#include "platform/rtl/memory_stream.h"

int main(int argc, char** argv) {
    using namespace qx;
    if (argc != 3 || !std::getenv("QX_FTP_PASSWORD")) return 2;
    const std::string webServer = "127.0.0.1";
    const auto webPort = static_cast<Word>(std::stoi(argv[1]));
    const std::string ftpServer = "127.0.0.1";
    const auto ftpPort = static_cast<Word>(std::stoi(argv[2]));
    const std::string secret = std::getenv("QX_FTP_PASSWORD");
    const auto downloaded = New<TMemoryStream>();
    const auto adapter = NewRef<TQXStreamAdapter>(downloaded.get(), false, true);
    IStream* destination = adapter.get();
    const auto file = New<TMemoryStream>(std::string("Id;Item\n1;Tea\n"));

    auto session = New<TQXInternetSession>(nullptr);
    auto web = New<TQXHttpConnection>(nullptr);
    web->SetSession(session.get());
    web->SetServerName(webServer);  // Such as "www.example.com".
    web->SetServerPort(webPort);    // 0 is 80, or 443 with SetAttributes({caSSLTransfer}).

    auto request = web->CreateHttpRequest("GET", "/report.pdf", 0, "");
    request->SendRequest("", nullptr, 0);  // Opens the connection and the session first.
    HttpCheck(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, 0), {200}, "", request, "Download");
    request->ReadResponseContent(destination, {});  // Any IStream; it is left where the content starts.

    auto ftp = New<TQXFtpConnection>(nullptr);
    ftp->SetSession(session.get());
    ftp->SetServerName(ftpServer);
    ftp->SetServerPort(ftpPort);
    ftp->SetUserName("me");
    ftp->SetPassword(secret);
    ftp->Open();  // Logs in.
    ftp->ChangeDirectory("incoming");
    ftp->WriteFileContents("data.csv", file.get(), tmBinary);

    std::printf("%lld bytes down, data.csv up\n", static_cast<long long>(downloaded->GetSize()));
    return downloaded->GetSize() > 0 ? 0 : 1;
}
