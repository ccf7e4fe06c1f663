#pragma once
// The stand-in of the operator's account and content services: two HTTP
// servers on loopback ports over one SQLite state, with a control side.
//
//   auto services = services::Services::start({});       // free ports, demo seed
//   services->settings();                                  // what the application needs
//   services->control().setFault("/api/user/login", services::Fault::replyCode(503, "维护中"));

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "services/connection_limits.h"
#include "services/control.h"
#include "services/settings.h"

namespace services {

// Largest request body either service reads (a chat picture of up to 8 MB
// with its form fields fits).
inline constexpr std::size_t kMaxRequestBodyBytes = 10 * 1024 * 1024;

struct ServicesOptions {
    std::string host = "127.0.0.1";
    int accountPort = 0;  // 0: a free port is chosen
    int contentPort = 0;
    // A port that is taken makes way for a free one instead of failing the start.
    bool freePortWhenTaken = false;
    std::optional<std::string> databasePath;  // none: a private in-memory database
    // Without `databasePath`: the in-memory database starts as a copy of this
    // file, which is only read.
    std::optional<std::string> memoryCopyOf;
    bool seedDemo = true;
    // Serves the control side over HTTP under "/control/" on the account port,
    // to requests that carry the control token in the "X-Control-Token" header.
    bool controlOverHttp = false;
    std::string controlToken;  // "": a random one, see Services::controlToken()
    // One console line per request (method, path, signature verdict, status).
    bool logRequests = false;
    ServiceKeys keys;
    // What slow, lingering or many clients may cost each service.
    ConnectionLimits limits;
    // The code every SMS carries, for tests and the demo (demo::kSmsCode);
    // "" sends random codes.
    std::string fixedSmsCode;
};

class Services {
public:
    // Binds both ports and starts serving; nothing (and the reason) on failure.
    static std::unique_ptr<Services> start(const ServicesOptions& options = {}, std::string* error = nullptr);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    int accountPort() const;
    int contentPort() const;
    std::string accountBase() const;  // "http://127.0.0.1:PORT"
    std::string contentBase() const;

    // The settings object the application should use to talk to these services.
    nlohmann::json settings() const;
    // The same as JSON text, for callers that need no JSON library.
    std::string settingsText() const;
    // What the control side over HTTP asks for in "X-Control-Token".
    const std::string& controlToken() const;

    Control& control();

    // Releases held replies and stops both servers (also done on destruction).
    void stop();

    struct Impl;

private:
    explicit Services(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
