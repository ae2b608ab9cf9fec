#pragma once

// The objects behind the handles of wininet.h.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/internet/internal/transfer.h"
#include "platform/internet/wininet.h"

namespace qx::internet {

class Handle {
public:
    Handle(LongWord type, std::shared_ptr<Handle> parent);
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    virtual ~Handle() = default;

    LongWord Type() const { return type_; }
    const std::shared_ptr<Handle>& Parent() const { return parent_; }

    /// Tells the callback, if there is one, with the context of the call or else of the handle.
    void Notify(LongWord status, const void* information = nullptr, LongWord length = 0, DWORD_PTR context = 0) const;
    /// Ends what the handle does; a failure is reported by the close.
    virtual void Close() {}
    /// Of handles that carry data; the others fail with ERROR_INTERNET_INCORRECT_HANDLE_TYPE.
    virtual LongWord Read(void* buffer, LongWord count);
    virtual LongWord Write(const void* buffer, LongWord count);
    /// Options beyond the time limits and the handle's type.
    virtual void QueryOption(LongWord option, void* buffer, LongWord* length);
    virtual void SetOption(LongWord option, const void* buffer, LongWord length);

    INTERNET_STATUS_CALLBACK callback = nullptr;
    DWORD_PTR context = 0;
    Timeouts timeouts;

private:
    friend HINTERNET Register(const std::shared_ptr<Handle>& handle);

    LongWord type_;
    HINTERNET id_ = 0;
    std::shared_ptr<Handle> parent_;
};

/// Gives the handle its number, and keeps it until it is closed.
HINTERNET Register(const std::shared_ptr<Handle>& handle);
/// Fails with ERROR_INVALID_HANDLE for an unknown or closed handle.
std::shared_ptr<Handle> Find(HINTERNET id);
template <class T>
std::shared_ptr<T> FindAs(HINTERNET id) {
    auto found = std::dynamic_pointer_cast<T>(Find(id));
    if (!found) Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return found;
}
/// Closes the handle and those opened through it, children first; answers the first failure.
LongWord CloseTree(HINTERNET id);

/// Runs a call of wininet.h: sets the last error to 0 on success and to the failure's code otherwise.
template <class Result, class Body>
Result Guarded(Result failed, Body&& body) noexcept {
    try {
        Result result = body();
        SetLastError(ERROR_SUCCESS);
        return result;
    } catch (const Failure& failure) {
        SetLastError(failure.code);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    }
    return failed;
}

/// Remembers the reply of a server for `InternetGetLastResponseInfo` on this thread.
void SetLastResponse(std::string text);

/// Copies a text by the size rule: on too small a buffer fails with ERROR_INSUFFICIENT_BUFFER and sets the size
/// needed, NUL included; on success sets the length without it.
void CopyOut(const std::string& text, char* buffer, LongWord* length);

class Session : public Handle {
public:
    Session() : Handle(INTERNET_HANDLE_TYPE_INTERNET, nullptr) {}

    std::string agent;
    LongWord accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string proxy;
    std::string proxyBypass;
    LongWord flags = 0;
};

/// A server, and the connections to it.
class Connection : public Handle {
public:
    Connection(LongWord type, std::shared_ptr<Session> session);

    const Session& GetSession() const { return static_cast<const Session&>(*Parent()); }
    /// Tells that the connections to the server close; they go with the last transfer that uses them.
    void Close() override;
    /// A new exchange with the server, with the session's proxy, the connection's credentials and the time limits.
    std::unique_ptr<Transfer> NewTransfer(const Timeouts& limits) const;

    std::shared_ptr<Multi> multi;
    std::string host;
    INTERNET_PORT port = 0;
    std::string userName;
    std::string password;
    LongWord flags = 0;
};

/// One exchange at a time over an FTP connection: logging in, a command, a file or a listing.
class FtpConnection : public Connection {
public:
    using Connection::Connection;

    /// "ftp://host:port/", to which paths are appended.
    std::string BaseUrl() const;
    /// The path from the root of a name given relative to the current directory.
    std::string AbsolutePath(const std::string& name) const;
    /// The URL of a path from the root.
    std::string Url(const std::string& absolutePath) const;
    /// Runs commands, after going to the current directory; fails with the server's reply to a refused one. Answers
    /// the last reply.
    std::string RunCommands(const std::vector<std::string>& commands);
    /// A transfer with the connection's settings and the server's reply lines recorded.
    std::unique_ptr<Transfer> NewFtpTransfer(const std::string& url, std::string& replies);
    void CheckIdle() const;
    /// Fails with the server's last reply where the exchange was refused.
    void CheckDone(Transfer& transfer, const std::string& replies) const;

    std::string directory = "/";
    bool busy = false;
};

/// Logs in, and learns the directory where the server put the user.
void LogIn(FtpConnection& connection);

/// Copies a LongWord out by the size rule of `CopyOut`.
void CopyOut(LongWord value, void* buffer, LongWord* length);

// What the error dialog needs to know of a request.

/// The status of the response, 0 before there is one.
int ResponseStatus(HINTERNET request);
/// The realm that a 401 or 407 response names; empty when it names none.
std::string ResponseRealm(HINTERNET request, bool proxy);
std::string ServerOf(HINTERNET request);

/// Splits the replies of an FTP server into the last one, which may be of several lines.
std::string LastReply(const std::string& replies);

}  // namespace qx::internet
