#include "tests/support/internet_servers.h"

#include <arpa/inet.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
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

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET,
            .sin_port = htons(static_cast<std::uint16_t>(port)),
            .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

bool Accepts(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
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

int FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const bool found = bind(probe, generic, size) == 0 && getsockname(probe, generic, &size) == 0;
    close(probe);
    if (!found) throw std::runtime_error("no free port");
    return ntohs(address.sin_port);
}

std::string ServerProcess::Read(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ServerProcess::Start(const std::string& command, int port) {
    const bool root = geteuid() == 0;
    if (root) MustRun("chown -R nobody:nogroup " + folder_.Path());
    std::string line = Format("cd %s && exec setpriv %s --pdeathsig=KILL %s >>output 2>&1", folder_.Path(),
                              root ? "--reuid=nobody --regid=nogroup --clear-groups" : "", command);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, line.data(), nullptr};
    if (posix_spawn(&process_, shell, nullptr, nullptr, arguments, environ) != 0)
        throw std::runtime_error("cannot run " + command);
    for (int checks = 0; !Accepts(port); ++checks) {
        if (waitpid(process_, nullptr, WNOHANG) != 0) process_ = 0;
        if (process_ == 0 || checks == kMostStartChecks) {
            Stop();
            throw std::runtime_error(command + " did not start:\n" + Read("output"));
        }
        usleep(50'000);
    }
}

void ServerProcess::Stop() {
    if (process_ == 0) return;
    kill(process_, SIGKILL);
    waitpid(std::exchange(process_, 0), nullptr, 0);
}

WebServer::WebServer() : http_port_(FreeLoopbackPort()), https_port_(FreeLoopbackPort()) {
    const std::string path = Folder().Path();
    MustRun(
        Format("cd %s && mkdir -p www/upload www/secret temp && "
               "openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 "
               "-subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null && "
               "printf 'qx:%%s\\n' \"$(openssl passwd -apr1 secret)\" >htpasswd",
               path));
    // One process, so that ending it leaves no workers behind.
    Write(Folder() / "nginx.conf",
          Filled(R"(master_process off;
daemon off;
pid {dir}/nginx.pid;
error_log {dir}/error.log;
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
    }
}
)",
                 {{"{dir}", path}, {"{http}", std::to_string(http_port_)}, {"{https}", std::to_string(https_port_)}}));
    Put("file.txt", "hello\n");
    Put("secret/file.txt", "hidden\n");
    Start(Format("/usr/sbin/nginx -p %s -c %s/nginx.conf -e %s/error.log", path, path, path), http_port_);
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

FtpServer::FtpServer(bool machineListings) : port_(FreeLoopbackPort()) {
    MustRun("mkdir -p " + Root());
    Write(Folder() / "server.py",
          Filled(
              R"(import logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(filename="log", level=logging.INFO)
authorizer = DummyAuthorizer()
authorizer.add_user("qx", "secret", "{root}", perm="elradfmwMT")
FTPHandler.authorizer = authorizer
if not {mlsd}:
    FTPHandler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items() if name != "MLSD"}
FTPServer(("127.0.0.1", {port}), FTPHandler).serve_forever()
)",
              {{"{root}", Root()}, {"{mlsd}", machineListings ? "True" : "False"}, {"{port}", std::to_string(port_)}}));
    Start("/usr/bin/python3 server.py", port_);
}

FtpServer& FtpServer::Shared() {
    static const std::unique_ptr<FtpServer> server = std::make_unique<FtpServer>();
    return *server;
}

ProxyServer::ProxyServer() : port_(FreeLoopbackPort()) {
    const std::string path = Folder().Path();
    Write(Folder() / "tinyproxy.conf", Format("Port %d\nListen 127.0.0.1\nTimeout 30\nLogFile \"%s/log\"\n"
                                              "LogLevel Info\nMaxClients 10\nAllow 127.0.0.1\n",
                                              port_, path));
    Start(Format("/usr/bin/tinyproxy -d -c %s/tinyproxy.conf", path), port_);
}

ScriptedServer::ScriptedServer(std::function<void(int socket)> serve)
    : serve_(std::move(serve)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), port_(0) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener_, generic, size) != 0 || getsockname(listener_, generic, &size) != 0 || listen(listener_, 8) != 0)
        throw std::runtime_error("cannot listen");
    port_ = ntohs(address.sin_port);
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

}  // namespace qx::test
