/*
 * Runs a cpp-httplib server on a loopback port that the OS picks, and answers POSTs on the login
 * and logout paths with JSON. Each request's parameters are recorded with its path. Replies are
 * kept per path, and one set through reply() replaces the default success body for every later
 * request on that path. Handlers run on the server's thread while tests read from theirs, so a
 * single mutex guards both the replies and the records. The constructor starts listening, and
 * stop() or the destructor shuts the server down and joins its thread.
 */
#pragma once
// A stand-in of the account service's login and logout on a free loopback
// port: it answers what the test sets and keeps the parameters it received.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelvar::testing {

class FakeAccountService {
public:
    using Parameters = std::map<std::string, std::string>;

    FakeAccountService() {
        // Both paths share one handler body. The captured path points at a string literal, so it
        // outlives this loop.
        for (const char* path : {"/api/user/login", "/api/user/logout"}) {
            server_.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                Parameters parameters;
                // Parameters are copied before the lock is taken. A key that appears twice keeps
                // the value assigned last.
                for (const auto& [key, value] : request.params) parameters[key] = value;
                std::lock_guard lock(mutex_);
                received_.push_back({path, parameters});
                const auto reply = replies_.find(path);
                // With no reply set for this path, the answer is a success with err_code 0.
                response.set_content(reply == replies_.end() ? std::string(R"({"err_code":0,"msg":"ok"})")
                                                             : reply->second,
                                     "application/json");
            });
        }
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it gets its own thread. The spin below makes the
        // constructor return only once the server reports running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeAccountService() { stop(); }
    FakeAccountService(const FakeAccountService&) = delete;
    FakeAccountService& operator=(const FakeAccountService&) = delete;

    // joinable() makes a second call do nothing, so a test may stop the server early and the
    // destructor still runs cleanly.
    void stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The JSON body the service answers on `path` from now on.
    void reply(const std::string& path, std::string json) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(json);
    }
    struct Received {
        std::string path;
        Parameters parameters;
    };
    // Returns a copy taken under the lock, so the caller can iterate while the server keeps
    // appending.
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : received()) n += r.path == path ? 1 : 0;
        return n;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<Received> received_;
};

}  // namespace pelvar::testing
