#pragma once
// A content service of the test's own on a free loopback port, for the
// article page tests: it serves HTML pages that carry link commands of the
// test's choosing (the stand-in services never serve such pages), answers
// the share endpoints as the test sets per path, and keeps what it received.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"

namespace pelvar::testing {

class FakeContentService {
public:
    using Parameters = std::map<std::string, std::string>;
    struct Received {
        std::string path;
        Parameters parameters;
    };

    FakeContentService() {
        server_.Post(R"(/api/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Parameters parameters;
            for (const auto& [key, value] : request.params) parameters[key] = value;
            std::lock_guard lock(mutex_);
            received_.push_back({request.path, parameters});
            const auto reply = replies_.find(request.path);
            response.set_content(reply == replies_.end() ? std::string(R"({"code":"404","msg":"no"})") : reply->second,
                                 "application/json");
        });
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            received_.push_back({request.path, {}});
            const auto page = pages_.find(request.path);
            if (page == pages_.end()) {
                response.status = 404;
                response.set_content("<title>Not found</title>", "text/html");
                return;
            }
            response.set_content(page->second, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeContentService() { stop(); }
    FakeContentService(const FakeContentService&) = delete;
    FakeContentService& operator=(const FakeContentService&) = delete;

    void stop() {
        if (thread_.joinable()) {
            platform::HttpClient::shared().closeIdleConnections();
            server_.stop();
            thread_.join();
        }
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void reply(const std::string& path, std::string json) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(json);
    }
    // The HTML the service answers for a GET of `path`.
    void page(const std::string& path, std::string html) {
        std::lock_guard lock(mutex_);
        pages_[path] = std::move(html);
    }
    std::vector<Received> received(const std::string& path) const {
        std::lock_guard lock(mutex_);
        std::vector<Received> found;
        for (const auto& r : received_)
            if (r.path == path) found.push_back(r);
        return found;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::map<std::string, std::string> pages_;
    std::vector<Received> received_;
};

}  // namespace pelvar::testing
