#pragma once

// A web server of the sample's own, on loopback, so that the download needs no network.

#include <string>
#include <thread>

namespace shop {

/// Answers every GET with the same text, until it is destroyed.
class PriceServer {
public:
    explicit PriceServer(std::string body);
    PriceServer(const PriceServer&) = delete;
    PriceServer& operator=(const PriceServer&) = delete;
    ~PriceServer();

    int Port() const { return port_; }

private:
    void Serve();

    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace shop
