// HTTP requests.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/internet/internal/handles.h"
#include "platform/rtl/scope.h"

namespace qx {

using namespace internet;

namespace internet {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    return text;
}

/// A header line's name, or nothing when the line is not "Name: value".
std::optional<std::string_view> HeaderName(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == line.npos) return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    const bool token = std::ranges::all_of(
        name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c); });
    return token ? std::optional(name) : std::nullopt;
}

std::string_view HeaderValue(std::string_view line) { return Trimmed(line.substr(line.find(':') + 1)); }

/// The lines of a header text, which CR LF or LF separate.
std::vector<std::string> HeaderLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!Trimmed(line).empty()) {
            if (line.find_first_of(std::string_view("\r\0", 2)) != line.npos || !HeaderName(line))
                Fail(ERROR_HTTP_INVALID_HEADER);
            lines.emplace_back(line);
        }
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

/// The scheme of a URL in lower case; empty for a relative one.
std::string SchemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == url.npos || !std::isalpha(static_cast<unsigned char>(url.front()))) return {};
    std::string scheme(url.substr(0, colon));
    const bool valid = std::ranges::all_of(
        scheme, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("+-.", c); });
    if (!valid) return {};
    std::ranges::transform(scheme, scheme.begin(), [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
    return scheme;
}

const std::pair<LongWord, const char*> kHeaderLevels[] = {
    {HTTP_QUERY_CONTENT_TYPE, "Content-Type"},
    {HTTP_QUERY_CONTENT_LENGTH, "Content-Length"},
    {HTTP_QUERY_CONTENT_ENCODING, "Content-Encoding"},
};

}  // namespace

class Request : public Handle {
public:
    explicit Request(std::shared_ptr<Connection> connection)
        : Handle(INTERNET_HANDLE_TYPE_HTTP_REQUEST, std::move(connection)) {}

    Connection& GetConnection() const { return static_cast<Connection&>(*Parent()); }
    bool Secure() const { return flags & INTERNET_FLAG_SECURE; }
    std::string Url() const;

    void AddHeaders(const std::vector<std::string>& lines, LongWord modifiers);
    void Send(const std::string& extraHeaders, const void* optional, LongWord optionalLength, bool withUpload,
              DWORD_PTR callContext);
    void WaitForResponse(DWORD_PTR callContext);
    void EndUpload(DWORD_PTR callContext);
    std::optional<std::string> Query(LongWord level, bool requestSide, std::string_view custom, LongWord index) const;

    bool HasResponse() const { return response_done_; }
    LongWord Read(void* buffer, LongWord count) override;
    LongWord Write(const void* buffer, LongWord count) override;
    void Close() override { transfer_.reset(); }
    ~Request() override { transfer_.reset(); }
    void QueryOption(LongWord option, void* buffer, LongWord* length) override;
    void SetOption(LongWord option, const void* buffer, LongWord length) override;

    std::string verb;
    std::string object;
    std::string version;
    LongWord flags = 0;
    std::vector<std::string> headers;

private:
    void OnHeaderLine(std::string_view line);
    /// Why no response came.
    LongWord FailureCode() const;
    std::vector<std::string> RequestLines() const;
    std::optional<std::string> Find(const std::vector<std::string>& lines, std::string_view name, LongWord index) const;

    LongWord security_flags_ = 0;
    std::optional<std::string> user_name_;
    std::optional<std::string> password_;
    std::string proxy_user_name_;
    std::string proxy_password_;
    std::unique_ptr<Transfer> transfer_;
    std::unique_ptr<TextList> sent_headers_;
    std::vector<std::string> extra_headers_;
    /// The head as it went out last, once it has.
    std::string sent_head_;
    std::string body_;
    bool following_ = false;
    bool uploading_ = false;
    // The response: its status line first.
    std::vector<std::string> response_;
    int status_ = 0;
    bool response_done_ = false;
    std::optional<std::string> redirect_target_;  // The Location that curl went on to last.
};

std::string Request::Url() const {
    const Connection& connection = GetConnection();
    const INTERNET_PORT port = connection.port ? connection.port
                               : Secure()      ? INTERNET_DEFAULT_HTTPS_PORT
                                               : INTERNET_DEFAULT_HTTP_PORT;
    const bool bare = connection.host.find(':') != std::string::npos;  // An IPv6 address.
    std::string path = object.empty() || object.front() != '/' ? "/" + object : object;
    for (std::size_t space = path.find(' '); space != path.npos; space = path.find(' ', space))
        path.replace(space, 1, "%20");
    return std::string(Secure() ? "https://" : "http://") + (bare ? "[" + connection.host + "]" : connection.host) +
           ":" + std::to_string(port) + path;
}

void Request::AddHeaders(const std::vector<std::string>& lines, LongWord modifiers) {
    for (const std::string& line : lines) {
        const std::string_view name = *HeaderName(line);
        const auto same = [&](const std::string& other) { return SameName(*HeaderName(other), name); };
        const auto existing = std::ranges::find_if(headers, same);
        const bool exists = existing != headers.end();
        if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
            const bool empty = HeaderValue(line).empty();
            if (exists && empty) {
                headers.erase(existing);
            } else if (exists) {
                *existing = line;
            } else if (!empty && modifiers & HTTP_ADDREQ_FLAG_ADD) {
                headers.push_back(line);
            } else if (!empty) {
                Fail(ERROR_HTTP_HEADER_NOT_FOUND);
            }
        } else if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
            if (exists) Fail(ERROR_HTTP_HEADER_ALREADY_EXISTS);
            headers.push_back(line);
        } else if (exists &&
                   modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
            const char* separator = modifiers & HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON ? "; " : ", ";
            *existing += separator + std::string(HeaderValue(line));
        } else {
            headers.push_back(line);
        }
    }
}

void Request::Send(const std::string& extraHeaders, const void* optional, LongWord optionalLength, bool withUpload,
                   DWORD_PTR callContext) {
    extra_headers_ = HeaderLines(extraHeaders);
    transfer_.reset();
    response_.clear();
    status_ = 0;
    response_done_ = false;
    redirect_target_.reset();
    uploading_ = withUpload;
    body_.assign(static_cast<const char*>(optional), optional ? optionalLength : 0);

    Connection& connection = GetConnection();
    transfer_ = connection.NewTransfer(timeouts);
    CURL* easy = transfer_->Easy();
    SetCurlText(easy, CURLOPT_URL, Url());
    SetCurl(easy, CURLOPT_HTTP_VERSION, version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    SetCurl(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    transfer_->VerifyCertificates(security_flags_);
    transfer_->OnHeaderLine([this](std::string_view line) { OnHeaderLine(line); });
    transfer_->OnSentHead([this](std::string_view head) { sent_head_ = head; });
    sent_head_.clear();

    following_ = !(flags & INTERNET_FLAG_NO_AUTO_REDIRECT);
    if (following_) {
        SetCurl(easy, CURLOPT_FOLLOWLOCATION, 1L);
        SetCurl(easy, CURLOPT_MAXREDIRS, 10L);
        SetCurlText(easy, CURLOPT_REDIR_PROTOCOLS_STR, Secure() ? "https" : "http,https");
    }
    const std::string user = user_name_.value_or(connection.userName);
    const std::string secret = password_.value_or(connection.password);
    if (!user.empty()) {
        SetCurlText(easy, CURLOPT_USERNAME, user);
        SetCurlText(easy, CURLOPT_PASSWORD, secret);
        SetCurl(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    }

    if (!proxy_user_name_.empty()) {
        SetCurlText(easy, CURLOPT_PROXYUSERNAME, proxy_user_name_);
        SetCurlText(easy, CURLOPT_PROXYPASSWORD, proxy_password_);
    }

    std::vector<std::string> all = headers;
    all.insert(all.end(), extra_headers_.begin(), extra_headers_.end());
    const auto has = [&](std::string_view name) {
        return std::ranges::any_of(all, [&](const std::string& line) { return SameName(*HeaderName(line), name); });
    };
    // Curl would add these of its own.
    for (const char* name : {"Accept", "Expect", "Content-Type"})
        if (!has(name)) all.push_back(std::string(name) + ":");
    sent_headers_ = std::make_unique<TextList>();
    for (const std::string& line : all) sent_headers_->Add(line);
    SetCurl(easy, CURLOPT_HTTPHEADER, sent_headers_->Get());

    std::int64_t size = -1;
    for (const std::string& line : all)
        if (SameName(*HeaderName(line), "Content-Length")) {
            const std::string_view value = HeaderValue(line);
            std::from_chars(value.data(), value.data() + value.size(), size);
        }
    if (verb == "HEAD") {
        SetCurl(easy, CURLOPT_NOBODY, 1L);
    } else if (withUpload) {
        transfer_->EnableUpload();
        SetCurl(easy, CURLOPT_UPLOAD, 1L);
        SetCurl(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        SetCurlText(easy, CURLOPT_CUSTOMREQUEST, verb);
    } else if (!body_.empty() || verb == "POST") {
        SetCurl(easy, CURLOPT_POSTFIELDS, body_.data());
        SetCurl(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        if (verb != "POST") SetCurlText(easy, CURLOPT_CUSTOMREQUEST, verb);
    } else if (verb != "GET") {
        SetCurlText(easy, CURLOPT_CUSTOMREQUEST, verb);
    }

    Notify(INTERNET_STATUS_SENDING_REQUEST, nullptr, 0, callContext);
    transfer_->Start();
}

void Request::OnHeaderLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        response_.assign(1, std::string(line));
        response_done_ = false;
        const std::size_t space = line.find(' ');
        status_ = 0;
        if (space != line.npos) std::from_chars(line.data() + space + 1, line.data() + line.size(), status_);
        return;
    }
    if (response_.empty()) return;
    if (!line.empty()) {
        response_.emplace_back(line);
        return;
    }
    if (status_ < 200) return;  // An interim response: the real one follows.
    const bool redirect = status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308;
    if (following_ && redirect && Find(response_, "Location", 0)) {
        const std::string target = *Find(response_, "Location", 0);
        redirect_target_ = target;
        Notify(INTERNET_STATUS_REDIRECT, target.c_str(), static_cast<LongWord>(target.size() + 1));
        return;
    }
    response_done_ = true;
}

void Request::WaitForResponse(DWORD_PTR callContext) {
    transfer_->RunUntil([this] { return response_done_; });
    if (!response_done_) Fail(FailureCode());
    CURL* easy = transfer_->Easy();
    long connects = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    if (connects > 0) {
        const std::string& host = GetConnection().host;
        char* address = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &address);
        const std::string ip = address ? address : "";
        Notify(INTERNET_STATUS_RESOLVING_NAME, host.c_str(), static_cast<LongWord>(host.size() + 1), callContext);
        Notify(INTERNET_STATUS_NAME_RESOLVED, ip.c_str(), static_cast<LongWord>(ip.size() + 1), callContext);
        Notify(INTERNET_STATUS_CONNECTING_TO_SERVER, ip.c_str(), static_cast<LongWord>(ip.size() + 1), callContext);
        Notify(INTERNET_STATUS_CONNECTED_TO_SERVER, ip.c_str(), static_cast<LongWord>(ip.size() + 1), callContext);
    }
    long sent = 0;
    long received = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &sent);
    curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &received);
    const auto sentCount = static_cast<LongWord>(sent);
    const auto receivedCount = static_cast<LongWord>(received);
    Notify(INTERNET_STATUS_REQUEST_SENT, &sentCount, sizeof sentCount, callContext);
    Notify(INTERNET_STATUS_RECEIVING_RESPONSE, nullptr, 0, callContext);
    Notify(INTERNET_STATUS_RESPONSE_RECEIVED, &receivedCount, sizeof receivedCount, callContext);
}

LongWord Request::FailureCode() const {
    // Curl gives the same result for a redirect to a scheme that it may not follow and for a reply that is not HTTP.
    if (transfer_->Done() && transfer_->Result() == CURLE_UNSUPPORTED_PROTOCOL) {
        const std::string scheme = redirect_target_ ? SchemeOf(*redirect_target_) : "";
        const bool followed = scheme.empty() || scheme == "https" || (scheme == "http" && !Secure());
        if (followed) return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        return scheme == "http" ? ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR : ERROR_HTTP_REDIRECT_FAILED;
    }
    // A header line too long for curl to hold is reported as a lack of memory.
    if (transfer_->Result() == CURLE_OUT_OF_MEMORY) return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    const LongWord code = transfer_->ErrorCode();
    return code ? code : ERROR_HTTP_INVALID_SERVER_RESPONSE;
}

void Request::EndUpload(DWORD_PTR callContext) {
    if (!transfer_ || !uploading_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    transfer_->EndUpload();
    uploading_ = false;
    WaitForResponse(callContext);
}

std::vector<std::string> Request::RequestLines() const {
    if (!sent_head_.empty()) {
        std::vector<std::string> sent;
        std::string_view head = sent_head_;
        while (!head.empty()) {
            const std::size_t end = head.find("\r\n");
            if (end == 0 || end == head.npos) break;
            sent.emplace_back(head.substr(0, end));
            head.remove_prefix(end + 2);
        }
        return sent;
    }
    std::vector<std::string> lines{(verb.empty() ? "GET" : verb) + " " + (object.empty() ? "/" : object) + " " +
                                   (version.empty() ? "HTTP/1.1" : version)};
    lines.insert(lines.end(), headers.begin(), headers.end());
    lines.insert(lines.end(), extra_headers_.begin(), extra_headers_.end());
    return lines;
}

std::optional<std::string> Request::Find(const std::vector<std::string>& lines, std::string_view name,
                                         LongWord index) const {
    for (std::size_t line = 1; line < lines.size(); ++line)
        if (const auto found = HeaderName(lines[line]); found && SameName(*found, name) && index-- == 0)
            return std::string(HeaderValue(lines[line]));
    return std::nullopt;
}

std::optional<std::string> Request::Query(LongWord level, bool requestSide, std::string_view custom,
                                          LongWord index) const {
    if (!requestSide && !response_done_) Fail(ERROR_HTTP_HEADER_NOT_FOUND);
    const std::vector<std::string> lines = requestSide ? RequestLines() : response_;
    if (level == HTTP_QUERY_RAW_HEADERS_CRLF) {
        std::string raw;
        for (const std::string& line : lines) raw += line + "\r\n";
        return raw + "\r\n";
    }
    if (level == HTTP_QUERY_STATUS_CODE || level == HTTP_QUERY_STATUS_TEXT) {
        if (requestSide) Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
        if (level == HTTP_QUERY_STATUS_CODE) return std::to_string(status_);
        const std::string& status = lines.front();
        const std::size_t space = status.find(' ', status.find(' ') + 1);
        return space == status.npos ? std::string() : status.substr(space + 1);
    }
    if (level == HTTP_QUERY_CUSTOM) return Find(lines, custom, index);
    const auto named = std::ranges::find(kHeaderLevels, level, &std::pair<LongWord, const char*>::first);
    if (named == std::end(kHeaderLevels)) Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
    return Find(lines, named->second, index);
}

LongWord Request::Read(void* buffer, LongWord count) {
    if (!transfer_ || !response_done_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (count == 0) return 0;
    return transfer_->Read(buffer, count);
}

LongWord Request::Write(const void* buffer, LongWord count) {
    if (!transfer_ || !uploading_) Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return transfer_->Write(buffer, count);
}

void Request::QueryOption(LongWord option, void* buffer, LongWord* length) {
    switch (option) {
        case INTERNET_OPTION_SECURITY_FLAGS:
            return CopyOut(security_flags_ | (Secure() ? SECURITY_FLAG_SECURE : 0), buffer, length);
        case INTERNET_OPTION_URL: return CopyOut(Url(), static_cast<char*>(buffer), length);
        case INTERNET_OPTION_USERNAME:
            return CopyOut(user_name_.value_or(GetConnection().userName), static_cast<char*>(buffer), length);
        default: Fail(ERROR_INTERNET_INVALID_OPTION);
    }
}

void Request::SetOption(LongWord option, const void* buffer, LongWord length) {
    if (!buffer) Fail(ERROR_INVALID_PARAMETER);
    const auto text = [&] {
        const auto* chars = static_cast<const char*>(buffer);
        std::string value(chars, length ? length : std::strlen(chars));
        if (const std::size_t end = value.find('\0'); end != value.npos) value.resize(end);
        return value;
    };
    switch (option) {
        case INTERNET_OPTION_SECURITY_FLAGS:
            if (length < sizeof security_flags_) Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
            std::memcpy(&security_flags_, buffer, sizeof security_flags_);
            return;
        case INTERNET_OPTION_USERNAME: user_name_ = text(); return;
        case INTERNET_OPTION_PASSWORD: password_ = text(); return;
        case INTERNET_OPTION_PROXY_USERNAME: proxy_user_name_ = text(); return;
        case INTERNET_OPTION_PROXY_PASSWORD: proxy_password_ = text(); return;
        default: Fail(ERROR_INTERNET_INVALID_OPTION);
    }
}

int ResponseStatus(HINTERNET request) {
    const auto found = FindAs<Request>(request);
    if (!found->HasResponse()) return 0;
    const auto status = found->Query(HTTP_QUERY_STATUS_CODE, false, {}, 0);
    return status ? std::atoi(status->c_str()) : 0;
}

std::string ResponseRealm(HINTERNET request, bool proxy) {
    const auto found = FindAs<Request>(request);
    if (!found->HasResponse()) return {};
    const auto challenge = found->Query(HTTP_QUERY_CUSTOM, false, proxy ? "Proxy-Authenticate" : "WWW-Authenticate", 0);
    if (!challenge) return {};
    const std::size_t start = challenge->find("realm=\"");
    if (start == std::string::npos) return {};
    const std::size_t end = challenge->find('"', start + 7);
    return challenge->substr(start + 7, end == std::string::npos ? std::string::npos : end - start - 7);
}

std::string ServerOf(HINTERNET request) { return FindAs<Request>(request)->GetConnection().host; }

}  // namespace internet

HINTERNET HttpOpenRequest(HINTERNET connection, const char* verb, const char* objectName, const char* version,
                          const char*, const char**, LongWord flags, DWORD_PTR context) {
    return Guarded<HINTERNET>(0, [&] {
        auto parent = FindAs<Connection>(connection);
        if (parent->Type() != INTERNET_HANDLE_TYPE_CONNECT_HTTP) Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        auto request = std::make_shared<Request>(parent);
        request->verb = verb && *verb ? verb : "GET";
        request->object = objectName ? objectName : "";
        request->version = version && *version ? version : "HTTP/1.1";
        request->flags = flags;
        request->context = context;
        const auto token = [](const std::string& text) {
            return !text.empty() && IsOneLine(text) && text.find_first_of(" \t") == text.npos;
        };
        if (!token(request->verb) || !IsOneLine(request->object) ||
            (request->version != "HTTP/1.1" && request->version != "HTTP/1.0"))
            Fail(ERROR_INVALID_PARAMETER);
        const HINTERNET id = Register(request);
        request->Notify(INTERNET_STATUS_HANDLE_CREATED, &id, sizeof id);
        return id;
    });
}

bool HttpAddRequestHeaders(HINTERNET request, const char* headers, LongWord headersLength, LongWord modifiers) {
    return Guarded(false, [&] {
        auto found = FindAs<Request>(request);
        if (!headers) Fail(ERROR_INVALID_PARAMETER);
        const std::string text =
            headersLength == static_cast<LongWord>(-1) ? std::string(headers) : std::string(headers, headersLength);
        found->AddHeaders(HeaderLines(text), modifiers);
        return true;
    });
}

bool HttpSendRequest(HINTERNET request, const char* headers, LongWord headersLength, const void* optional,
                     LongWord optionalLength) {
    return Guarded(false, [&] {
        auto found = FindAs<Request>(request);
        std::string extra;
        if (headers) extra = headersLength == static_cast<LongWord>(-1) ? headers : std::string(headers, headersLength);
        found->Send(extra, optional, optionalLength, false, 0);
        found->WaitForResponse(0);
        return true;
    });
}

bool HttpSendRequestEx(HINTERNET request, const INTERNET_BUFFERS* buffersIn, INTERNET_BUFFERS*, LongWord,
                       DWORD_PTR context) {
    return Guarded(false, [&] {
        auto found = FindAs<Request>(request);
        std::string extra;
        if (buffersIn && buffersIn->lpcszHeader)
            extra.assign(buffersIn->lpcszHeader,
                         buffersIn->dwHeadersLength ? buffersIn->dwHeadersLength : std::strlen(buffersIn->lpcszHeader));
        found->Send(extra, nullptr, 0, true, context);
        if (buffersIn && buffersIn->lpvBuffer && buffersIn->dwBufferLength > 0)
            if (found->Write(buffersIn->lpvBuffer, buffersIn->dwBufferLength) != buffersIn->dwBufferLength)
                Fail(ERROR_INTERNET_CONNECTION_ABORTED);
        return true;
    });
}

bool HttpEndRequest(HINTERNET request, INTERNET_BUFFERS*, LongWord, DWORD_PTR context) {
    return Guarded(false, [&] {
        FindAs<Request>(request)->EndUpload(context);
        return true;
    });
}

bool HttpQueryInfo(HINTERNET request, LongWord infoLevel, void* buffer, LongWord* bufferLength, LongWord* index) {
    return Guarded(false, [&] {
        auto found = FindAs<Request>(request);
        if (!bufferLength) Fail(ERROR_INVALID_PARAMETER);
        const LongWord level = infoLevel & ~HTTP_QUERY_MODIFIER_FLAGS_MASK;
        std::string custom;
        if (level == HTTP_QUERY_CUSTOM) {
            if (!buffer) Fail(ERROR_INVALID_PARAMETER);
            const auto* name = static_cast<const char*>(buffer);
            custom.assign(name, strnlen(name, *bufferLength));
        }
        const LongWord occurrence = index ? *index : 0;
        const auto value = found->Query(level, infoLevel & HTTP_QUERY_FLAG_REQUEST_HEADERS, custom, occurrence);
        if (!value) Fail(ERROR_HTTP_HEADER_NOT_FOUND);
        if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
            LongWord number = 0;
            const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
            if (error != std::errc() || end != value->data() + value->size()) Fail(ERROR_HTTP_INVALID_HEADER);
            CopyOut(number, buffer, bufferLength);
        } else {
            CopyOut(*value, static_cast<char*>(buffer), bufferLength);
        }
        if (index) ++*index;
        return true;
    });
}

}  // namespace qx
