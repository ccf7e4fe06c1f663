#pragma once
// A small HTTP server on a free loopback port, running on its own thread for
// the length of a test.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/http_client.h"

namespace nettest {

class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
    // A server of another kind (HTTPS), answering under `scheme`.
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {}
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return *server_; }

    // Binds (the port accepts connections from here on) and serves.
    void start() {
        server_->set_tcp_nodelay(true);
        // Every request passes through this lock before and after its handler.
        server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(handled_);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_->set_post_routing_handler([this](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(handled_);
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only reaches a server that has begun listening.
        while (!server_->is_running()) std::this_thread::yield();
    }
    void stop() {
        if (thread_.joinable()) {
            // The client lets go of its connections first: stopping never waits them out.
            platform::HttpClient::shared().closeIdleConnections();
            server_->stop();
            thread_.join();
        }
    }
    // Called before a request is sent and after its reply has arrived, so
    // that what the test wrote is seen by the handler and what the handler
    // wrote is seen by the test. The request and the reply order the two
    // already, but through a socket, which ThreadSanitizer cannot follow:
    // the lock both sides take shows it that order.
    void syncWithHandlers() { std::lock_guard lock(handled_); }

    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return scheme_ + "://" + host + ":" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_ = "http";
    std::thread thread_;
    std::mutex handled_;
    int port_ = 0;
};

// A loopback address where nothing listens.
inline std::string closedPortUrl(const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);  // bound but never listening: connections are refused
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace nettest
