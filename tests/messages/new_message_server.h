/*
 * Runs a loopback HTTP server that answers POSTs to the new-message path with the body and status
 * last set through answer. It records the request count and the last request body under one mutex,
 * because the handler runs on the server's threads while the test reads from its own. The
 * constructor also points the application's settings at this server for both the account and
 * content services.
 */
#pragma once
// A content service that answers "/api/msg/newmsg" with a body the test sets,
// and counts the requests it got.

#include <atomic>
#include <mutex>
#include <string>

#include "core/settings.h"
#include "platform/net/http_client.h"
#include "tests/net/loopback_server.h"

namespace pelvar {

class NewMessageServer {
public:
    NewMessageServer() {
        server_.routes().Post("/api/msg/newmsg", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++requests_;
            lastBody_ = request.body;
            response.status = status_;
            response.set_content(reply_, "application/json");
        });
        server_.start();
        // Both service addresses are the server's base URL, so every request from the application
        // reaches this one server.
        platform::Dictionary file{{"account_service", server_.url("")}, {"content_service", server_.url("")},
                                  {"signature_salt", "Ab3$Zx9!Qw2#"}};
        // Every other required key gets a "test-" placeholder, so that building Settings from this
        // dictionary yields a value.
        for (const auto& key : Settings::requiredKeys()) {
            if (!file.contains(key)) file[key] = "test-" + key;
        }
        Settings::setCurrent(Settings::fromValue(file).settings.value());
    }

    void answer(std::string json, int status = 200) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(json);
        status_ = status;
    }
    std::string url(const std::string& path) const { return server_.url(path); }
    int requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string lastBody() const {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }
    // Idle client connections are closed first so that no kept-alive connection stays open to the
    // server being stopped.
    void stop() {
        platform::HttpClient::shared().closeIdleConnections();
        server_.stop();
    }

private:
    nettest::LoopbackServer server_;
    mutable std::mutex mutex_;
    int requests_ = 0;
    std::string lastBody_;
    std::string reply_ = R"({"code": 200, "status": "1", "msg": "", "data": []})";
    int status_ = 200;
};

}  // namespace pelvar
