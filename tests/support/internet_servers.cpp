#include "tests/support/internet_servers.h"

#include <arpa/inet.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/rtl/text/format.h"

namespace qx::test {

namespace {

constexpr int kMostStartChecks = 600;
constexpr int kMostPorts = 5;
/// Where a web server or proxy of ours tells the folder it serves from, so that a probe can tell it from another's.
constexpr char kWhoseServer[] = "/.whose-server";

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET,
            .sin_port = htons(static_cast<std::uint16_t>(port)),
            .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// A socket that listens on a port of loopback that the system chooses.
int ListenOnLoopback(int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener, generic, size) != 0 || getsockname(listener, generic, &size) != 0 || listen(listener, 8) != 0)
        throw std::runtime_error("cannot listen");
    port = ntohs(address.sin_port);
    return listener;
}

/// Sends the request to whoever listens on the port and answers what comes back, up to `until` or the end; a server
/// that keeps silent gets a second.
std::string Ask(int port, const std::string& request, std::string_view until) {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const ScopeExit closeProbe([&] { close(probe); });
    const timeval patience{.tv_sec = 1, .tv_usec = 0};
    setsockopt(probe, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const sockaddr_in address = Loopback(port);
    if (connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    if (send(probe, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return {};
    std::string answer;
    char block[4096];
    for (ssize_t got; answer.find(until) == std::string::npos && (got = recv(probe, block, sizeof block, 0)) > 0;)
        answer.append(block, static_cast<std::size_t>(got));
    return answer;
}

void MustRun(const std::string& command) {
    const auto [status, output] = RunCommand("(" + command + ") 2>&1");
    if (status != 0) throw std::runtime_error(command + " failed:\n" + output);
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path);
}

/// The text with each placeholder replaced.
std::string Filled(std::string text, std::initializer_list<std::pair<std::string, std::string>> values) {
    for (const auto& [placeholder, value] : values)
        for (std::size_t at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

std::string ServerProcess::Read(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ServerProcess::Start() {
    // Another program may hold a port already, or take it between our choice and the server's start.
    for (int ports = 1; !Launch(); ++ports) {
        if (ports == kMostPorts) throw std::runtime_error("no ports stayed free for the server:\n" + Read("output"));
        ChooseNewPorts();
    }
}

bool ServerProcess::Launch() {
    const std::string command = Configure();
    Write(folder_ / "output", "");
    const bool root = geteuid() == 0;
    if (root) MustRun("chown -R nobody:nogroup " + folder_.Path());
    std::string line = Format("cd %s && exec setpriv %s --pdeathsig=KILL %s >>output 2>&1", folder_.Path(),
                              root ? "--reuid=nobody --regid=nogroup --clear-groups" : "", command);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, line.data(), nullptr};
    if (posix_spawn(&process_, shell, nullptr, nullptr, arguments, environ) != 0)
        throw std::runtime_error("cannot run " + command);
    for (int checks = 0; !AnswersOnPort(); ++checks) {
        if (waitpid(process_, nullptr, WNOHANG) != 0) {
            process_ = 0;
            if (Read("output").find(LostPortMessage()) != std::string::npos) return false;
        }
        if (process_ == 0 || checks == kMostStartChecks) {
            Stop();
            throw std::runtime_error(command + " did not start:\n" + Read("output"));
        }
        usleep(50'000);
    }
    return true;
}

void ServerProcess::Stop() {
    if (process_ == 0) return;
    kill(process_, SIGKILL);
    waitpid(std::exchange(process_, 0), nullptr, 0);
}

WebServer::WebServer(int httpPort) : http_port_(httpPort != 0 ? httpPort : FreeLoopbackPort()), https_port_(0) {
    MustRun(
        Format("cd %s && mkdir -p www/upload www/secret temp && "
               "openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 "
               "-subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null && "
               "printf 'qx:%%s\\n' \"$(openssl passwd -apr1 secret)\" >htpasswd",
               Folder().Path()));
    Put("file.txt", "hello\n");
    Put("secret/file.txt", "hidden\n");
    do https_port_ = FreeLoopbackPort();
    while (https_port_ == http_port_);
    Start();
}

void WebServer::ChooseNewPorts() {
    http_port_ = FreeLoopbackPort();
    do https_port_ = FreeLoopbackPort();
    while (https_port_ == http_port_);
}

std::string WebServer::Configure() {
    const std::string path = Folder().Path();
    // One process, so that ending it leaves no workers behind. It binds both ports or ends, so that the one it
    // answers on proves the other too.
    Write(Folder() / "nginx.conf", Filled(R"(master_process off;
daemon off;
pid {dir}/nginx.pid;
error_log {dir}/output;
events { worker_connections 64; }
http {
    log_format qx '$request|$http_host|$http_authorization|$status|$http_cookie|$http_user_agent';
    access_log {dir}/access.log qx;
    client_body_temp_path {dir}/temp/body;
    proxy_temp_path {dir}/temp/proxy;
    fastcgi_temp_path {dir}/temp/fastcgi;
    uwsgi_temp_path {dir}/temp/uwsgi;
    scgi_temp_path {dir}/temp/scgi;
    client_max_body_size 0;
    default_type application/octet-stream;
    types { text/plain txt; text/html html; }
    server {
        listen 127.0.0.1:{http};
        listen 127.0.0.1:{https} ssl;
        ssl_certificate {dir}/cert.pem;
        ssl_certificate_key {dir}/key.pem;
        root {dir}/www;
        location /upload/ { dav_methods PUT DELETE; create_full_put_path on; }
        location /secret/ { auth_basic "QX"; auth_basic_user_file {dir}/htpasswd; }
        location = /moved { return 302 /file.txt; }
        location = /to-http { return 302 http://127.0.0.1:{http}/file.txt; }
        location = /elsewhere { return 302 http://localhost:{http}/file.txt; }
        location = {whose} { access_log off; default_type text/plain; return 200 "{dir}"; }
    }
}
)",
                                          {{"{dir}", path},
                                           {"{http}", std::to_string(http_port_)},
                                           {"{https}", std::to_string(https_port_)},
                                           {"{whose}", kWhoseServer}}));
    return Format("/usr/sbin/nginx -p %s -c %s/nginx.conf -e %s/output", path, path, path);
}

bool WebServer::AnswersOnPort() const {
    return Ask(http_port_, Format("GET %s HTTP/1.0\r\n\r\n", kWhoseServer), "\r\n\r\n" + Folder().Path())
        .ends_with("\r\n\r\n" + Folder().Path());
}

WebServer& WebServer::Shared() {
    static const std::unique_ptr<WebServer> server = std::make_unique<WebServer>();
    return *server;
}

std::string WebServer::Put(const std::string& name, const std::string& content) const {
    const std::string path = Documents() + "/" + name;
    Write(path, content);
    if (geteuid() == 0) MustRun("chown nobody:nogroup " + path);
    return path;
}

std::string WebServer::AccessLog(std::string_view awaited) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::string log = Read("access.log");
        if (log.find(awaited) != std::string::npos || std::chrono::steady_clock::now() > deadline) return log;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FtpServer::FtpServer(bool machineListings, int port)
    : machine_listings_(machineListings), port_(port != 0 ? port : FreeLoopbackPort()) {
    MustRun("mkdir -p " + Root());
    Start();
}

std::string FtpServer::Configure() {
    // The greeting names the folder, so that a probe can tell this server from another's.
    Write(Folder() / "server.py", Filled(
                                      R"(import logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(filename="log", level=logging.INFO)
authorizer = DummyAuthorizer()
authorizer.add_user("qx", "secret", "{root}", perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPHandler.banner = "{folder}"
if not {mlsd}:
    FTPHandler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items() if name != "MLSD"}
FTPServer(("127.0.0.1", {port}), FTPHandler).serve_forever()
)",
                                      {{"{root}", Root()},
                                       {"{folder}", Folder().Path()},
                                       {"{mlsd}", machine_listings_ ? "True" : "False"},
                                       {"{port}", std::to_string(port_)}}));
    return "/usr/bin/python3 server.py";
}

bool FtpServer::AnswersOnPort() const {
    const std::string greeting = Ask(port_, "", Folder().Path());
    return greeting.starts_with("220") && greeting.find(Folder().Path()) != std::string::npos;
}

FtpServer& FtpServer::Shared() {
    static const std::unique_ptr<FtpServer> server = std::make_unique<FtpServer>();
    return *server;
}

ProxyServer::ProxyServer(int port) : port_(port != 0 ? port : FreeLoopbackPort()) {
    Write(Folder() / "whose.html", Folder().Path());
    Start();
}

std::string ProxyServer::Configure() {
    const std::string path = Folder().Path();
    // A request for the statistics host shows the folder, so that a probe can tell this proxy from another's.
    Write(Folder() / "tinyproxy.conf", Format("Port %d\nListen 127.0.0.1\nTimeout 30\nLogFile \"%s/log\"\n"
                                              "LogLevel Info\nMaxClients 10\nAllow 127.0.0.1\n"
                                              "StatHost \"qx.whose-server\"\nStatFile \"%s/whose.html\"\n",
                                              port_, path, path));
    return Format("/usr/bin/tinyproxy -d -c %s/tinyproxy.conf", path);
}

bool ProxyServer::AnswersOnPort() const {
    const std::string whose = "\r\n\r\n" + Folder().Path();
    return Ask(port_, "GET http://qx.whose-server/ HTTP/1.0\r\n\r\n", whose).ends_with(whose);
}

ScriptedServer::ScriptedServer(std::function<void(int socket)> serve)
    : serve_(std::move(serve)), port_(0), listener_(ListenOnLoopback(port_)) {
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 100) <= 0) continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve_(client);
            close(client);
        }
    });
}

ScriptedServer::~ScriptedServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string ScriptedServer::ReadHead(int socket) {
    std::string head;
    char byte = 0;
    while (!head.ends_with("\r\n\r\n") && recv(socket, &byte, 1, 0) == 1) head += byte;
    return head;
}

void ScriptedServer::Send(int socket, const std::string& data) { send(socket, data.data(), data.size(), MSG_NOSIGNAL); }

namespace {

/// How long a scripted server waits for its client before it gives up on it.
constexpr auto kClientPatience = std::chrono::seconds(30);

/// Whether the socket has something to read before the patience ends or the server stops.
bool AwaitReadable(int socket, const std::atomic<bool>& stopping) {
    const auto deadline = std::chrono::steady_clock::now() + kClientPatience;
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, 100) > 0) return true;
    }
    return false;
}

}  // namespace

void ScriptedFtpServer::Session::Reply(const std::string& line) const { ScriptedServer::Send(control_, line + "\r\n"); }

int ScriptedFtpServer::Session::Data() {
    if (data_ < 0 && AwaitReadable(data_listener_, stopping_))
        data_ = accept4(data_listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return data_;
}

void ScriptedFtpServer::Session::SendData(const std::string& data) { ScriptedServer::Send(Data(), data); }

std::string ScriptedFtpServer::Session::ReadData() {
    std::string data;
    char block[4096];
    for (ssize_t got;
         Data() >= 0 && AwaitReadable(data_, stopping_) && (got = recv(data_, block, sizeof block, 0)) > 0;)
        data.append(block, static_cast<std::size_t>(got));
    return data;
}

void ScriptedFtpServer::Session::CloseData() {
    if (data_ >= 0) close(std::exchange(data_, -1));
}

void ScriptedFtpServer::Session::ForgetData() {
    CloseData();
    for (pollfd waiting{data_listener_, POLLIN, 0}; poll(&waiting, 1, 0) > 0;)
        close(accept4(data_listener_, nullptr, nullptr, SOCK_CLOEXEC));
}

std::string ScriptedFtpServer::Session::ReadCommand() const {
    std::string line;
    char byte = 0;
    while (!line.ends_with("\r\n")) {
        if (!AwaitReadable(control_, stopping_) || recv(control_, &byte, 1, 0) != 1) return {};
        line += byte;
    }
    line.resize(line.size() - 2);
    return line;
}

ScriptedFtpServer::ScriptedFtpServer(Script script)
    : script_(std::move(script)), data_listener_(ListenOnLoopback(data_port_)) {
    control_.emplace([this](int socket) { Serve(socket); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    stopping_ = true;
    control_.reset();
    close(data_listener_);
}

void ScriptedFtpServer::Serve(int socket) {
    Session session(socket, data_listener_, stopping_);
    session.Reply("220 Scripted");
    for (std::string command = session.ReadCommand(); !command.empty(); command = session.ReadCommand()) {
        const std::string verb = command.substr(0, command.find(' '));
        if (script_(command, session)) continue;
        if (verb == "USER") {
            session.Reply("331 Password required");
        } else if (verb == "PASS") {
            session.Reply("230 Logged in");
        } else if (verb == "PWD") {
            session.Reply("257 \"/\"");
        } else if (verb == "EPSV") {
            session.ForgetData();
            session.Reply(Format("229 Entering Extended Passive Mode (|||%d|)", data_port_));
        } else if (verb == "PASV") {
            session.ForgetData();
            session.Reply(Format("227 Entering Passive Mode (127,0,0,1,%d,%d)", data_port_ / 256, data_port_ % 256));
        } else if (verb == "QUIT") {
            session.Reply("221 Bye");
            return;
        } else if (verb == "RETR" || verb == "STOR" || verb == "LIST" || verb == "MLSD" || verb == "NLST") {
            session.Reply("550 Not here");
        } else if (verb == "SIZE" || verb == "MDTM") {
            session.Reply("502 Not implemented");
        } else {
            session.Reply("200 OK");
        }
    }
}

}  // namespace qx::test
