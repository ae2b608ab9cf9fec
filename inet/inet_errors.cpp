#include "inet/inet_errors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/system/environment.h"
#include "foundation/text/string_utils.h"
#include "foundation/vocabulary.h"
#include "platform/internet/wininet.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

constexpr ResourceString RStrLineBreakInText = "The %s must not hold a line break or a NUL character";
constexpr ResourceString RStrGetLastResponseFailed = "Function: InternetGetLastResponseInfo() Failed";

// The names of the codes, in ranges without gaps.
constexpr std::string_view kInternetNames[] = {"ERROR_INTERNET_OUT_OF_HANDLES",
                                               "ERROR_INTERNET_TIMEOUT",
                                               "ERROR_INTERNET_EXTENDED_ERROR",
                                               "ERROR_INTERNET_INTERNAL_ERROR",
                                               "ERROR_INTERNET_INVALID_URL",
                                               "ERROR_INTERNET_UNRECOGNIZED_SCHEME",
                                               "ERROR_INTERNET_NAME_NOT_RESOLVED",
                                               "ERROR_INTERNET_PROTOCOL_NOT_FOUND",
                                               "ERROR_INTERNET_INVALID_OPTION",
                                               "ERROR_INTERNET_BAD_OPTION_LENGTH",
                                               "ERROR_INTERNET_OPTION_NOT_SETTABLE",
                                               "ERROR_INTERNET_SHUTDOWN",
                                               "ERROR_INTERNET_INCORRECT_USER_NAME",
                                               "ERROR_INTERNET_INCORRECT_PASSWORD",
                                               "ERROR_INTERNET_LOGIN_FAILURE",
                                               "ERROR_INTERNET_INVALID_OPERATION",
                                               "ERROR_INTERNET_OPERATION_CANCELLED",
                                               "ERROR_INTERNET_INCORRECT_HANDLE_TYPE",
                                               "ERROR_INTERNET_INCORRECT_HANDLE_STATE",
                                               "ERROR_INTERNET_NOT_PROXY_REQUEST",
                                               "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND",
                                               "ERROR_INTERNET_BAD_REGISTRY_PARAMETER",
                                               "ERROR_INTERNET_NO_DIRECT_ACCESS",
                                               "ERROR_INTERNET_NO_CONTEXT",
                                               "ERROR_INTERNET_NO_CALLBACK",
                                               "ERROR_INTERNET_REQUEST_PENDING",
                                               "ERROR_INTERNET_INCORRECT_FORMAT",
                                               "ERROR_INTERNET_ITEM_NOT_FOUND",
                                               "ERROR_INTERNET_CANNOT_CONNECT",
                                               "ERROR_INTERNET_CONNECTION_ABORTED",
                                               "ERROR_INTERNET_CONNECTION_RESET",
                                               "ERROR_INTERNET_FORCE_RETRY",
                                               "ERROR_INTERNET_INVALID_PROXY_REQUEST"};
constexpr std::string_view kSecurityNames[] = {"ERROR_INTERNET_HANDLE_EXISTS",
                                               "ERROR_INTERNET_SEC_CERT_DATE_INVALID",
                                               "ERROR_INTERNET_SEC_CERT_CN_INVALID",
                                               "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR",
                                               "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR",
                                               "ERROR_INTERNET_MIXED_SECURITY",
                                               "ERROR_INTERNET_CHG_POST_IS_NON_SECURE",
                                               "ERROR_INTERNET_POST_IS_NON_SECURE",
                                               "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED",
                                               "ERROR_INTERNET_INVALID_CA",
                                               "ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP",
                                               "ERROR_INTERNET_ASYNC_THREAD_FAILED",
                                               "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE",
                                               "ERROR_INTERNET_DIALOG_PENDING",
                                               "ERROR_INTERNET_RETRY_DIALOG"};
constexpr std::string_view kSubmitNames[] = {"ERROR_INTERNET_HTTPS_HTTP_SUBMIT_REDIR", "ERROR_INTERNET_INSERT_CDROM"};
constexpr std::string_view kFtpNames[] = {"ERROR_FTP_TRANSFER_IN_PROGRESS", "ERROR_FTP_DROPPED",
                                          "ERROR_FTP_NO_PASSIVE_MODE"};
constexpr std::string_view kGopherNames[] = {"ERROR_GOPHER_PROTOCOL_ERROR",  "ERROR_GOPHER_NOT_FILE",
                                             "ERROR_GOPHER_DATA_ERROR",      "ERROR_GOPHER_END_OF_DATA",
                                             "ERROR_GOPHER_INVALID_LOCATOR", "ERROR_GOPHER_INCORRECT_LOCATOR_TYPE",
                                             "ERROR_GOPHER_NOT_GOPHER_PLUS", "ERROR_GOPHER_ATTRIBUTE_NOT_FOUND",
                                             "ERROR_GOPHER_UNKNOWN_LOCATOR"};
constexpr std::string_view kHttpNames[] = {"ERROR_HTTP_HEADER_NOT_FOUND",
                                           "ERROR_HTTP_DOWNLEVEL_SERVER",
                                           "ERROR_HTTP_INVALID_SERVER_RESPONSE",
                                           "ERROR_HTTP_INVALID_HEADER",
                                           "ERROR_HTTP_INVALID_QUERY_REQUEST",
                                           "ERROR_HTTP_HEADER_ALREADY_EXISTS",
                                           "ERROR_HTTP_REDIRECT_FAILED",
                                           "ERROR_INTERNET_SECURITY_CHANNEL_ERROR",
                                           "ERROR_INTERNET_UNABLE_TO_CACHE_FILE",
                                           "ERROR_INTERNET_TCPIP_NOT_INSTALLED",
                                           "ERROR_HTTP_NOT_REDIRECTED",
                                           "ERROR_HTTP_COOKIE_NEEDS_CONFIRMATION",
                                           "ERROR_HTTP_COOKIE_DECLINED",
                                           "ERROR_INTERNET_DISCONNECTED",
                                           "ERROR_INTERNET_SERVER_UNREACHABLE",
                                           "ERROR_INTERNET_PROXY_SERVER_UNREACHABLE",
                                           "ERROR_INTERNET_BAD_AUTO_PROXY_SCRIPT",
                                           "ERROR_INTERNET_UNABLE_TO_DOWNLOAD_SCRIPT",
                                           "ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION",
                                           "ERROR_INTERNET_SEC_INVALID_CERT",
                                           "ERROR_INTERNET_SEC_CERT_REVOKED",
                                           "ERROR_INTERNET_FAILED_DUETOSECURITYCHECK"};

struct NameRange {
    int first;
    std::span<const std::string_view> names;
};

constexpr NameRange kNameRanges[] = {
    {12001, kInternetNames}, {12036, kSecurityNames}, {12052, kSubmitNames},
    {12110, kFtpNames},      {12130, kGopherNames},   {12150, kHttpNames},
};

constexpr THttpStatusInfo kHttpStati[] = {
    {100, "HTTP_STATUS_CONTINUE", "The request can be continued"},
    {101, "HTTP_STATUS_SWITCH_PROTOCOLS", "The server has switched protocols in an upgrade header"},
    {200, "HTTP_STATUS_OK", "The request completed successfully"},
    {201, "HTTP_STATUS_CREATED", "The request has been fulfilled and resulted in the creation of a new resource"},
    {202, "HTTP_STATUS_ACCEPTED",
     "The request has been accepted for processing, but the processing has not been completed"},
    {203, "HTTP_STATUS_PARTIAL",
     "The returned meta information in the entity-header is not the definitive set available from the origin "
     "server"},
    {204, "HTTP_STATUS_NO_CONTENT",
     "The server has fulfilled the request, but there is no new information to send back"},
    {205, "HTTP_STATUS_RESET_CONTENT",
     "The request has been completed, and the client program should reset the document view that caused the request "
     "to be sent to allow the user to easily initiate another input action"},
    {206, "HTTP_STATUS_PARTIAL_CONTENT", "The server has fulfilled the partial GET request for the resource"},
    {300, "HTTP_STATUS_AMBIGUOUS", "The server couldn't decide what to return"},
    {301, "HTTP_STATUS_MOVED",
     "The requested resource has been assigned to a new permanent URI (Uniform Resource Identifier), and any future "
     "references to this resource should be done using one of the returned URIs"},
    {302, "HTTP_STATUS_REDIRECT",
     "The requested resource resides temporarily under a different URI (Uniform Resource Identifier)"},
    {303, "HTTP_STATUS_REDIRECT_METHOD",
     "The response to the request can be found under a different URI (Uniform Resource Identifier) and should be "
     "retrieved using a GET method on that resource"},
    {304, "HTTP_STATUS_NOT_MODIFIED", "The requested resource has not been modified"},
    {305, "HTTP_STATUS_USE_PROXY",
     "The requested resource must be accessed through the proxy given by the location field"},
    {307, "HTTP_STATUS_REDIRECT_KEEP_VERB", "The redirected request keeps the same verb. HTTP/1.1 behavior"},
    {400, "HTTP_STATUS_BAD_REQUEST", "The request could not be processed by the server due to invalid syntax"},
    {401, "HTTP_STATUS_DENIED", "The requested resource requires user authentication"},
    {402, "HTTP_STATUS_PAYMENT_REQ", "Not currently implemented in the HTTP protocol"},
    {403, "HTTP_STATUS_FORBIDDEN", "The server understood the request, but is refusing to fulfill it"},
    {404, "HTTP_STATUS_NOT_FOUND",
     "The server has not found anything matching the requested URI (Uniform Resource Identifier)"},
    {405, "HTTP_STATUS_BAD_METHOD", "The method used is not allowed"},
    {406, "HTTP_STATUS_NONE_ACCEPTABLE", "No responses acceptable to the client were found"},
    {407, "HTTP_STATUS_PROXY_AUTH_REQ", "Proxy authentication required"},
    {408, "HTTP_STATUS_REQUEST_TIMEOUT", "The server timed out waiting for the request"},
    {409, "HTTP_STATUS_CONFLICT",
     "The request could not be completed due to a conflict with the current state of the resource. The user should "
     "resubmit with more information"},
    {410, "HTTP_STATUS_GONE",
     "The requested resource is no longer available at the server, and no forwarding address is known"},
    {411, "HTTP_STATUS_LENGTH_REQUIRED", "the server refused to accept request without a length"},
    {412, "HTTP_STATUS_PRECOND_FAILED",
     "The precondition given in one or more of the request header fields evaluated to false when it was tested on the "
     "server"},
    {413, "HTTP_STATUS_REQUEST_TOO_LARGE",
     "The server is refusing to process a request because the request entity is larger than the server is willing or "
     "able to process"},
    {414, "HTTP_STATUS_URI_TOO_LONG",
     "The server is refusing to service the request because the request URI (Uniform Resource Identifier) is longer "
     "than the server is willing to interpret"},
    {415, "HTTP_STATUS_UNSUPPORTED_MEDIA",
     "The server is refusing to service the request because the entity of the request is in a format not supported by "
     "the requested resource for the requested method"},
    {449, "HTTP_STATUS_RETRY_WITH", "The request should be retried after doing the appropriate action"},
    {500, "HTTP_STATUS_SERVER_ERROR",
     "The server encountered an unexpected condition that prevented it from fulfilling the request"},
    {501, "HTTP_STATUS_NOT_SUPPORTED", "The server does not support the functionality required to fulfill the request"},
    {502, "HTTP_STATUS_BAD_GATEWAY",
     "The server, while acting as a gateway or proxy, received an invalid response from the upstream server it "
     "accessed in attempting to fulfill the request"},
    {503, "HTTP_STATUS_SERVICE_UNAVAIL", "The service is temporarily overloaded"},
    {504, "HTTP_STATUS_GATEWAY_TIMEOUT", "The request was timed out waiting for a gateway"},
    {505, "HTTP_STATUS_VERSION_NOT_SUP",
     "The server does not support, or refuses to support, the HTTP protocol version that was used in the request "
     "message"},
    {102, "HTTP_STATUS_PROCESSING", "Request is still processing"},
    {207, "HTTP_MULTI_STATUS", "Multiple http stati returned"},
    {422, "HTTP_STATUS_UNPROCESSABLE_ENTITY", "The request contains semantically erroneous instructions"},
    {423, "HTTP_STATUS_LOCKED", "The requested resource is locked"},
    {424, "HTTP_STATUS_FAILED_DEPENDENCY", "An operation that this request depends on failed"},
    {507, "HTTP_STATUS_INSUFFICIENT_STORAGE", "Not enough storage"},
};

/// The server's last reply, asked for with a buffer that grows as the server's text needs.
std::string LastResponseText() {
    std::vector<char> buffer(512);
    for (;;) {
        LongWord error = 0;
        auto length = static_cast<LongWord>(buffer.size());
        if (InternetGetLastResponseInfo(&error, buffer.data(), &length)) return std::string(buffer.data(), length);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length <= buffer.size()) return RStrGetLastResponseFailed;
        buffer.resize(length);
    }
}

}  // namespace

const std::span<const THttpStatusInfo> CHttpStati = kHttpStati;

std::string_view QXInetErrorSymbolicName(int errorCode) {
    for (const auto& [first, names] : kNameRanges)
        if (errorCode >= first && errorCode < first + static_cast<int>(names.size())) return names[errorCode - first];
    return {};
}

std::string BuildErrorMessage(int errorCode) {
    if (errorCode == 0) return Format(RStrINetAPIErrorFmt, 0, 0, "Message: " + RStrApiFail.str());
    if (errorCode == static_cast<int>(ERROR_INTERNET_EXTENDED_ERROR)) return LastResponseText();
    const std::string text = QXModuleErrorMessage(CWinInetModuleName, static_cast<LongWord>(errorCode));
    const std::string detail = text.empty()
                                   ? Format("Message: %s", SysErrorMessage(static_cast<LongWord>(errorCode)))
                                   : Format("Symbolic Name: %s, Message: %s", QXInetErrorSymbolicName(errorCode), text);
    return Format(RStrINetAPIErrorFmt, errorCode, errorCode, detail);
}

EQXInetException::EQXInetException(const std::string& msg, const IUnknown* raisor, const std::string& routineName,
                                   TSeverityLevel severity, int helpCtx, RaiseSite raisedAt)
    : Implements(msg, raisor, routineName, severity, helpCtx, raisedAt), ErrorCode(E_FAIL) {}

EQXInetException::EQXInetException(int errorCode, const IUnknown* raisor, const std::string& routineName, int helpCtx,
                                   RaiseSite raisedAt)
    : Implements(BuildErrorMessage(errorCode), raisor, routineName, CHRSeverity[errorCode < 0], helpCtx, raisedAt),
      ErrorCode(errorCode) {}

int INetCheck(int result, const IUnknown* raisor, std::string_view routineName, int helpCtx) {
    const auto error = static_cast<int>(GetLastError());
    if (result == 0)
        throw EQXInetException(error, raisor, std::string(routineName), helpCtx,
                               RaiseSite::Of(__builtin_return_address(0)));
    return result;
}

void QXCheckOneLine(std::string_view name, std::string_view text, const IUnknown* raisor,
                    std::string_view routineName) {
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw EQXInetException(Format(RStrLineBreakInText, name), raisor, std::string(routineName), svError, 0,
                               RaiseSite::Of(__builtin_return_address(0)));
}

TSeverityLevel HTTPSeverity(int) { return svError; }

const THttpStatusInfo& HttpStatusInfo(int statusCode) {
    const auto found = std::ranges::find(kHttpStati, statusCode, &THttpStatusInfo::Code);
    return found == std::end(kHttpStati) ? CUnknownHttpStatus : *found;
}

int HttpCheck(int statusCode, OpenArray<int> successCodes, std::string_view additionalText, const IUnknown* raisor,
              std::string_view routineName, int helpCtx) {
    if (std::ranges::find(successCodes, statusCode) != successCodes.end()) return statusCode;
    const THttpStatusInfo& info = HttpStatusInfo(statusCode);
    const std::string message =
        QXAppendWithSeparator(Format(RStrHttpErrorFmt, statusCode, statusCode, info.SymbolicName, info.Message.str()),
                              "\r\n", additionalText);
    throw EQXInetException(message, raisor, std::string(routineName), HTTPSeverity(statusCode), helpCtx,
                           RaiseSite::Of(__builtin_return_address(0)));
}

}  // namespace qx
