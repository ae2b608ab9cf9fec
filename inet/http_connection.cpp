#include "inet/http_connection.h"

#include <algorithm>
#include <vector>

#include "foundation/components/interface_connector.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/trace.h"
#include "foundation/streams/transfers.h"
#include "foundation/system/system_objects.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "inet/ftp_connection.h"
#include "inet/inet_errors.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr LongWord kDialogFlags =
    FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;

constexpr EnumArray<hdrReplace, LongWord> kHeaderModifiers{
    {HTTP_ADDREQ_FLAG_ADD, HTTP_ADDREQ_FLAG_ADD_IF_NEW, HTTP_ADDREQ_FLAG_COALESCE, HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA,
     HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON, HTTP_ADDREQ_FLAG_REPLACE}};

constexpr std::pair<TINetConnectionAttribute, LongWord> kSecurityWaivers[] = {
    {caIgnoreCertAuthority, SECURITY_FLAG_IGNORE_UNKNOWN_CA},
    {caIgnoreCertRevocation, SECURITY_FLAG_IGNORE_REVOCATION},
    {caIgnoreCertSSLDomain, SECURITY_FLAG_IGNORE_CERT_CN_INVALID},
    {caIgnoreCertOutOfDate, SECURITY_FLAG_IGNORE_CERT_DATE_INVALID},
};

/// The errors after which a dialog may let the request go again, and the option that allows it.
constexpr std::pair<LongWord, THttpINetDialog> kRetryDialogs[] = {
    {ERROR_INTERNET_INCORRECT_PASSWORD, dlgPassword},     {ERROR_INTERNET_SEC_CERT_DATE_INVALID, dlgCertificate},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID, dlgCertificate}, {ERROR_INTERNET_INVALID_CA, dlgCertificate},
    {ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR, dlgRedirect}, {ERROR_INTERNET_POST_IS_NON_SECURE, dlgInsecurePost},
};

constexpr std::string_view kSecretHeaders[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"};

std::string Separator() { return std::string(73, '=') + "\r\n"; }

std::string TraceTime() { return DateTimeToStr(Now()); }

}  // namespace

std::string QXMaskedHeaders(const std::string& headers) {
    std::string masked;
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        end = end == std::string::npos ? headers.size() : end + 1;
        std::string line = headers.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const std::string name = Trim(line.substr(0, colon));
            const bool secret =
                std::ranges::any_of(kSecretHeaders, [&](std::string_view other) { return SameText(name, other); });
            if (secret) {
                const std::size_t lineEnd = line.find_first_of("\r\n");
                line = line.substr(0, colon + 1) + " ********" +
                       (lineEnd == std::string::npos ? std::string() : line.substr(lineEnd));
            }
        }
        masked += line;
        start = end;
    }
    return masked;
}

void TQXHttpConnection::Publish(Publisher<TQXHttpConnection> published) {
    published.Property("HttpINetDialogs", &ThisClass::GetHttpINetDialogs, &ThisClass::SetHttpINetDialogs).NoDefault();
}

void TQXHttpConnection::SetDefaultValues() {
    inherited::SetDefaultValues();
    connection_kind_ = ckHTTP;
    http_inet_dialogs_ = {};
}

TQXINetConnectPropertiesClass TQXHttpConnection::PersistentPropCreateClass() const {
    return Class<TQXHttpConnectProperties>();
}

Ref<IQXHttpRequest> TQXHttpConnection::CreateHttpRequest(const std::string& verb, const std::string& objectName,
                                                         LongWord flags, const std::string& version) {
    QXCheckOneLine("Verb", verb, this, "CreateRequest");
    QXCheckOneLine("ObjectName", objectName, this, "CreateRequest");
    QXCheckOneLine("Version", version, this, "CreateRequest");
    QXCheckOneLine("ServerName", GetServerName(), this, "CreateRequest");
    const bool secure = GetAttributeSet().Contains(caSSLTransfer);
    if (secure) flags |= INTERNET_FLAG_SECURE;
    if (GetServerPort() == 0) {
        Close();
        SetServerPort(CHttpServerPort[secure]);
    }
    Open();
    const HINTERNET handle =
        HttpOpenRequest(handle_, verb.empty() ? nullptr : verb.c_str(), objectName.c_str(),
                        version.empty() ? nullptr : version.c_str(), nullptr, nullptr, flags, Context());
    INetCheck(handle != 0, this, "CreateRequest");
    const Ref<TQXHttpRequest> request = NewRef<TQXHttpRequest>(this, handle, verb, objectName, true);
    request->AddHeaders(Format("%s: %s", "Host", GetServerName()), {hdrAddIfNew});
    LongWord securityFlags = 0;
    LongWord length = sizeof securityFlags;
    INetCheck(InternetQueryOption(handle, INTERNET_OPTION_SECURITY_FLAGS, &securityFlags, &length), this,
              "CreateRequest");
    for (const auto& [attribute, waiver] : kSecurityWaivers)
        if (GetAttributeSet().Contains(attribute)) securityFlags |= waiver;
    INetCheck(InternetSetOption(handle, INTERNET_OPTION_SECURITY_FLAGS, &securityFlags, sizeof securityFlags), this,
              "CreateRequest");
    return request;
}

void TQXHttpRequest::Create(TObject* owner, HINTERNET handle, const std::string&, const std::string& objectName,
                            bool refLifeTime) {
    handle_ = handle;
    SetRefLifeTime(refLifeTime);
    inherited::Create(nullptr);
    GetInterfaceConnector().SetInterfaceSourceObject(owner);
    if (auto* component = As<TQXInternetBaseComponent>(owner)) OnStatusNotify = component->OnStatusNotify;
    if (auto* connection = As<TQXHttpConnection>(owner)) dialogs_ = connection->GetHttpINetDialogs();
    object_name_ = objectName;
    InternalOpen();
}

void TQXHttpRequest::AddHeaders(const std::string& headers, THeaderAddStrategies strategies) {
    if (headers.empty()) return;
    LongWord modifiers = 0;
    for (int strategy = 0; strategy <= Ord(hdrReplace); ++strategy)
        if (strategies.Contains(static_cast<THeaderAddStrategy>(strategy)))
            modifiers |= kHeaderModifiers[static_cast<THeaderAddStrategy>(strategy)];
    INetCheck(HttpAddRequestHeaders(handle_, headers.c_str(), static_cast<LongWord>(headers.size()), modifiers), this,
              "AddHeaders");
}

void TQXHttpRequest::TraceRequest() {
    if (!QXDoTracing()) return;
    QXInetTrace(Format("%sRequest [%s]:\r\n", Separator(), TraceTime()));
    QXInetTrace(QXMaskedHeaders(GetStrHeader(HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, "")));
}

void TQXHttpRequest::TraceResponse() {
    if (!QXDoTracing()) return;
    QXInetTrace(Format("\r\n%sResponse [%s]:\r\n%s", Separator(), TraceTime(),
                       QXMaskedHeaders(GetStrHeader(HTTP_QUERY_RAW_HEADERS_CRLF, ""))));
}

void TQXHttpRequest::SendRequest(const std::string& headers, const void* optional, LongWord optionalLength) {
    for (;;) {
        bool sent = false;
        int error = 0;
        {
            const auto cursor = New<TQXTempCursor>(QXINetWaitCursor);
            if (QXDoTracing()) {
                TraceRequest();
                if (!headers.empty()) QXInetTrace(QXMaskedHeaders(headers));
                const std::string body = QXBufferAsString(static_cast<const char*>(optional),
                                                          optional ? static_cast<int>(optionalLength) : 0);
                if (!body.empty()) QXInetTrace(QXInsertXMLLineBreaks(body));
            }
            sent = HttpSendRequest(handle_, headers.empty() ? nullptr : headers.c_str(),
                                   static_cast<LongWord>(headers.size()), optional, optionalLength);
            error = static_cast<int>(GetLastError());
            if (sent) TraceResponse();
        }
        if (sent) {
            if (!dialogs_.Contains(dlgPassword)) return;
            const LongWord answer = ErrorDialog(ERROR_SUCCESS);
            if (answer == ERROR_INTERNET_FORCE_RETRY) continue;
            if (answer == ERROR_CANCELLED) throw EAbort(RStrOperationCanceled.str());
            return;
        }
        if (!CheckRetryCode(error)) return;
    }
}

LongWord TQXHttpRequest::ErrorDialog(LongWord errorCode) {
    void* data = nullptr;
    return InternetErrorDlg(QXMsgBoxParentWnd, handle_, errorCode, kDialogFlags, &data);
}

bool TQXHttpRequest::CheckRetryCode(int errorCode) {
    // A failure without a code is still a failure: it must not pass for a sent request.
    const auto listed = std::ranges::find(kRetryDialogs, static_cast<LongWord>(errorCode),
                                          &std::pair<LongWord, THttpINetDialog>::first);
    if (errorCode == 0 || listed == std::end(kRetryDialogs) || !dialogs_.Contains(listed->second))
        throw EQXInetException(errorCode, this, "CheckRetryCode");
    const LongWord answer = ErrorDialog(static_cast<LongWord>(errorCode));
    if (answer == ERROR_SUCCESS || answer == ERROR_INTERNET_FORCE_RETRY) return true;
    if (answer == ERROR_CANCELLED) throw EAbort(RStrOperationCanceled.str());
    throw EQXInetException(errorCode, this, "CheckRetryCode");
}

void TQXHttpRequest::SendRequestEx(LongWord flags) {
    TraceRequest();
    INetCheck(HttpSendRequestEx(handle_, nullptr, nullptr, flags | HSR_INITIATE, Context()), this, "SendRequestEx");
}

void TQXHttpRequest::EndRequest(LongWord flags) {
    INetCheck(HttpEndRequest(handle_, nullptr, flags | HSR_INITIATE, Context()), this, "EndRequest");
    TraceResponse();
}

int TQXHttpRequest::GetIntHeader(LongWord infoLevel, int defaultValue) {
    LongWord value = 0;
    LongWord length = sizeof value;
    LongWord index = 0;
    return HttpQueryInfo(handle_, infoLevel | HTTP_QUERY_FLAG_NUMBER, &value, &length, &index) ? static_cast<int>(value)
                                                                                               : defaultValue;
}

std::string TQXHttpRequest::GetStrHeader(LongWord infoLevel, const std::string& defaultValue) {
    LongWord length = 0;
    LongWord index = 0;
    if (HttpQueryInfo(handle_, infoLevel, nullptr, &length, &index) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return defaultValue;
    std::vector<char> buffer(length);
    index = 0;
    if (!HttpQueryInfo(handle_, infoLevel, buffer.data(), &length, &index)) return defaultValue;
    return std::string(buffer.data(), length);
}

std::string TQXHttpRequest::GetCustomHeader(const std::string& name, const std::string& defaultValue) {
    // The buffer takes the name in and the value out: a copy of its own, never the caller's text.
    const auto query = [&](std::size_t size, LongWord& length) -> std::optional<std::string> {
        std::vector<char> buffer(std::max(size, name.size() + 1), '\0');
        std::ranges::copy(name, buffer.begin());
        length = static_cast<LongWord>(buffer.size());
        LongWord index = 0;
        if (!HttpQueryInfo(handle_, HTTP_QUERY_CUSTOM, buffer.data(), &length, &index)) return std::nullopt;
        return std::string(buffer.data(), length);
    };
    LongWord length = 0;
    if (auto value = query(name.size() + 1, length)) return *value;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return defaultValue;
    return query(length, length).value_or(defaultValue);
}

Ref<IStream> TQXHttpRequest::CreateDownloadStream(TINetTransferMode) { return NewDownloadStream(); }

Ref<TQXInetFileStream> TQXHttpRequest::NewDownloadStream() {
    return NewRef<TQXInetFileStream>(this, STGM_READ, object_name_, GetStrHeader(HTTP_QUERY_CONTENT_TYPE, ""),
                                     GetStrHeader(HTTP_QUERY_CONTENT_ENCODING, ""),
                                     GetIntHeader(HTTP_QUERY_CONTENT_LENGTH, 0), 0, true);
}

Ref<IStream> TQXHttpRequest::CreateUploadStream(TINetTransferMode) {
    return NewRef<TQXInetFileStream>(
        this, STGM_WRITE, object_name_, GetStrHeader(HTTP_QUERY_CONTENT_TYPE | HTTP_QUERY_FLAG_REQUEST_HEADERS, ""),
        GetStrHeader(HTTP_QUERY_CONTENT_ENCODING | HTTP_QUERY_FLAG_REQUEST_HEADERS, ""), 0, 0, true);
}

void TQXHttpRequest::ReadResponseContent(IStream* dest, const TOnProgressProc& onProgress) {
    if (!dest) return;
    constexpr std::string_view kRoutine = "TQXHttpRequest.ReadResponseContent";
    std::int64_t start = 0;
    HRCheckObj(dest->Seek(0, STREAM_SEEK_CUR, &start), this, kRoutine);
    TryFinally(
        [&] {
            Ref<TQXInetFileStream> content = NewDownloadStream();
            try {
                QXCopyIStream(content.get(), dest, onProgress, kRoutine);
            } catch (const EHrException&) {
                // The copy knows only the stream's HRESULT; a failed read is the transfer's, with its own error.
                if (const int code = content->LastFailureCode())
                    throw EQXInetException(code, this, std::string(kRoutine));
                throw;
            }
            if (!QXDoTracing()) return;
            try {
                const std::string type = QXFirstWord(GetStrHeader(HTTP_QUERY_CONTENT_TYPE, ""), " \t\n\r/\\,;:");
                if (!SameText(type, "text")) return;
                content.reset();
                QXInetTrace(QXInsertXMLLineBreaks(QXIStreamContentAsString(dest, start, kRoutine)));
            } catch (const Exception&) {
            }
        },
        [&] { HRCheckObj(dest->Seek(start, STREAM_SEEK_SET, nullptr), this, kRoutine); });
}

}  // namespace qx
