#pragma once
// A page server of the test's own on a free loopback port, for the article
// page tests: it serves HTML pages that carry link commands of the test's
// choosing, which the stand-in services must never serve, and counts the
// loads of each page. Everything else (the share endpoints included) is the
// stand-in's.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "tests/net/loopback_server.h"

namespace pelvar::testing {

class PageServer {
public:
    PageServer() {
        server_.routes().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++loads_[request.path];
            const auto page = pages_.find(request.path);
            if (page == pages_.end()) {
                response.status = 404;
                response.set_content("<title>Not found</title>", "text/html");
                return;
            }
            response.set_content(page->second, "text/html");
        });
        server_.start();
    }
    // The server's threads stop before the pages and counts they use go.
    ~PageServer() { server_.stop(); }
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    std::string address() const { return server_.url(""); }

    // The HTML the server answers for a GET of `path`.
    void page(const std::string& path, std::string html) {
        std::lock_guard lock(mutex_);
        pages_[path] = std::move(html);
    }
    // How often `path` was asked for.
    std::size_t loads(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto found = loads_.find(path);
        return found == loads_.end() ? 0 : found->second;
    }

private:
    nettest::LoopbackServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::size_t> loads_;
};

}  // namespace pelvar::testing
