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
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/control.h"
#include "services/running_services.h"
#include "services/services_options.h"

namespace services {

// Largest request body either service reads (a chat picture of up to 8 MB
// with its form fields fits).
inline constexpr std::size_t kMaxRequestBodyBytes = 10 * 1024 * 1024;

class Services final : public RunningServices {
public:
    // Binds both ports and starts serving; nothing (and the reason) on failure.
    static std::unique_ptr<Services> start(const ServicesOptions& options = {}, std::string* error = nullptr);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    int accountPort() const override;
    int contentPort() const override;
    std::string accountBase() const;  // "http://127.0.0.1:PORT"
    std::string contentBase() const;

    // The settings object the application should use to talk to these services.
    nlohmann::json settings() const;
    // The same as JSON text, for callers that need no JSON library.
    std::string settingsText() const override;
    // What the control side over HTTP asks for in "X-Control-Token".
    const std::string& controlToken() const;

    Control& control() override;
    std::vector<std::string> servedPaths() const override;

    // Releases held replies and stops both servers (also done on destruction).
    void stop();

    struct Impl;

private:
    explicit Services(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
