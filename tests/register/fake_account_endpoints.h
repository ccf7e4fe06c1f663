#pragma once
// A stand-in of the account service's SMS code, registration, login and
// password reset endpoints on a free loopback port: each path answers the
// body the test set (or a plain success) and keeps what it received.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelvar::testing {

class FakeAccountEndpoints {
public:
    using Parameters = std::map<std::string, std::string>;

    // Each handler captures this and a path pointer from a list of string literals, which live for
    // the whole program. Copying is deleted, so the captured this stays valid.
    FakeAccountEndpoints() {
        for (const char* path : {"/api/user/get_code", "/api/user/do_reg", "/api/user/login", "/api/user/logout",
                                 "/api/user/check_reg", "/api/user/check_invite", "/api/user/reset_pwd",
                                 "/api/msg/newmsg"}) {
            server_.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                Parameters parameters;
                for (const auto& [key, value] : request.params) parameters[key] = value;
                std::lock_guard lock(mutex_);
                received_.push_back({path, parameters});
                const auto reply = replies_.find(path);
                response.set_content(reply == replies_.end() ? std::string(R"({"code":200,"err_code":0,"msg":"ok"})")
                                                             : reply->second,
                                     "application/json");
            });
        }
        // bind_to_any_port chooses a free port and returns it, and listening runs on a separate
        // thread. The yield loop that follows keeps the constructor from returning before the
        // server accepts requests.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeAccountEndpoints() { stop(); }
    FakeAccountEndpoints(const FakeAccountEndpoints&) = delete;
    FakeAccountEndpoints& operator=(const FakeAccountEndpoints&) = delete;

    // The join happens only while the thread is joinable. A second call, such as the destructor
    // after an explicit stop, does nothing.
    void stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Replaces the body for that path for every later request. A path outside the constructor's
    // list has no handler, so its reply is never served.
    void reply(const std::string& path, std::string json) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(json);
    }
    struct Received {
        std::string path;
        Parameters parameters;
    };
    // Copies the matching entries in arrival order while holding the lock, so a test can read
    // while the server thread is still appending.
    std::vector<Received> received(const std::string& path) const {
        std::lock_guard lock(mutex_);
        std::vector<Received> found;
        for (const auto& r : received_)
            if (r.path == path) found.push_back(r);
        return found;
    }
    std::size_t count(const std::string& path) const { return received(path).size(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Declared mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<Received> received_;
};

}  // namespace pelvar::testing
