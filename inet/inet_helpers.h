#pragma once

// What the internet components share, and what they offer applications besides themselves: settings as numbers, URL
// texts, request buffers, dialling and tracing.

#include <cstdint>
#include <string>

#include "foundation/interfaced_object.h"
#include "foundation/vocabulary.h"
#include "platform/com/stream_interfaces.h"
#include "platform/internet/wininet.h"
#include "platform/rtl/enum_array.h"
#include "platform/rtl/set.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

enum class TINetAccessMode : std::uint8_t { iamDirect, iamPreConfig, iamPreConfigNoProxy, iamProxy };
using enum TINetAccessMode;
enum class TINetConnectionKind : std::uint8_t { ckFTP, ckHTTP, ckGOPHER };
using enum TINetConnectionKind;
enum class TInetSessionAttribute : std::uint8_t { saAsyncOperations, saWorkOffline };
using enum TInetSessionAttribute;
using TInetSessionAttributes = Set<TInetSessionAttribute>;
enum class TINetConnectionAttribute : std::uint8_t {
    caSSLTransfer,
    caIgnoreCertAuthority,
    caIgnoreCertRevocation,
    caIgnoreCertSSLDomain,
    caIgnoreCertOutOfDate,
    caPassiveFTP,
};
using enum TINetConnectionAttribute;
using TINetConnectionAttributes = Set<TINetConnectionAttribute>;
/// The attributes that act on FTP, and those that act on HTTP.
inline constexpr TINetConnectionAttributes CFtpConnectionAttributes =
    TINetConnectionAttributes::Range(caPassiveFTP, caPassiveFTP);
inline constexpr TINetConnectionAttributes CHttpConnectionAttributes =
    TINetConnectionAttributes::Range(caSSLTransfer, caIgnoreCertOutOfDate);
enum class THttpINetDialog : std::uint8_t { dlgRedirect, dlgPassword, dlgCertificate, dlgInsecurePost };
using enum THttpINetDialog;
using THttpINetDialogs = Set<THttpINetDialog>;
enum class TINetTransferMode : std::uint8_t { tmASCII, tmBinary };
using enum TINetTransferMode;
enum class THeaderAddStrategy : std::uint8_t {
    hdrAdd,
    hdrAddIfNew,
    hdrCoalesce,
    hdrCoalesceWithComma,
    hdrCoalesceWithSemicolon,
    hdrReplace,
};
using enum THeaderAddStrategy;
using THeaderAddStrategies = Set<THeaderAddStrategy>;

inline constexpr EnumArray<iamProxy, ResourceString> CINetAccessModeNames{
    {"Locally resolve names", "Use system default configuration",
     "Use system default configuration, but disallow auto configuration", "Use proxy"}};
inline constexpr EnumArray<ckGOPHER, ResourceString> CINetConnectionKindNames{{"FTP", "HTTP", "GOPHER"}};
inline constexpr EnumArray<saWorkOffline, ResourceString> CInetSessionAttributeNames{
    {"Asynchron operations", "Work offline"}};
inline constexpr EnumArray<caPassiveFTP, ResourceString> CINetConnectionAttributeNames{
    {"SSL Transfer", "Ignore unknown certification authorities", "Ignore certificate revocations",
     "Ignore wrong certificate domains", "Ignore certificate out of date", "Passive FTP"}};
inline constexpr EnumArray<dlgInsecurePost, ResourceString> CHttpINetDialogNames{
    {"Show redirect warning", "Show password dialog", "Show certificate dialogs", "Show insecure POST warning"}};

/// The cursor while a session or connection opens or closes, and while a request is sent.
extern int QXINetWaitCursor;
/// The block size of FTP transfers.
extern int TransferBufferSize;
inline constexpr EnumArray<true, std::uint16_t> CHttpServerPort{{80, 443}};
inline constexpr EnumArray<true, const char*> CHttpPrefix{{"http", "https"}};
inline constexpr EnumArray<true, const char*> CHttpContentTransferType{{"text/*", "binary/*"}};

/// Dials where that is needed, one caller at a time, and throws EQXException with `errorMsg` when the machine stays
/// offline.
void QXForceInternetOnline(const std::string& errorMsg, THandle parentWnd);

// Sets as numbers: bit n stands for the value of ordinal n. Higher bits are ignored.
int INetSessionAttributesToInt(TInetSessionAttributes value);
TInetSessionAttributes IntToINetSessionAttributes(int value);
int INetConnectionAttributesToInt(TINetConnectionAttributes value);
TINetConnectionAttributes IntToINetConnectionAttributes(int value);
int HttpINetDialogsToInt(THttpINetDialogs value);
THttpINetDialogs IntToHttpINetDialogs(int value);

/// False for "." and "..", blanks around them ignored.
bool IsExposedFileName(const std::string& name);
/// The Content-Type and Content-Length lines of a request. Throws EQXInetException for a type that would break the
/// header line.
std::string HttpContentHeaders(LongWord contentLength, const std::string& contentType);

/// Writes bytes of 128 and more, blanks and "#%*+<>" as %XX. The rest stays, control characters too.
std::string URLEncode(const std::string& s);
/// Turns %XX into its byte; %00 and escapes that are not hexadecimal are dropped. "+" stays.
std::string URLDecode(const std::string& s);
/// The host of a URL; the text itself when it is not a URL.
std::string URLExtractServerName(const std::string& url);
/// The path of a URL without its query; the text itself when it is not a URL.
std::string URLExctractResource(const std::string& url);

INTERNET_BUFFERS QXInternetBuffer(const char* header, void* buffer, LongWord bufferLength, INTERNET_BUFFERS* next);

/// Traces with the HTTP prefix while tracing is on.
void QXInetTrace(const std::string& text);

// The header's macros.

HINTERNET InternetConnectUrl(HINTERNET internet, const char* url, LongWord flags, DWORD_PTR context);
HINTERNET InternetConnectUrlA(HINTERNET internet, const char* url, LongWord flags, DWORD_PTR context);
HINTERNET InternetConnectUrlW(HINTERNET internet, const char16_t* url, LongWord flags, DWORD_PTR context);

/// All bits set when the type has a bit of the mask, else 0.
constexpr LongWord GopherTypeTest(LongWord type, LongWord mask) { return type & mask ? 0xFFFF'FFFF : 0; }
constexpr LongWord IS_GOPHER_FILE(LongWord type) { return GopherTypeTest(type, 0x1FF271); }
constexpr LongWord IS_GOPHER_DIRECTORY(LongWord type) { return GopherTypeTest(type, 0x2); }
constexpr LongWord IS_GOPHER_PHONE_SERVER(LongWord type) { return GopherTypeTest(type, 0x4); }
constexpr LongWord IS_GOPHER_ERROR(LongWord type) { return GopherTypeTest(type, 0x8); }
constexpr LongWord IS_GOPHER_INDEX_SERVER(LongWord type) { return GopherTypeTest(type, 0x80); }
constexpr LongWord IS_GOPHER_TELNET_SESSION(LongWord type) { return GopherTypeTest(type, 0x100); }
constexpr LongWord IS_GOPHER_BACKUP_SERVER(LongWord type) { return GopherTypeTest(type, 0x400); }
constexpr LongWord IS_GOPHER_TN3270_SESSION(LongWord type) { return GopherTypeTest(type, 0x800); }
constexpr LongWord IS_GOPHER_ASK(LongWord type) { return GopherTypeTest(type, 0x40000000); }
constexpr LongWord IS_GOPHER_PLUS(LongWord type) { return GopherTypeTest(type, 0x80000000); }
constexpr LongWord IS_GOPHER_TYPE_KNOWN(LongWord type) { return type & 0x20000000 ? 0 : 0xFFFF'FFFF; }

// Interfaces that the components answer.

struct IQXGetServerName : virtual IUnknown {
    static constexpr TGUID IID = "{BF0F2E18-8E96-4B61-8976-9206E2A7DE93}"_guid;
    virtual std::string GetServerName() const = 0;
};

struct IGetContentInformation : virtual IUnknown {
    static constexpr TGUID IID = "{2BD90378-48A8-4758-B8BF-C7B1E05BAF1B}"_guid;
    virtual std::string GetContentType() const = 0;
    virtual std::string GetContentEncoding() const = 0;
};

/// For a progress report; setting `cancel` ends the transfer.
using TOnProgressProc = TProgressCallbackProc;
using TOnNotifyTotalProgress = Event<void(LongWord totalProgress)>;

struct IQXHttpRequest : virtual IUnknown {
    static constexpr TGUID IID = "{A2C4286F-6797-4CB6-BF21-805746C885D6}"_guid;
    virtual void SendRequest(const std::string& headers, const void* optional, LongWord optionalLength) = 0;
    virtual int GetIntHeader(LongWord infoLevel, int defaultValue) = 0;
    virtual std::string GetStrHeader(LongWord infoLevel, const std::string& defaultValue) = 0;
    virtual std::string GetCustomHeader(const std::string& name, const std::string& defaultValue) = 0;
    virtual void ReadResponseContent(IStream* dest, const TOnProgressProc& onProgress) = 0;
    virtual void AddHeaders(const std::string& headers, THeaderAddStrategies strategies) = 0;
    virtual Ref<IStream> CreateDownloadStream(TINetTransferMode transferMode) = 0;
    virtual Ref<IStream> CreateUploadStream(TINetTransferMode transferMode) = 0;
    virtual void SendRequestEx(LongWord flags) = 0;
    virtual void EndRequest(LongWord flags) = 0;
};

struct IQXCreateHttpRequest : virtual IUnknown {
    static constexpr TGUID IID = "{95803726-DEE4-496B-B59C-5FD70FCA2F52}"_guid;
    virtual Ref<IQXHttpRequest> CreateHttpRequest(const std::string& verb, const std::string& objectName,
                                                  LongWord flags, const std::string& version) = 0;
};

// Declared for applications; no class of the library implements them.

struct IFileOperations : virtual IUnknown {
    static constexpr TGUID IID = "{E988F4CF-E9C8-46BD-B6BC-AEC6A00ECE0F}"_guid;
    virtual std::string CurrentDirectory() = 0;
    virtual void ChangeDirectory(const std::string& directory) = 0;
    virtual void CreateDirectory(const std::string& directory) = 0;
    virtual void RemoveDirectory(const std::string& directory) = 0;
    virtual void RenameFile(const std::string& oldName, const std::string& newName) = 0;
    virtual void RenameDirectory(const std::string& oldName, const std::string& newName) = 0;
    virtual void RemoveFile(const std::string& fileName) = 0;
    virtual void ReadFileList(const std::string& searchFile) = 0;
    virtual void InvalidateFileList() = 0;
    virtual Ref<IUnknown> GetFileList() = 0;
};

struct IUploadDownLoadFile : virtual IUnknown {
    static constexpr TGUID IID = "{771D8120-7D83-45DB-960E-C38A40FC93AF}"_guid;
    virtual void DownloadFile(const std::string& remoteFile, const std::string& localFile, bool failIfExists,
                              TINetTransferMode transferMode, LongWord localAttributes) = 0;
    virtual void UploadFile(const std::string& localFile, const std::string& remoteFile,
                            TINetTransferMode transferMode) = 0;
};

struct IGetFileproperties : virtual IUnknown {
    static constexpr TGUID IID = "{FC09F30F-82DD-40FD-A5BF-453C924B1D1F}"_guid;
    virtual Ref<IUnknown> GetFileProperties(const std::string& fileName) = 0;
};

/// For the library's start and stop.
void QXInitInetUnit();
void QXDoneInetUnit();

}  // namespace qx
