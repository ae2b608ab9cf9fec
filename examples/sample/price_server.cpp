/*
 * Answers HTTP requests on a loopback port from one background thread, one client after another.
 * The constructor opens the listener and starts the thread, which stays in Serve until the
 * destructor shuts the listener down. The request is read but not examined, so the reply is the
 * same for any path.
 */
#include "examples/sample/price_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace shop {

PriceServer::PriceServer(std::string body) : body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) close(listener_);
        throw std::runtime_error("Cannot start the price list server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

PriceServer::~PriceServer() {
    // Ends the accept that the thread waits in.
    shutdown(listener_, SHUT_RDWR);
    // Joined before the close, so that the thread is done with the descriptor when its number
    // becomes free for reuse.
    thread_.join();
    close(listener_);
}

void PriceServer::Serve() {
    for (int client; (client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(client)) {
        // The request ends with an empty line; a GET has nothing behind it.
        std::string request;
        char block[1024];
        for (ssize_t got; request.find("\r\n\r\n") == request.npos && (got = read(client, block, sizeof block)) > 0;)
            request.append(block, got);
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
            "\r\nConnection: close\r\n\r\n" + body_;
        // write may take only a part, so the rest goes on from where it stopped.
        for (std::size_t sent = 0; sent < response.size();) {
            const ssize_t step = write(client, response.data() + sent, response.size() - sent);
            if (step <= 0) break;
            sent += step;
        }
    }
}

}  // namespace shop
