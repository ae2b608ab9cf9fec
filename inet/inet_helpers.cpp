#include "inet/inet_helpers.h"

#include <cstdio>
#include <cstring>

#include "foundation/critical_section.h"
#include "foundation/errors/trace.h"
#include "foundation/text/string_utils.h"
#include "inet/inet_errors.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

/// Serialises dialling across the process's threads.
constinit Global<Ref<IQXCriticalSection>> diallingLock;

/// A part of a URL through `InternetCrackUrl`; the URL itself when it cannot be split.
std::string UrlPart(const std::string& url, std::size_t size, char* URL_COMPONENTS::*buffer,
                    LongWord URL_COMPONENTS::*length) {
    std::string part(size, '\0');
    URL_COMPONENTS components;
    components.*buffer = part.data();
    components.*length = static_cast<LongWord>(size);
    if (!InternetCrackUrl(url.c_str(), static_cast<LongWord>(url.size()), 0, &components)) return url;
    part.resize(components.*length);
    return part;
}

}  // namespace

int QXINetWaitCursor = -11;
int TransferBufferSize = 65536;

void QXInitInetUnit() { *diallingLock = NewRef<TQXCriticalSection>(); }

void QXDoneInetUnit() { diallingLock->reset(); }

void QXForceInternetOnline(const std::string& errorMsg, THandle parentWnd) {
    if (!*diallingLock) *diallingLock = NewRef<TQXCriticalSection>();
    const SectionGuard lock(**diallingLock);
    if (parentWnd == 0) parentWnd = GetDesktopWindow();
    if (!InternetAutodial(INTERNET_AUTODIAL_FORCE_ONLINE, parentWnd) || !InternetGetConnectedState(nullptr, 0))
        throw EQXException(errorMsg, nullptr, "QXForceInternetOnline");
}

int INetSessionAttributesToInt(TInetSessionAttributes value) { return static_cast<int>(value.Bits()); }
TInetSessionAttributes IntToINetSessionAttributes(int value) {
    return TInetSessionAttributes::FromBits(static_cast<unsigned>(value) & 0x3);
}
int INetConnectionAttributesToInt(TINetConnectionAttributes value) { return static_cast<int>(value.Bits()); }
TINetConnectionAttributes IntToINetConnectionAttributes(int value) {
    return TINetConnectionAttributes::FromBits(static_cast<unsigned>(value) & 0x3F);
}
int HttpINetDialogsToInt(THttpINetDialogs value) { return static_cast<int>(value.Bits()); }
THttpINetDialogs IntToHttpINetDialogs(int value) {
    return THttpINetDialogs::FromBits(static_cast<unsigned>(value) & 0xF);
}

bool IsExposedFileName(const std::string& name) {
    const std::string bare = Trim(name);
    return bare != "." && bare != "..";
}

std::string HttpContentHeaders(LongWord contentLength, const std::string& contentType) {
    QXCheckOneLine("ContentType", contentType, nullptr, "HttpContentHeaders");
    return QXSeparatedStrings(
        {Format("%s: %s", "Content-Type", contentType), Format("%s: %u", "Content-Length", contentLength)}, "\r\n");
}

std::string URLEncode(const std::string& s) {
    std::string encoded;
    for (const char c : s) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 128 || std::string_view(" #%*+<>").find(c) != std::string_view::npos) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", code);
            encoded += escape;
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string URLDecode(const std::string& s) {
    std::string decoded;
    for (std::size_t at = 0; at < s.size();) {
        if (s[at] != '%') {
            decoded += s[at++];
            continue;
        }
        const std::string digits = s.substr(at + 1, 2);
        at += 3;
        const bool hex = !digits.empty() && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!hex) continue;
        const int value = std::stoi(digits, nullptr, 16);
        if (value >= 1 && value <= 255) decoded += static_cast<char>(value);
    }
    return decoded;
}

std::string URLExtractServerName(const std::string& url) {
    return UrlPart(url, 256, &URL_COMPONENTS::lpszHostName, &URL_COMPONENTS::dwHostNameLength);
}

std::string URLExctractResource(const std::string& url) {
    return UrlPart(url, 1024, &URL_COMPONENTS::lpszUrlPath, &URL_COMPONENTS::dwUrlPathLength);
}

INTERNET_BUFFERS QXInternetBuffer(const char* header, void* buffer, LongWord bufferLength, INTERNET_BUFFERS* next) {
    INTERNET_BUFFERS buffers{};
    buffers.dwStructSize = sizeof(INTERNET_BUFFERS);
    buffers.Next = next;
    buffers.lpcszHeader = header;
    buffers.dwHeadersLength = buffers.dwHeadersTotal = header ? static_cast<LongWord>(std::strlen(header)) : 0;
    buffers.lpvBuffer = buffer;
    buffers.dwBufferLength = buffers.dwBufferTotal = bufferLength;
    return buffers;
}

void QXInetTrace(const std::string& text) {
    if (QXDoTracing()) QXTrace(text, tpHttp);
}

HINTERNET InternetConnectUrl(HINTERNET internet, const char* url, LongWord flags, DWORD_PTR context) {
    return InternetConnect(internet, url, 0, nullptr, nullptr, INTERNET_SERVICE_URL, flags, context);
}

HINTERNET InternetConnectUrlA(HINTERNET internet, const char* url, LongWord flags, DWORD_PTR context) {
    return InternetConnectA(internet, url, 0, nullptr, nullptr, INTERNET_SERVICE_URL, flags, context);
}

HINTERNET InternetConnectUrlW(HINTERNET internet, const char16_t* url, LongWord flags, DWORD_PTR context) {
    return InternetConnectW(internet, url, 0, nullptr, nullptr, INTERNET_SERVICE_URL, flags, context);
}

}  // namespace qx
