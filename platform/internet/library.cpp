// What qxinternet does when it is loaded: it makes the texts of its error codes known.

#include "platform/rtl/library.h"
#include "platform/internet/wininet.h"
#include "platform/system/module.h"

namespace qx {

namespace {

constexpr ModuleMessage kMessages[] = {
    {ERROR_INTERNET_OUT_OF_HANDLES, "No more handles could be generated."},
    {ERROR_INTERNET_TIMEOUT, "The operation timed out."},
    {ERROR_INTERNET_EXTENDED_ERROR, "The server returned extended information."},
    {ERROR_INTERNET_INTERNAL_ERROR, "An internal error occurred."},
    {ERROR_INTERNET_INVALID_URL, "The URL is invalid."},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, "The URL does not use a recognized protocol."},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name could not be resolved."},
    {ERROR_INTERNET_INVALID_OPTION, "The option is invalid."},
    {ERROR_INTERNET_BAD_OPTION_LENGTH, "The length of the option is wrong for its type."},
    {ERROR_INTERNET_INCORRECT_PASSWORD, "The password was not accepted."},
    {ERROR_INTERNET_LOGIN_FAILURE, "The login failed."},
    {ERROR_INTERNET_OPERATION_CANCELLED, "The operation was cancelled."},
    {ERROR_INTERNET_INCORRECT_HANDLE_TYPE, "The handle is of the wrong type for this operation."},
    {ERROR_INTERNET_INCORRECT_HANDLE_STATE, "The operation cannot be carried out in the handle's state."},
    {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established."},
    {ERROR_INTERNET_CONNECTION_ABORTED, "The connection with the server was broken."},
    {ERROR_INTERNET_CONNECTION_RESET, "The connection with the server was reset."},
    {ERROR_INTERNET_FORCE_RETRY, "The request must be sent again."},
    {ERROR_INTERNET_INVALID_PROXY_REQUEST, "The request to the proxy was invalid."},
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, "The server's certificate has expired or is not yet valid."},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID, "The server's certificate was issued for another name."},
    {ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR, "The request is redirected to a protected connection."},
    {ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR,
     "The request was redirected from a protected connection to an "
     "unprotected one."},
    {ERROR_INTERNET_POST_IS_NON_SECURE, "The data are about to be sent over an unprotected connection."},
    {ERROR_INTERNET_INVALID_CA, "The server's certificate was issued by an unknown authority."},
    {ERROR_FTP_TRANSFER_IN_PROGRESS, "Another transfer is in progress on this connection."},
    {ERROR_FTP_DROPPED, "The FTP operation was not completed because the session was aborted."},
    {ERROR_HTTP_HEADER_NOT_FOUND, "The header could not be found."},
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, "The server response could not be parsed."},
    {ERROR_HTTP_INVALID_HEADER, "The header is invalid."},
    {ERROR_HTTP_INVALID_QUERY_REQUEST, "The request for the header is invalid."},
    {ERROR_HTTP_HEADER_ALREADY_EXISTS, "The header already exists."},
    {ERROR_HTTP_REDIRECT_FAILED, "The redirection failed."},
    {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, "The protected connection could not be established."},
    {ERROR_INTERNET_DISCONNECTED, "The connection to the network has been lost, or the session works offline."},
};

const Library library{{[] { RegisterModuleMessages(CWinInetModuleName, kMessages); }}};

}  // namespace

}  // namespace qx
