#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "foundation/encryption/encrypted_values.h"
#include "foundation/keepers.h"
#include "foundation/storage/persistent_data.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/text/format.h"
#include "platform/system/module.h"
#include "tests/foundation/hook_spies.h"
#include "tests/inet/inet_fixture.h"

namespace qx::test {
namespace {

TEST(InetCheck, BuildsMessagesFromTheCode) {
    SetLastError(12345);
    EXPECT_EQ(INetCheck(7, nullptr, "Call"), 7);

    SetLastError(ERROR_INTERNET_TIMEOUT);
    try {
        INetCheck(0, nullptr, "Call");
        ADD_FAILURE() << "nothing was thrown";
    } catch (const EQXInetException& error) {
        EXPECT_EQ(error.GetMessage(),
                  "Windows Internet API Error, Code Dez: 12002, Code Hex: 2EE2, Symbolic Name: ERROR_INTERNET_TIMEOUT, "
                  "Message: The operation timed out.");
        EXPECT_EQ(error.ErrorCode, 12002);
        EXPECT_EQ(error.GetSeverityLevel(), svInformation);
        EXPECT_EQ(error.GetRoutineName(), "Call");
        EXPECT_EQ(ModuleOfAddress(ExceptAddr()), ThisModule()) << "raised for the caller, in this program";
    }
    SetLastError(0);
    EXPECT_EQ(ThrownMessage<EQXInetException>([] { INetCheck(0, nullptr, "Call"); }),
              "Windows Internet API Error, Code Dez: 0, Code Hex: 0, Message: A Win32 API function failed");
    EXPECT_EQ(QXInetErrorSymbolicName(12034), "");
    EXPECT_EQ(QXInetErrorSymbolicName(12171), "ERROR_INTERNET_FAILED_DUETOSECURITYCHECK");
    EXPECT_EQ(QXInetErrorSymbolicName(12110), "ERROR_FTP_TRANSFER_IN_PROGRESS");
}

TEST(UrlConnections, ConnectToTheServerThatTheUrlNames) {
    const auto session = New<TQXInternetSession>(nullptr);
    session->Open();
    const FtpServer& server = FtpServer::Shared();
    const std::string url = "ftp://qx:secret@127.0.0.1:" + std::to_string(server.Port()) + "/";
    const HINTERNET ftp = InternetConnectUrl(session->GetHandle(), url.c_str(), INTERNET_FLAG_PASSIVE, 0);
    ASSERT_NE(ftp, 0u) << GetLastError();
    char directory[64];
    LongWord length = sizeof directory;
    EXPECT_TRUE(FtpGetCurrentDirectory(ftp, directory, &length));
    EXPECT_EQ(std::string(directory, length), "/");
    EXPECT_NE(InternetConnectUrlW(session->GetHandle(), u"http://127.0.0.1:1/", 0, 0), 0u) << "HTTP connects later";
}

TEST(UrlConnections, ReachTheComponentOnlyWhenTheirContextIsOne) {
    const auto session = New<TQXInternetSession>(nullptr);
    std::vector<LongWord> statuses;
    session->OnStatusNotify = [&](TObject&, LongWord status, const std::string&, void*, LongWord) {
        statuses.push_back(status);
    };
    session->Open();
    // A context of the application's own is no component: its notifications go nowhere.
    const HINTERNET foreign = InternetConnectUrlW(session->GetHandle(), u"http://127.0.0.1:1/", 0, 0x1234);
    ASSERT_NE(foreign, 0u);
    InternetCloseHandle(foreign);
    EXPECT_TRUE(statuses.empty());
    const HINTERNET own = InternetConnectUrlW(session->GetHandle(), u"http://127.0.0.1:1/", 0, session->Context());
    ASSERT_NE(own, 0u);
    EXPECT_EQ(statuses, std::vector<LongWord>{INTERNET_STATUS_HANDLE_CREATED});
    InternetCloseHandle(own);
}

TEST(Dialling, GoesOnlineOrSaysWhyNot) {
    if (InternetGetConnectedState(nullptr, 0)) {
        EXPECT_NO_THROW(QXForceInternetOnline("Offline", 0));
    } else {
        try {
            QXForceInternetOnline("Offline", 0);
            ADD_FAILURE() << "nothing was thrown";
        } catch (const EQXException& error) {
            EXPECT_EQ(error.GetMessage(), "Offline");
            EXPECT_EQ(error.GetRoutineName(), "QXForceInternetOnline");
        }
    }
}

TEST(HttpStatus, LooksCodesUp) {
    EXPECT_EQ(HttpCheck(200, {200}, "", nullptr, "Check"), 200);
    EXPECT_EQ(HttpStatusInfo(418).Code, 0);
    EXPECT_EQ(HttpStatusInfo(418).Message.str(), "Unknown Http status code");
    EXPECT_EQ(HttpStatusInfo(207).SymbolicName, "HTTP_MULTI_STATUS");
    EXPECT_EQ(CHttpStati.size(), 45u);
    EXPECT_EQ(ThrownMessage<EQXInetException>([] { HttpCheck(418, CPutSuccessCodes, "Teapot", nullptr, "Check"); }),
              "HTTP Error, Code Dez: 418, Code Hex: 1A2, Symbolic name: , Message: Unknown Http status code\r\nTeapot");
}

TEST(UrlTexts, EncodeDecodeAndSplit) {
    EXPECT_EQ(URLEncode("a b+c/d?e=f&g\xE9#%*<>\r"), "a%20b%2Bc/d?e=f&g%E9%23%25%2A%3C%3E\r");
    const struct {
        std::string encoded;
        std::string decoded;
    } decodings[] = {{"a%20b", "a b"}, {"x%4", "x\x04"}, {"%zzq", "q"}, {"a%00b", "ab"}, {"1+1", "1+1"}, {"%4z!", "!"}};
    for (const auto& [encoded, decoded] : decodings) EXPECT_EQ(URLDecode(encoded), decoded) << encoded;
    EXPECT_EQ(URLExtractServerName("http://www.example.com:8080/a/b?c=1"), "www.example.com");
    EXPECT_EQ(URLExtractServerName("www.example.com"), "www.example.com");
    EXPECT_EQ(URLExctractResource("http://www.example.com/a/b?c=1"), "/a/b");
}

TEST(Settings, ConvertSetsAndNames) {
    EXPECT_EQ(IntToINetConnectionAttributes(33), (TINetConnectionAttributes{caSSLTransfer, caPassiveFTP}));
    EXPECT_TRUE(IntToINetConnectionAttributes(64).IsEmpty());
    EXPECT_EQ(INetSessionAttributesToInt({saWorkOffline}), 2);
    EXPECT_EQ(IntToHttpINetDialogs(0xFF),
              (THttpINetDialogs{dlgRedirect, dlgPassword, dlgCertificate, dlgInsecurePost}));
    EXPECT_FALSE(IsExposedFileName("  ..  "));
    EXPECT_TRUE(IsExposedFileName(".profile"));
    EXPECT_EQ(HttpContentHeaders(3'000'000'000u, "text/xml"), "Content-Type: text/xml\r\nContent-Length: 3000000000");
    EXPECT_EQ(sizeof(INTERNET_BUFFERS), QXInternetBuffer(nullptr, nullptr, 0, nullptr).dwStructSize);
    EXPECT_EQ(IS_GOPHER_FILE(0x1), 0xFFFF'FFFFu);
    EXPECT_EQ(IS_GOPHER_DIRECTORY(0x1), 0u);
}

/// Settings in an ini file under "Inet".
class SettingsStorageTest : public testing::Test {
protected:
    SettingsStorageTest() {
        data_->SetStorageType(stIniFile);
        data_->SetFileName(folder_ / "settings.ini");
        storage_ = Query<IQXValueStorage>(data_);
        QXOpenKey(storage_, "Inet", true);
    }
    std::string File() const {
        std::ifstream file(folder_ / "settings.ini");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    TempFolder folder_;
    Owned<TQXPersistentData> data_ = New<TQXPersistentData>(nullptr);
    Ref<IQXValueStorage> storage_;
};

TEST_F(SettingsStorageTest, KeepsDefaultsOutAndThePasswordEnciphered) {
    const auto defaults = NewRef<TQXHttpConnectProperties>(storage_.get(), true, true);
    EXPECT_EQ(defaults->AccessMode, iamPreConfig);
    EXPECT_TRUE(defaults->PwdIsEncrypted);
    defaults->StoreData(storage_);
    EXPECT_EQ(File().find("="), std::string::npos) << File();

    storage_->WriteInteger("AccessMode", 7);
    storage_->WriteBoolean("PwdIsEncrypted", false);
    storage_->WriteString("Password", "plain-secret");
    storage_->WriteInteger("HttpINetDialogs", 2);
    const auto loaded = NewRef<TQXHttpConnectProperties>(storage_.get(), true, true);
    EXPECT_EQ(loaded->AccessMode, iamProxy);
    EXPECT_EQ(loaded->Password, "plain-secret");
    EXPECT_FALSE(loaded->PwdIsEncrypted);
    EXPECT_EQ(loaded->HttpINetDialogs, THttpINetDialogs{dlgPassword});
    loaded->StoreData(storage_);
    EXPECT_EQ(File().find("plain-secret"), std::string::npos);
    EXPECT_EQ(File().find("PwdIsEncrypted"), std::string::npos);
    EXPECT_EQ(NewRef<TQXHttpConnectProperties>(storage_.get(), true, true)->Password, "plain-secret");

    storage_->WriteInteger("AccessMode", -1);
    EXPECT_EQ(NewRef<TQXINetConnectProperties>(storage_.get(), true, true)->AccessMode, iamDirect);
    loaded->Password.clear();
    loaded->StoreData(storage_);
    EXPECT_EQ(NewRef<TQXINetConnectProperties>(storage_.get(), true, true)->Password, "");
}

TEST_F(SettingsStorageTest, BuildsComponentsFromAKey) {
    storage_->WriteInteger("AccessMode", 0);
    storage_->WriteString("ServerName", "http://example.com/path");
    storage_->WriteInteger("ServerPort", 8080);
    storage_->WriteInteger("HttpINetDialogs", 4);
    storage_->WriteInteger("ConnectionAttributes", 1);
    const auto fromKey = [&]<class T>(const std::string& key) {
        QXOpenAbsoluteKey(storage_, "", false);
        return NewRef<T>(storage_.get(), key, TStatusNotifyEvent());
    };
    const auto session = fromKey.operator()<TQXInternetSession>("Inet");
    EXPECT_EQ(session->GetAccessMode(), iamDirect);
    const auto http = fromKey.operator()<TQXHttpConnection>("Inet");
    EXPECT_EQ(http->GetServerName(), "example.com");
    EXPECT_EQ(http->GetServerPort(), 8080);
    EXPECT_EQ(http->GetHttpINetDialogs(), THttpINetDialogs{dlgCertificate});
    EXPECT_EQ(http->GetConnectionKind(), ckHTTP);
    const auto ftp = fromKey.operator()<TQXFtpConnection>("Inet");
    EXPECT_EQ(ftp->GetConnectionKind(), ckFTP);
    EXPECT_EQ(ftp->GetAttributeSet(), TINetConnectionAttributes{caSSLTransfer});
    const auto missing = fromKey.operator()<TQXHttpConnection>("Nothing");
    EXPECT_EQ(missing->GetServerPort(), 0);
    EXPECT_FALSE(missing->GetActive());
}

TEST_F(SettingsStorageTest, LogsInWithAPasswordStoredPlain) {
    const FtpServer& server = FtpServer::Shared();
    storage_->WriteString("ServerName", "127.0.0.1");
    storage_->WriteInteger("ServerPort", server.Port());
    storage_->WriteString("Username", "qx");
    storage_->WriteBoolean("PwdIsEncrypted", false);
    storage_->WriteString("Password", "secret");
    QXOpenAbsoluteKey(storage_, "", false);
    const auto session = New<TQXInternetSession>(nullptr);
    const auto ftp = NewRef<TQXFtpConnection>(storage_.get(), "Inet", TStatusNotifyEvent());
    ftp->SetSession(session.get());
    ftp->Open();
    EXPECT_EQ(ftp->CurrentDirectory(), "/");
}

TEST(InternetConnection, ChecksItsPropertiesAndSession) {
    const auto session = New<TQXInternetSession>(nullptr);
    const auto connection = New<TQXHttpConnection>(nullptr);
    EXPECT_EQ(ThrownMessage<EQXInetException>([&] { connection->Open(); }),
              "The ServerName Property must be set before the Component can be activated");
    connection->SetServerName("127.0.0.1");
    EXPECT_EQ(ThrownMessage<EQXInetException>([&] { connection->Open(); }),
              "The Session Property must be set before the Component can be activated");
    connection->SetSession(session.get());
    connection->SetServerPort(static_cast<Word>(WebServer::Shared().HttpPort()));
    connection->Open();
    EXPECT_TRUE(session->GetActive()) << "the session opens first";
    connection->SetUserName("");
    EXPECT_EQ(ThrownMessage<EQXException>([&] { connection->SetUserName("someone"); }),
              "The UserName Property cannot be changed while the Object is active");
    connection->Close();

    const auto other = New<TQXHttpConnection>(nullptr);
    other->SetSessionIntf(session.get());
    EXPECT_EQ(other->GetSession(), nullptr);
    EXPECT_EQ(other->GetReferencedObject(0).get(), static_cast<IUnknown*>(session.get()));

    const auto proxy = New<TQXInternetSession>(nullptr);
    proxy->SetAccessMode(iamProxy);
    EXPECT_EQ(InetFailure([&] { proxy->Open(); }).second, "InternalOpen");
    EXPECT_FALSE(proxy->GetActive());
}

TEST(InternetConnection, ReportsStatusesWithTheirNames) {
    const auto session = New<TQXInternetSession>(nullptr);
    const auto connection = New<TQXHttpConnection>(nullptr);
    connection->SetSession(session.get());
    connection->SetServerName("127.0.0.1");
    connection->SetServerPort(static_cast<Word>(WebServer::Shared().HttpPort()));
    Log names;
    connection->OnStatusNotify = [&](TObject&, LongWord status, const std::string& name, void*, LongWord) {
        names.push_back(Format("%d %s", status, name));
    };
    const auto request = connection->CreateHttpRequest("GET", "/file.txt", 0, "");
    request->SendRequest("", nullptr, 0);
    EXPECT_NE(std::ranges::find(names, "30 INTERNET_STATUS_SENDING_REQUEST"), names.end());
    EXPECT_NE(std::ranges::find(names, "41 INTERNET_STATUS_RESPONSE_RECEIVED"), names.end());
    connection->StatusNotify(150, nullptr, 0);
    EXPECT_EQ(names.back(), "150 ");

    connection->OnStatusNotify = [](TObject&, LongWord, const std::string&, void*, LongWord) {
        throw EQXException("handler failed", nullptr, "Handler");
    };
    const MessageBoxes boxes(IDOK);
    QXInetStatusCallback(0, connection->Context(), 31, nullptr, 0);
    EXPECT_EQ(MessageBoxes::texts, Log{"handler failed"});
}

TEST(InternetConnection, KeepsThePasswordOutOfFormFilesInTheClear) {
    const auto root = New<TComponent>(nullptr);
    auto* connection = New<TQXFtpConnection>(root.get()).release();
    connection->SetName("Ftp");
    connection->SetPassword("form-secret");
    connection->SetUserName("qx");
    const std::string form = WriteForm(*root);
    EXPECT_EQ(form.find("form-secret"), std::string::npos) << form;
    EXPECT_NE(form.find("Password = \"{QXE}"), std::string::npos) << form;

    const auto copy = New<TComponent>(nullptr);
    ReadForm(form, *copy);
    EXPECT_EQ(As<TQXFtpConnection>(copy->FindComponent("Ftp"))->GetPassword(), "form-secret");

    std::string plain = form;
    const std::size_t start = plain.find("Password = ");
    plain.replace(start, plain.find('\n', start) - start, "Password = \"old-plain\"");
    const auto old = New<TComponent>(nullptr);
    ReadForm(plain, *old);
    EXPECT_EQ(As<TQXFtpConnection>(old->FindComponent("Ftp"))->GetPassword(), "old-plain");
}

}  // namespace
}  // namespace qx::test
