#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/testing.h"

// Throw-away internet servers on loopback, each in a folder of its own. A server ends with its object, and with the
// process at the latest.

namespace qx::test {

/// A server program run as an unprivileged user in its folder, on ports of loopback that it chooses itself.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    virtual ~ServerProcess() { Stop(); }

    const TempFolder& Folder() const { return folder_; }
    /// The text of a file in the folder.
    std::string Read(const std::string& name) const;

protected:
    /// Starts the server on its ports unless another program holds one, and then on new ones. Returns when the
    /// server that answers on its port is this one.
    void Start();
    void Stop();

    /// Writes the server's settings for its ports; answers the command that runs it.
    virtual std::string Configure() = 0;
    /// Whether the server that answers on the port proves to be this one.
    virtual bool AnswersOnPort() const = 0;
    virtual void ChooseNewPorts() = 0;
    /// What the server writes to "output" when it cannot have its port.
    virtual std::string_view LostPortMessage() const { return "Address already in use"; }

private:
    /// False when the server ended because it could not have its port.
    bool Launch();

    TempFolder folder_;
    pid_t process_ = 0;
};

/// nginx with HTTP and HTTPS on loopback. Its certificate is self-signed for "localhost". The documents are in
/// `Documents()`; "/upload/" takes PUT, "/secret/" wants the user "qx" with the password "secret"; "/moved" leads to
/// "/file.txt", "/to-http" from HTTPS to HTTP, and "/elsewhere" to the host "localhost". The access log
/// holds one line a request: the request line, Host, Authorization, the status, Cookie and User-Agent, separated by
/// "|", with "-" for a header that is missing.
class WebServer : public ServerProcess {
public:
    /// Serves HTTP on `httpPort` unless another program holds it, and then on another port.
    explicit WebServer(int httpPort = 0);
    /// One for the whole test program, started on first use.
    static WebServer& Shared();

    int HttpPort() const { return http_port_; }
    int HttpsPort() const { return https_port_; }
    std::string Documents() const { return Folder() / "www"; }
    /// Writes a document; answers its path.
    std::string Put(const std::string& name, const std::string& content) const;
    /// The access log once it holds `awaited`: the server may write a request's line a little after its answer. The log
    /// as it is when the text has not come within the tests' patience.
    std::string AccessLog(std::string_view awaited) const;

private:
    std::string Configure() override;
    bool AnswersOnPort() const override;
    void ChooseNewPorts() override;

    int http_port_;
    int https_port_;
};

/// pyftpdlib with the user "qx", password "secret", whose home is `Root()`; it takes active and passive transfers.
/// Without `machineListings` it knows no MLSD, as many servers do not, and lists only as "ls -l" does. It listens on
/// `port` unless another program holds it, and then on another.
class FtpServer : public ServerProcess {
public:
    explicit FtpServer(bool machineListings = true, int port = 0);
    static FtpServer& Shared();

    int Port() const { return port_; }
    std::string Root() const { return Folder() / "root"; }
    /// What the server logged.
    std::string Log() const { return Read("log"); }

private:
    std::string Configure() override;
    bool AnswersOnPort() const override;
    void ChooseNewPorts() override { port_ = FreeLoopbackPort(); }

    bool machine_listings_;
    int port_;
};

/// tinyproxy, which logs each request it passes on. It listens on `port` unless another program holds it, and then on
/// another.
class ProxyServer : public ServerProcess {
public:
    explicit ProxyServer(int port = 0);

    int Port() const { return port_; }
    std::string Log() const { return Read("log"); }

private:
    std::string Configure() override;
    bool AnswersOnPort() const override;
    void ChooseNewPorts() override { port_ = FreeLoopbackPort(); }
    std::string_view LostPortMessage() const override { return "Could not create listening sockets"; }

    int port_;
};

/// A server whose answer a test writes: each connection goes to `serve` with its socket, which it closes after.
class ScriptedServer {
public:
    explicit ScriptedServer(std::function<void(int socket)> serve);
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ~ScriptedServer();

    int Port() const { return port_; }
    /// Reads what the client sends up to the blank line that ends its headers.
    static std::string ReadHead(int socket);
    static void Send(int socket, const std::string& data);

private:
    std::function<void(int)> serve_;
    int port_;
    int listener_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

/// An FTP server whose replies a test writes, for the faults that real servers do not make. It logs anyone in and
/// offers passive transfers on a port of its own. `script` answers the commands it wants to, and returns false for the
/// rest, which get the usual replies; a transfer that it leaves alone is refused.
class ScriptedFtpServer {
public:
    /// One client's control connection, and its data connection once the client opens it.
    class Session {
    public:
        Session(int control, int dataListener, const std::atomic<bool>& stopping)
            : control_(control), data_listener_(dataListener), stopping_(stopping) {}
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        ~Session() { CloseData(); }

        /// Sends a line of reply; the line break is added.
        void Reply(const std::string& line) const;
        /// Accepts the data connection, and answers its socket; -1 when the client has not opened it in time.
        int Data();
        void SendData(const std::string& data);
        /// What the client sends on the data connection, up to its end.
        std::string ReadData();
        void CloseData();
        /// Closes the data connection, and those that earlier transfers left waiting.
        void ForgetData();
        /// The next command, without its line break; empty once the client has gone.
        std::string ReadCommand() const;

    private:
        int control_;
        int data_listener_;
        int data_ = -1;
        const std::atomic<bool>& stopping_;
    };
    using Script = std::function<bool(const std::string& command, Session& session)>;

    explicit ScriptedFtpServer(Script script);
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;
    ~ScriptedFtpServer();

    int Port() const { return control_->Port(); }

private:
    void Serve(int socket);

    Script script_;
    std::atomic<bool> stopping_ = false;
    int data_port_ = 0;
    int data_listener_;
    std::optional<ScriptedServer> control_;  // Its thread uses the others.
};

}  // namespace qx::test
