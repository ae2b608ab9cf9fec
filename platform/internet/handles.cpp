// Handles, sessions, connections, options, and what they share.

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/internet/internal/handles.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

using namespace internet;

namespace internet {

namespace {

// Keeps a process-wide table from numeric ids to shared handle objects, and builds the public
// calls for sessions, connections, options and URLs on it. Handles form a tree through their
// parent pointers: a session holds up its connections, and a connection its transfers. Register
// adds an object, Find gives shared ownership of it, and CloseTree closes its children before the
// object itself. Settings flow down when a child is made, and NewTransfer applies those of the
// session to each curl transfer. The mutex covers the table alone, not the objects in it.
struct Registry {
    std::mutex mutex;
    std::unordered_map<HINTERNET, std::shared_ptr<Handle>> handles;
    // The id given out most recently, from which the search for the next one starts.
    HINTERNET last = 0;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // Handles may be closed while the process ends.
    return *registry;
}

// Each thread has its own text, so it has to be asked for on the thread whose call failed.
thread_local std::string lastResponse;

/// Curl starts once, before any thread can use it.
void StartCurl() {
    // The static is set once, with other threads waiting for it. A failed start is remembered too,
    // so later calls fail without another try.
    static const bool started = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    if (!started) Fail(ERROR_INTERNET_INTERNAL_ERROR);
}

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

Handle::Handle(LongWord type, std::shared_ptr<Handle> parent) : type_(type), parent_(std::move(parent)) {
    // The child gets copies: changing the parent's callback or timeouts later does not reach
    // handles that already exist. The context is not inherited.
    if (parent_) {
        callback = parent_->callback;
        timeouts = parent_->timeouts;
    }
}

void Handle::Notify(LongWord status, const void* information, LongWord length, DWORD_PTR callContext) const {
    // A context given for one call takes the place of the handle's own. If both are 0, nothing is
    // reported.
    const DWORD_PTR used = callContext ? callContext : context;
    if (!callback || used == 0) return;
    callback(id_, used, status, const_cast<void*>(information), length);
}

HINTERNET Register(const std::shared_ptr<Handle>& handle) {
    auto& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // Stops short of the full 32-bit range, so a free id exists and the loop below ends.
    if (registry.handles.size() >= 0xFFFF'FFF0) Fail(ERROR_INTERNET_OUT_OF_HANDLES);
    do {
        // The cast keeps ids within 32 bits: after 0xFFFFFFFF comes 0, which is skipped as the
        // mark of failure, and then 1. Ids still in use are passed over.
        registry.last = static_cast<std::uint32_t>(registry.last + 1);
    } while (registry.last == 0 || registry.handles.contains(registry.last));
    handle->id_ = registry.last;
    registry.handles.emplace(handle->id_, handle);
    return handle->id_;
}

// Returns a share in the object, which therefore stays valid after the lock is gone, even if
// another thread closes the id.
std::shared_ptr<Handle> Find(HINTERNET id) {
    auto& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.handles.find(id);
    if (found == registry.handles.end()) Fail(ERROR_INVALID_HANDLE);
    return found->second;
}

// Closes children first, then the handle itself, and returns the first failure or 0. The id is
// gone afterwards even if closing failed.
LongWord CloseTree(HINTERNET id) {
    auto& registry = TheRegistry();
    std::shared_ptr<Handle> handle;
    std::vector<HINTERNET> children;
    {
        // Held only while the children are collected. The recursive calls lock the same mutex, and
        // callbacks made while closing may use the table too, so keeping it would deadlock.
        const std::lock_guard lock(registry.mutex);
        const auto found = registry.handles.find(id);
        if (found == registry.handles.end()) return ERROR_INVALID_HANDLE;
        handle = found->second;
        // A handle knows its parent but not its children, so the whole table is searched.
        for (const auto& [childId, child] : registry.handles)
            if (child->Parent() == handle) children.push_back(childId);
    }
    LongWord failure = 0;
    for (const HINTERNET child : children) {
        const LongWord code = CloseTree(child);
        // ERROR_INVALID_HANDLE means that the child was closed by someone else in the meantime,
        // which is no failure of this call.
        if (failure == 0 && code != ERROR_INVALID_HANDLE) failure = code;
    }
    try {
        handle->Close();
    } catch (const Failure& closing) {
        // An earlier failure of a child is kept in preference to this one.
        if (failure == 0) failure = closing.code;
    } catch (...) {
        if (failure == 0) failure = ERROR_INTERNET_INTERNAL_ERROR;
    }
    // Taken after Close, so the id is still known while callbacks run. This lock is released
    // before `handle` gives up its share, so the object is not destroyed under it.
    const std::lock_guard lock(registry.mutex);
    registry.handles.erase(id);
    return failure;
}

// The defaults for reading, writing and options refuse, so a kind of handle supports only what it
// overrides.
LongWord Handle::Read(void*, LongWord) { Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE); }

LongWord Handle::Write(const void*, LongWord) { Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE); }

void Handle::QueryOption(LongWord, void*, LongWord*) { Fail(ERROR_INTERNET_INVALID_OPTION); }

void Handle::SetOption(LongWord, const void*, LongWord) { Fail(ERROR_INTERNET_INVALID_OPTION); }

void CopyOut(LongWord value, void* buffer, LongWord* length) {
    if (!length) Fail(ERROR_INVALID_PARAMETER);
    // A null or short buffer is how the caller asks for the size, which is stored before the call
    // fails.
    if (!buffer || *length < sizeof value) {
        *length = sizeof value;
        Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, &value, sizeof value);
    *length = sizeof value;
}

void SetLastResponse(std::string text) { lastResponse = std::move(text); }

void CopyOut(const std::string& text, char* buffer, LongWord* length) {
    if (!length) Fail(ERROR_INVALID_PARAMETER);
    // The two lengths differ: for "/pub" a short buffer reports 5, counting the final NUL, while
    // success reports 4, without it.
    if (!buffer || *length < text.size() + 1) {
        *length = static_cast<LongWord>(text.size() + 1);
        Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *length = static_cast<LongWord>(text.size());
}

// Each connection makes its own Multi and gives it to every transfer it creates.
Connection::Connection(LongWord type, std::shared_ptr<Session> session)
    : Handle(type, std::move(session)), multi(std::make_shared<Multi>()) {}

void Connection::Close() {
    // Only reports. CloseTree has already closed the transfers that used this connection.
    Notify(INTERNET_STATUS_CLOSING_CONNECTION);
    Notify(INTERNET_STATUS_CONNECTION_CLOSED);
}

// Makes a transfer with what all protocols share: the time limits, the agent and the proxy. The
// caller sets the URL and the rest.
std::unique_ptr<Transfer> Connection::NewTransfer(const Timeouts& limits) const {
    const Session& session = GetSession();
    // An offline session fails here, before anything is sent.
    if (session.flags & INTERNET_FLAG_OFFLINE) Fail(ERROR_INTERNET_DISCONNECTED);
    auto transfer = std::make_unique<Transfer>(multi);
    CURL* easy = transfer->Easy();
    transfer->SetTimeouts(limits);
    if (!session.agent.empty()) SetCurlText(easy, CURLOPT_USERAGENT, session.agent);
    switch (session.accessType) {
        case INTERNET_OPEN_TYPE_DIRECT: SetCurlText(easy, CURLOPT_PROXY, ""); break;
        case INTERNET_OPEN_TYPE_PROXY:
            SetCurlText(easy, CURLOPT_PROXY, session.proxy);
            // The bypass list matters only with a named proxy, so it is not set for the other
            // access types.
            if (!session.proxyBypass.empty()) SetCurlText(easy, CURLOPT_NOPROXY, session.proxyBypass);
            break;
        default: break;  // curl reads the proxy variables of the environment.
    }
    return transfer;
}

}  // namespace internet

HINTERNET InternetOpen(const char* agent, LongWord accessType, const char* proxy, const char* proxyBypass,
                       LongWord flags) {
    return Guarded<HINTERNET>(0, [&] {
        // Connections need a session, so starting curl here puts it ahead of their transfers.
        StartCurl();
        const LongWord known[] = {INTERNET_OPEN_TYPE_PRECONFIG, INTERNET_OPEN_TYPE_DIRECT, INTERNET_OPEN_TYPE_PROXY,
                                  INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY};
        if (std::ranges::find(known, accessType) == std::end(known)) Fail(ERROR_INVALID_PARAMETER);
        // A proxy session without a proxy name could not reach anything it was asked to.
        if (accessType == INTERNET_OPEN_TYPE_PROXY && Text(proxy).empty()) Fail(ERROR_INVALID_PARAMETER);
        auto session = std::make_shared<Session>();
        session->agent = Text(agent);
        session->accessType = accessType;
        session->proxy = Text(proxy);
        session->proxyBypass = Text(proxyBypass);
        session->flags = flags;
        // The agent is sent as a header line, so it must not break into two. The check comes
        // before Register, and a refused session gets no id.
        if (!IsOneLine(session->agent)) Fail(ERROR_INVALID_PARAMETER);
        return Register(session);
    });
}

namespace {

/// What a URL names for `INTERNET_SERVICE_URL`: the server, its port, the service, and credentials where the caller
/// gives none.
void TakeUrl(std::string& host, INTERNET_PORT& port, LongWord& service, std::string& userName, std::string& password) {
    // Fixed buffers that InternetCrackUrl fills. It sets each length to the part's real size, by
    // which they are cut below, and a part of 1024 bytes or more makes the call fail.
    std::string server(1024, '\0');
    std::string user(1024, '\0');
    std::string secret(1024, '\0');
    URL_COMPONENTS parts;
    parts.lpszHostName = server.data();
    parts.dwHostNameLength = static_cast<LongWord>(server.size());
    parts.lpszUserName = user.data();
    parts.dwUserNameLength = static_cast<LongWord>(user.size());
    parts.lpszPassword = secret.data();
    parts.dwPasswordLength = static_cast<LongWord>(secret.size());
    if (!InternetCrackUrl(host.c_str(), 0, 0, &parts)) Fail(GetLastError());
    // Both "http" and "https" lead to the same service.
    const std::pair<INTERNET_SCHEME, LongWord> services[] = {{INTERNET_SCHEME_FTP, INTERNET_SERVICE_FTP},
                                                             {INTERNET_SCHEME_GOPHER, INTERNET_SERVICE_GOPHER},
                                                             {INTERNET_SCHEME_HTTP, INTERNET_SERVICE_HTTP},
                                                             {INTERNET_SCHEME_HTTPS, INTERNET_SERVICE_HTTP}};
    const auto found = std::ranges::find(services, parts.nScheme, &std::pair<INTERNET_SCHEME, LongWord>::first);
    if (found == std::end(services)) Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    service = found->second;
    // Overwrites the URL with its host, which is possible only now that the URL has been split.
    host = server.substr(0, parts.dwHostNameLength);
    if (port == 0) port = parts.nPort;
    if (userName.empty()) userName = user.substr(0, parts.dwUserNameLength);
    if (password.empty()) password = secret.substr(0, parts.dwPasswordLength);
}

}  // namespace

HINTERNET InternetConnect(HINTERNET session, const char* serverName, INTERNET_PORT port, const char* userName,
                          const char* password, LongWord service, LongWord flags, DWORD_PTR context) {
    return Guarded<HINTERNET>(0, [&] {
        auto parent = FindAs<Session>(session);
        std::string host = Text(serverName);
        std::string user = Text(userName);
        std::string secret = Text(password);
        // Replaces `service` with the concrete one, which the table of handle types below needs.
        if (service == INTERNET_SERVICE_URL) TakeUrl(host, port, service, user, secret);
        // The host is pasted into a URL, where a slash, an at sign or a space would change which
        // part is the host.
        if (host.empty() || !IsOneLine(host) || host.find_first_of("/@ ") != host.npos) Fail(ERROR_INVALID_PARAMETER);
        const std::pair<LongWord, LongWord> types[] = {{INTERNET_SERVICE_FTP, INTERNET_HANDLE_TYPE_CONNECT_FTP},
                                                       {INTERNET_SERVICE_GOPHER, INTERNET_HANDLE_TYPE_CONNECT_GOPHER},
                                                       {INTERNET_SERVICE_HTTP, INTERNET_HANDLE_TYPE_CONNECT_HTTP}};
        const auto type = std::ranges::find(types, service, &std::pair<LongWord, LongWord>::first);
        if (type == std::end(types)) Fail(ERROR_INVALID_PARAMETER);
        // An FTP connection needs a class of its own for its current directory and busy mark. The
        // other services use the plain one.
        std::shared_ptr<Connection> connection = service == INTERNET_SERVICE_FTP
                                                     ? std::make_shared<FtpConnection>(type->second, parent)
                                                     : std::make_shared<Connection>(type->second, parent);
        connection->host = host;
        connection->port = port;
        connection->userName = user;
        connection->password = secret;
        connection->flags = flags;
        connection->context = context;
        // FTP sends these in command lines, so they are checked before the login below uses them.
        if (!IsOneLine(connection->userName) || !IsOneLine(connection->password)) Fail(ERROR_INVALID_PARAMETER);
        // Logs in right away, so wrong credentials fail this call and no id is given out. The
        // host, port and credentials must be set by now, because LogIn reads them.
        if (auto* ftp = dynamic_cast<FtpConnection*>(connection.get())) LogIn(*ftp);
        const HINTERNET id = Register(connection);
        // Follows Register, which sets the id that Notify passes on. The information points to a
        // local variable and is valid only during the callback.
        connection->Notify(INTERNET_STATUS_HANDLE_CREATED, &id, sizeof id);
        return id;
    });
}

HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT port, const char* userName,
                           const char* password, LongWord service, LongWord flags, DWORD_PTR context) {
    return InternetConnect(session, serverName, port, userName, password, service, flags, context);
}

HINTERNET InternetConnectW(HINTERNET session, const char16_t* serverName, INTERNET_PORT port, const char16_t* userName,
                           const char16_t* password, LongWord service, LongWord flags, DWORD_PTR context) {
    // Keeps null apart from empty text, so null arrives at InternetConnect as null.
    const auto narrow = [](const char16_t* text) {
        return text ? std::optional<std::string>(ToUtf8(text)) : std::nullopt;
    };
    // Named variables, because the pointers passed below must stay valid for the whole call.
    const auto server = narrow(serverName);
    const auto user = narrow(userName);
    const auto secret = narrow(password);
    return InternetConnect(session, server ? server->c_str() : nullptr, port, user ? user->c_str() : nullptr,
                           secret ? secret->c_str() : nullptr, service, flags, context);
}

bool InternetCloseHandle(HINTERNET handle) {
    const LongWord failure = CloseTree(handle);
    // Set on success too, where it clears the last error. A failure of a child, such as an
    // unfinished upload, shows up here as well.
    SetLastError(failure);
    return failure == 0;
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback) {
    // A failed call returns a special value, since null is a valid earlier callback.
    return Guarded<INTERNET_STATUS_CALLBACK>(INTERNET_INVALID_STATUS_CALLBACK, [&] {
        auto found = Find(handle);
        // Affects this handle and children made later. Existing children keep the callback they
        // copied.
        return std::exchange(found->callback, callback);
    });
}

namespace {

// Points into the handle itself, so the same lookup serves reading and writing. The caller has to
// hold the handle while using it, and null means that the option is no timeout.
LongWord* TimeoutOption(internet::Handle& handle, LongWord option) {
    switch (option) {
        case INTERNET_OPTION_CONNECT_TIMEOUT: return &handle.timeouts.connect;
        case INTERNET_OPTION_SEND_TIMEOUT: return &handle.timeouts.send;
        case INTERNET_OPTION_RECEIVE_TIMEOUT: return &handle.timeouts.receive;
        default: return nullptr;
    }
}

}  // namespace

bool InternetQueryOption(HINTERNET handle, LongWord option, void* buffer, LongWord* bufferLength) {
    return Guarded(false, [&] {
        auto found = Find(handle);
        if (!bufferLength) Fail(ERROR_INVALID_PARAMETER);
        // Timeouts and the handle type are answered for every kind of handle. Only other options
        // go to the handle's own QueryOption.
        if (LongWord* timeout = TimeoutOption(*found, option))
            CopyOut(*timeout, buffer, bufferLength);
        else if (option == INTERNET_OPTION_HANDLE_TYPE)
            CopyOut(found->Type(), buffer, bufferLength);
        else
            found->QueryOption(option, buffer, bufferLength);
        return true;
    });
}

bool InternetSetOption(HINTERNET handle, LongWord option, const void* buffer, LongWord bufferLength) {
    return Guarded(false, [&] {
        auto found = Find(handle);
        if (LongWord* timeout = TimeoutOption(*found, option)) {
            if (!buffer || bufferLength < sizeof(LongWord)) Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
            // Copied as bytes, since the caller's buffer need not be aligned. The new limit
            // applies to transfers made afterwards, because a transfer gets its limits when it is
            // created.
            std::memcpy(timeout, buffer, sizeof(LongWord));
            return true;
        }
        found->SetOption(option, buffer, bufferLength);
        return true;
    });
}

bool InternetGetLastResponseInfo(LongWord* error, char* buffer, LongWord* bufferLength) {
    return Guarded(false, [&] {
        if (error) *error = 0;
        // The text is not cleared, so a caller may first ask for the size and then call again with
        // a large enough buffer.
        CopyOut(lastResponse, buffer, bufferLength);
        return true;
    });
}

bool InternetCrackUrl(const char* url, LongWord urlLength, LongWord, URL_COMPONENTS* components) {
    return Guarded(false, [&] {
        if (!url || !components) Fail(ERROR_INVALID_PARAMETER);
        // A length of 0 means that the URL ends at its NUL.
        const std::string text = urlLength ? std::string(url, urlLength) : std::string(url);
        CURLU* parsed = curl_url();
        if (!parsed) Fail(ERROR_NOT_ENOUGH_MEMORY);
        const ScopeExit release([&] { curl_url_cleanup(parsed); });
        // Unknown schemes are let through and reported as such below, and "." and ".." in the path
        // are left alone.
        if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) != CURLUE_OK)
            Fail(text.find("://") == text.npos ? ERROR_INTERNET_UNRECOGNIZED_SCHEME : ERROR_INTERNET_INVALID_URL);
        const auto part = [&](CURLUPart which, LongWord flags = 0) {
            char* value = nullptr;
            // A part that the URL lacks is no error and comes back empty.
            if (curl_url_get(parsed, which, &value, flags) != CURLUE_OK) return std::string();
            std::string copy = value;
            // The string is curl's and has to be freed by it, hence the copy.
            curl_free(value);
            return copy;
        };
        const std::string scheme = part(CURLUPART_SCHEME);
        const std::pair<const char*, INTERNET_SCHEME> schemes[] = {{"ftp", INTERNET_SCHEME_FTP},
                                                                   {"gopher", INTERNET_SCHEME_GOPHER},
                                                                   {"http", INTERNET_SCHEME_HTTP},
                                                                   {"https", INTERNET_SCHEME_HTTPS}};
        components->nScheme = INTERNET_SCHEME_UNKNOWN;
        for (const auto& [name, value] : schemes)
            if (scheme == name) components->nScheme = value;
        components->nPort = static_cast<INTERNET_PORT>(std::atoi(part(CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str()));
        std::string extra = part(CURLUPART_QUERY);
        // Curl returns the query and the fragment without their marks, so they are put back:
        // "?q=1#top".
        if (!extra.empty()) extra.insert(0, "?");
        if (const std::string fragment = part(CURLUPART_FRAGMENT); !fragment.empty()) extra += "#" + fragment;
        const auto fill = [](const std::string& value, char* buffer, LongWord& length) {
            // A null buffer means that the caller does not want this part, and its length is left
            // as it was.
            if (!buffer) return;
            // Stores the needed size, counting the NUL, and fails. Parts handled before this one
            // stay filled in.
            if (length < value.size() + 1) {
                length = static_cast<LongWord>(value.size() + 1);
                Fail(ERROR_INSUFFICIENT_BUFFER);
            }
            std::memcpy(buffer, value.c_str(), value.size() + 1);
            length = static_cast<LongWord>(value.size());
        };
        // No decoding is asked of curl, so escapes such as "%20" stay in the parts.
        fill(scheme, components->lpszScheme, components->dwSchemeLength);
        fill(part(CURLUPART_HOST), components->lpszHostName, components->dwHostNameLength);
        fill(part(CURLUPART_USER), components->lpszUserName, components->dwUserNameLength);
        fill(part(CURLUPART_PASSWORD), components->lpszPassword, components->dwPasswordLength);
        fill(part(CURLUPART_PATH), components->lpszUrlPath, components->dwUrlPathLength);
        fill(extra, components->lpszExtraInfo, components->dwExtraInfoLength);
        return true;
    });
}

bool InternetReadFile(HINTERNET file, void* buffer, LongWord bytesToRead, LongWord* bytesRead) {
    // Cleared before anything can fail, so a failed call never leaves an old count behind.
    if (bytesRead) *bytesRead = 0;
    return Guarded(false, [&] {
        // A null buffer is accepted only when no bytes are asked for.
        if (!bytesRead || (!buffer && bytesToRead > 0)) Fail(ERROR_INVALID_PARAMETER);
        *bytesRead = Find(file)->Read(buffer, bytesToRead);
        return true;
    });
}

bool InternetWriteFile(HINTERNET file, const void* buffer, LongWord bytesToWrite, LongWord* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    return Guarded(false, [&] {
        // Success here means that the bytes were taken. For an FTP upload, the server's final
        // answer comes when the handle is closed.
        if (!bytesWritten || (!buffer && bytesToWrite > 0)) Fail(ERROR_INVALID_PARAMETER);
        *bytesWritten = Find(file)->Write(buffer, bytesToWrite);
        return true;
    });
}

}  // namespace qx
