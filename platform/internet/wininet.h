#pragma once

// HTTP, FTP and Gopher clients through handles, in the shape that the internet components call. A call answers false
// or 0 on failure and leaves the code in `GetLastError`; none throws.
//
// A handle belongs to the one that opened it, and `InternetCloseHandle` closes it together with the handles opened
// through it. Transfers are pulled by the caller: nothing is held in memory beyond a small window of the data.
// Certificates are verified unless a request's security flags waive a particular fault.

#include <cstdint>
#include <string>

#include "platform/rtl/types.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"

namespace qx {

using HINTERNET = THandle;
using INTERNET_PORT = std::uint16_t;
using DWORD_PTR = std::uintptr_t;

/// The name under which `ModuleErrorMessage` knows the texts of the codes below.
inline constexpr char CWinInetModuleName[] = "wininet.dll";

// Error codes.
inline constexpr LongWord ERROR_INTERNET_OUT_OF_HANDLES = 12001;
inline constexpr LongWord ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr LongWord ERROR_INTERNET_EXTENDED_ERROR = 12003;
inline constexpr LongWord ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr LongWord ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr LongWord ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr LongWord ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr LongWord ERROR_INTERNET_INVALID_OPTION = 12009;
inline constexpr LongWord ERROR_INTERNET_BAD_OPTION_LENGTH = 12010;
inline constexpr LongWord ERROR_INTERNET_OPERATION_CANCELLED = 12017;
inline constexpr LongWord ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr LongWord ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
inline constexpr LongWord ERROR_INTERNET_INCORRECT_PASSWORD = 12014;
inline constexpr LongWord ERROR_INTERNET_LOGIN_FAILURE = 12015;
inline constexpr LongWord ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr LongWord ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr LongWord ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr LongWord ERROR_INTERNET_FORCE_RETRY = 12032;
inline constexpr LongWord ERROR_INTERNET_INVALID_PROXY_REQUEST = 12033;
inline constexpr LongWord ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
inline constexpr LongWord ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
inline constexpr LongWord ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR = 12039;
inline constexpr LongWord ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR = 12040;
inline constexpr LongWord ERROR_INTERNET_POST_IS_NON_SECURE = 12043;
inline constexpr LongWord ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr LongWord ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
inline constexpr LongWord ERROR_FTP_TRANSFER_IN_PROGRESS = 12110;
inline constexpr LongWord ERROR_FTP_DROPPED = 12111;
inline constexpr LongWord ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr LongWord ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr LongWord ERROR_HTTP_INVALID_HEADER = 12153;
inline constexpr LongWord ERROR_HTTP_INVALID_QUERY_REQUEST = 12154;
inline constexpr LongWord ERROR_HTTP_HEADER_ALREADY_EXISTS = 12155;
inline constexpr LongWord ERROR_HTTP_REDIRECT_FAILED = 12156;
inline constexpr LongWord ERROR_INTERNET_DISCONNECTED = 12163;
inline constexpr LongWord ERROR_NO_MORE_FILES = 18;

// InternetOpen.
inline constexpr LongWord INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr LongWord INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr LongWord INTERNET_OPEN_TYPE_PROXY = 3;
inline constexpr LongWord INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY = 4;
/// Accepted; calls still return only when they are done.
inline constexpr LongWord INTERNET_FLAG_ASYNC = 0x10000000;
/// There is no cache to work from, so every transfer fails with ERROR_INTERNET_DISCONNECTED.
inline constexpr LongWord INTERNET_FLAG_OFFLINE = 0x01000000;

// InternetConnect.
inline constexpr LongWord INTERNET_SERVICE_URL = 0;
inline constexpr LongWord INTERNET_SERVICE_FTP = 1;
inline constexpr LongWord INTERNET_SERVICE_GOPHER = 2;
inline constexpr LongWord INTERNET_SERVICE_HTTP = 3;
inline constexpr LongWord INTERNET_FLAG_PASSIVE = 0x08000000;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_FTP_PORT = 21;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

// HttpOpenRequest.
inline constexpr LongWord INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr LongWord INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;

// Options.
inline constexpr LongWord INTERNET_OPTION_CONNECT_TIMEOUT = 2;
inline constexpr LongWord INTERNET_OPTION_SEND_TIMEOUT = 5;
inline constexpr LongWord INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
inline constexpr LongWord INTERNET_OPTION_HANDLE_TYPE = 9;
inline constexpr LongWord INTERNET_OPTION_SECURITY_FLAGS = 31;
inline constexpr LongWord INTERNET_OPTION_URL = 34;
inline constexpr LongWord INTERNET_OPTION_USERNAME = 28;
inline constexpr LongWord INTERNET_OPTION_PASSWORD = 29;
inline constexpr LongWord INTERNET_OPTION_PROXY_USERNAME = 43;
inline constexpr LongWord INTERNET_OPTION_PROXY_PASSWORD = 44;

inline constexpr LongWord SECURITY_FLAG_SECURE = 0x1;
inline constexpr LongWord SECURITY_FLAG_IGNORE_REVOCATION = 0x80;
inline constexpr LongWord SECURITY_FLAG_IGNORE_UNKNOWN_CA = 0x100;
inline constexpr LongWord SECURITY_FLAG_IGNORE_CERT_CN_INVALID = 0x1000;
inline constexpr LongWord SECURITY_FLAG_IGNORE_CERT_DATE_INVALID = 0x2000;

inline constexpr LongWord INTERNET_HANDLE_TYPE_INTERNET = 1;
inline constexpr LongWord INTERNET_HANDLE_TYPE_CONNECT_FTP = 2;
inline constexpr LongWord INTERNET_HANDLE_TYPE_CONNECT_GOPHER = 3;
inline constexpr LongWord INTERNET_HANDLE_TYPE_CONNECT_HTTP = 4;
inline constexpr LongWord INTERNET_HANDLE_TYPE_FTP_FIND = 5;
inline constexpr LongWord INTERNET_HANDLE_TYPE_FTP_FILE = 7;
inline constexpr LongWord INTERNET_HANDLE_TYPE_HTTP_REQUEST = 13;

// Header modifiers of HttpAddRequestHeaders.
inline constexpr LongWord HTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000;
inline constexpr LongWord HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr LongWord HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA = 0x40000000;
inline constexpr LongWord HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON = 0x01000000;
inline constexpr LongWord HTTP_ADDREQ_FLAG_COALESCE = HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA;
inline constexpr LongWord HTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

// Levels and modifiers of HttpQueryInfo.
inline constexpr LongWord HTTP_QUERY_CONTENT_TYPE = 1;
inline constexpr LongWord HTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr LongWord HTTP_QUERY_STATUS_CODE = 19;
inline constexpr LongWord HTTP_QUERY_STATUS_TEXT = 20;
inline constexpr LongWord HTTP_QUERY_RAW_HEADERS_CRLF = 22;
inline constexpr LongWord HTTP_QUERY_CONTENT_ENCODING = 29;
inline constexpr LongWord HTTP_QUERY_CUSTOM = 65535;
inline constexpr LongWord HTTP_QUERY_MODIFIER_FLAGS_MASK = 0xF0000000;
inline constexpr LongWord HTTP_QUERY_FLAG_NUMBER = 0x20000000;
inline constexpr LongWord HTTP_QUERY_FLAG_REQUEST_HEADERS = 0x80000000;

inline constexpr LongWord HSR_INITIATE = 8;

// FTP.
inline constexpr LongWord FTP_TRANSFER_TYPE_ASCII = 1;
inline constexpr LongWord FTP_TRANSFER_TYPE_BINARY = 2;
inline constexpr LongWord GENERIC_READ = 0x80000000;
inline constexpr LongWord GENERIC_WRITE = 0x40000000;

// Status notifications. The information is the host name for the first two, the address for the next two, a
// LongWord count of bytes for 31 and 41, the handle for 60, and the new URL for 110.
inline constexpr LongWord INTERNET_STATUS_RESOLVING_NAME = 10;
inline constexpr LongWord INTERNET_STATUS_NAME_RESOLVED = 11;
inline constexpr LongWord INTERNET_STATUS_CONNECTING_TO_SERVER = 20;
inline constexpr LongWord INTERNET_STATUS_CONNECTED_TO_SERVER = 21;
inline constexpr LongWord INTERNET_STATUS_SENDING_REQUEST = 30;
inline constexpr LongWord INTERNET_STATUS_REQUEST_SENT = 31;
inline constexpr LongWord INTERNET_STATUS_RECEIVING_RESPONSE = 40;
inline constexpr LongWord INTERNET_STATUS_RESPONSE_RECEIVED = 41;
inline constexpr LongWord INTERNET_STATUS_CLOSING_CONNECTION = 50;
inline constexpr LongWord INTERNET_STATUS_CONNECTION_CLOSED = 51;
inline constexpr LongWord INTERNET_STATUS_HANDLE_CREATED = 60;
inline constexpr LongWord INTERNET_STATUS_REDIRECT = 110;

using INTERNET_STATUS_CALLBACK = void (*)(HINTERNET handle, DWORD_PTR context, LongWord status, void* information,
                                          LongWord informationLength);
/// What `InternetSetStatusCallback` answers for a handle that it does not know.
inline const INTERNET_STATUS_CALLBACK INTERNET_INVALID_STATUS_CALLBACK =
    reinterpret_cast<INTERNET_STATUS_CALLBACK>(static_cast<std::intptr_t>(-1));

/// Buffers for HttpSendRequestEx. Its size is `sizeof`, whatever other platforms make of it.
struct INTERNET_BUFFERS {
    LongWord dwStructSize = 0;
    INTERNET_BUFFERS* Next = nullptr;
    const char* lpcszHeader = nullptr;
    LongWord dwHeadersLength = 0;
    LongWord dwHeadersTotal = 0;
    void* lpvBuffer = nullptr;
    LongWord dwBufferLength = 0;
    LongWord dwBufferTotal = 0;
    LongWord dwOffsetLow = 0;
    LongWord dwOffsetHigh = 0;
};

enum class INTERNET_SCHEME {
    INTERNET_SCHEME_UNKNOWN = -1,
    INTERNET_SCHEME_FTP = 1,
    INTERNET_SCHEME_GOPHER,
    INTERNET_SCHEME_HTTP,
    INTERNET_SCHEME_HTTPS
};
using enum INTERNET_SCHEME;

/// The parts of a URL. A part is copied into its buffer when one is given, with its length on entry the buffer's
/// size and on return the part's length; a part without a buffer is not asked for.
struct URL_COMPONENTS {
    LongWord dwStructSize = sizeof(URL_COMPONENTS);
    char* lpszScheme = nullptr;
    LongWord dwSchemeLength = 0;
    INTERNET_SCHEME nScheme = INTERNET_SCHEME_UNKNOWN;
    char* lpszHostName = nullptr;
    LongWord dwHostNameLength = 0;
    INTERNET_PORT nPort = 0;
    char* lpszUserName = nullptr;
    LongWord dwUserNameLength = 0;
    char* lpszPassword = nullptr;
    LongWord dwPasswordLength = 0;
    char* lpszUrlPath = nullptr;
    LongWord dwUrlPathLength = 0;
    /// The query, with its "?", and the fragment.
    char* lpszExtraInfo = nullptr;
    LongWord dwExtraInfoLength = 0;
};

// Sessions and connections.

/// A null proxy text means none; `INTERNET_OPEN_TYPE_PRECONFIG` takes the proxy from the environment's variables
/// (http_proxy, https_proxy, ftp_proxy, no_proxy), and `INTERNET_OPEN_TYPE_DIRECT` ignores them.
HINTERNET InternetOpen(const char* agent, LongWord accessType, const char* proxy, const char* proxyBypass,
                       LongWord flags);
/// FTP logs in here and answers ERROR_INTERNET_EXTENDED_ERROR with the server's reply when it is refused; HTTP
/// connects only when a request is sent. Port 0 is the service's default. With `INTERNET_SERVICE_URL` the server name
/// is a URL, which names the service, the server, the port and the credentials that the call leaves empty; an
/// "https" one gives port 443, and its requests still ask for TLS with INTERNET_FLAG_SECURE.
HINTERNET InternetConnect(HINTERNET session, const char* serverName, INTERNET_PORT port, const char* userName,
                          const char* password, LongWord service, LongWord flags, DWORD_PTR context);
HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT port, const char* userName,
                           const char* password, LongWord service, LongWord flags, DWORD_PTR context);
HINTERNET InternetConnectW(HINTERNET session, const char16_t* serverName, INTERNET_PORT port, const char16_t* userName,
                           const char16_t* password, LongWord service, LongWord flags, DWORD_PTR context);
/// Also closes what was opened through the handle. Closing an upload finishes it, and answers false when the server
/// refuses what it received.
bool InternetCloseHandle(HINTERNET handle);
/// Answers the callback before; handles opened through this one start with it.
INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback);
/// Options of the LongWord kind are 4 bytes; text options are copied with their NUL, and the size rule of
/// `HttpQueryInfo` applies.
bool InternetQueryOption(HINTERNET handle, LongWord option, void* buffer, LongWord* bufferLength);
bool InternetSetOption(HINTERNET handle, LongWord option, const void* buffer, LongWord bufferLength);
/// The last reply of a server on this thread. On ERROR_INSUFFICIENT_BUFFER the length is the size needed, NUL included;
/// on success the length of the text.
bool InternetGetLastResponseInfo(LongWord* error, char* buffer, LongWord* bufferLength);
/// A `urlLength` of 0 means the URL ends at its NUL. A text without a scheme fails with
/// ERROR_INTERNET_UNRECOGNIZED_SCHEME.
bool InternetCrackUrl(const char* url, LongWord urlLength, LongWord flags, URL_COMPONENTS* components);

/// Fills the buffer unless the data ends first; 0 bytes read means the end.
bool InternetReadFile(HINTERNET file, void* buffer, LongWord bytesToRead, LongWord* bytesRead);
bool InternetWriteFile(HINTERNET file, const void* buffer, LongWord bytesToWrite, LongWord* bytesWritten);

// FTP. Names are the server's, relative to the current directory; one that holds CR, LF or NUL fails with
// ERROR_INVALID_PARAMETER, for a line break would start another command. One transfer at a time: while a file or a
// listing is open, the other calls fail with ERROR_FTP_TRANSFER_IN_PROGRESS.

/// On ERROR_INSUFFICIENT_BUFFER the length is the size needed, NUL included; on success the length of the text.
bool FtpGetCurrentDirectory(HINTERNET connection, char* directory, LongWord* length);
bool FtpSetCurrentDirectory(HINTERNET connection, const char* directory);
bool FtpCreateDirectory(HINTERNET connection, const char* directory);
bool FtpRemoveDirectory(HINTERNET connection, const char* directory);
bool FtpRenameFile(HINTERNET connection, const char* existing, const char* newName);
bool FtpDeleteFile(HINTERNET connection, const char* fileName);
/// With `expectResponse`, the command runs over a data connection, and `response` gets a handle to read its output.
bool FtpCommand(HINTERNET connection, bool expectResponse, LongWord flags, const char* command, DWORD_PTR context,
                HINTERNET* response);
/// Of the local attributes only FILE_ATTRIBUTE_READONLY has an effect.
bool FtpGetFile(HINTERNET connection, const char* remoteFile, const char* newFile, bool failIfExists,
                LongWord flagsAndAttributes, LongWord flags, DWORD_PTR context);
bool FtpPutFile(HINTERNET connection, const char* localFile, const char* newRemoteFile, LongWord flags,
                DWORD_PTR context);
/// `access` is GENERIC_READ or GENERIC_WRITE.
HINTERNET FtpOpenFile(HINTERNET connection, const char* fileName, LongWord access, LongWord flags, DWORD_PTR context);
/// The entries that "*" and "?" in the last part of the search text match, or the directory or file it names; an empty
/// text lists the current directory. An empty listing fails with ERROR_NO_MORE_FILES.
HINTERNET FtpFindFirstFile(HINTERNET connection, const char* searchFile, WIN32_FIND_DATA* findData, LongWord flags,
                           DWORD_PTR context);
/// ERROR_NO_MORE_FILES after the last entry.
bool InternetFindNextFile(HINTERNET find, WIN32_FIND_DATA* findData);

// HTTP. Verbs, object names, versions and headers that hold CR, LF or NUL where a header line may not fail with
// ERROR_INVALID_PARAMETER or ERROR_HTTP_INVALID_HEADER. Redirects are followed to HTTP and HTTPS only, never from HTTPS
// to HTTP, and credentials go only to the first host.

/// A null verb is "GET"; a null version "HTTP/1.1". The accept types are ignored.
HINTERNET HttpOpenRequest(HINTERNET connection, const char* verb, const char* objectName, const char* version,
                          const char* referrer, const char** acceptTypes, LongWord flags, DWORD_PTR context);
/// Several "Name: value" lines separated by CR LF. A length of -1 means up to the NUL.
bool HttpAddRequestHeaders(HINTERNET request, const char* headers, LongWord headersLength, LongWord modifiers);
/// Returns when the response's headers are in; the body is then read with InternetReadFile.
bool HttpSendRequest(HINTERNET request, const char* headers, LongWord headersLength, const void* optional,
                     LongWord optionalLength);
/// Starts a request whose body follows through InternetWriteFile; a "Content-Length" header fixes its size, else it is
/// sent in chunks.
bool HttpSendRequestEx(HINTERNET request, const INTERNET_BUFFERS* buffersIn, INTERNET_BUFFERS* buffersOut,
                       LongWord flags, DWORD_PTR context);
/// Ends the body, and waits for the response's headers.
bool HttpEndRequest(HINTERNET request, INTERNET_BUFFERS* buffersOut, LongWord flags, DWORD_PTR context);
/// Text levels follow the size rule of `InternetGetLastResponseInfo`; with HTTP_QUERY_FLAG_NUMBER the buffer takes a
/// LongWord. For HTTP_QUERY_CUSTOM the buffer holds the header's name on entry.
bool HttpQueryInfo(HINTERNET request, LongWord infoLevel, void* buffer, LongWord* bufferLength, LongWord* index);

// The user, and the state of the network.

inline constexpr LongWord FLAGS_ERROR_UI_FILTER_FOR_ERRORS = 0x01;
inline constexpr LongWord FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS = 0x02;
inline constexpr LongWord FLAGS_ERROR_UI_FLAGS_GENERATE_DATA = 0x04;
inline constexpr LongWord FLAGS_ERROR_UI_FLAGS_NO_UI = 0x08;

/// What the user is asked about an error of a request.
struct InternetErrorQuestion {
    enum Kind {
        kCredentials,  ///< The server (401) or the proxy (407) wants a user name and a password.
        kCertificate,  ///< A certificate fault, which the user may accept for this request.
        kConfirm,      ///< A redirect or a form that goes unprotected.
    };
    Kind kind;
    LongWord error;
    /// The server or proxy, and its realm where there is one.
    std::string server;
    std::string realm;
    bool proxy = false;
};

/// The user's answer: whether to go on, and for credentials what was entered.
struct InternetErrorAnswer {
    bool accepted = false;
    std::string userName;
    std::string password;
};

/// Asks the user; answers nothing without a GUI. The default shows small dialogs when there is a display.
extern bool (*InternetErrorQuestionHook)(THandle parentWindow, const InternetErrorQuestion& question,
                                         InternetErrorAnswer& answer);

/// With `error` 0 it looks at the response and acts only on 401 and 407. ERROR_INTERNET_FORCE_RETRY asks to send the
/// request again, 0 to go on, ERROR_CANCELLED that the user refused, and with no one to ask ERROR_CANCELLED too.
LongWord InternetErrorDlg(THandle parentWindow, HINTERNET request, LongWord error, LongWord flags, void** data);

inline constexpr LongWord INTERNET_AUTODIAL_FORCE_ONLINE = 1;
/// Nothing is dialled: true when the machine is online.
bool InternetAutodial(LongWord flags, THandle parentWindow);
/// Online when a network interface other than loopback is up.
bool InternetGetConnectedState(LongWord* flags, LongWord reserved);
/// The window under all others; 0 here, where dialogs have no owner.
THandle GetDesktopWindow();

}  // namespace qx
