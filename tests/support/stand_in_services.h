#pragma once
// The stand-in account and content services for a test, on free loopback
// ports of this process, seeded with the demo data: the application's
// settings for them, the control side (faults, held replies, the request
// log) and short forms of what tests ask most: a reply of the test's own on
// a path, and the parameters the path received.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/net/http_client.h"
#include "services/faults.h"
#include "services/services.h"
#include "services/signature.h"

namespace pelvar::test_support {

class StandInServices {
public:
    explicit StandInServices(const services::ServicesOptions& options = {}) {
        std::string error;
        services_ = services::Services::start(options, &error);
        if (!services_) ADD_FAILURE() << "the stand-in services did not start: " << error;
    }
    ~StandInServices() { stop(); }
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    bool running() const { return services_ && !stopped_; }
    services::Services& services() { return *services_; }
    services::Control& control() { return services_->control(); }

    // The application's settings for these services (their addresses, salt and keys).
    Settings settings() const {
        auto parsed = Settings::parse(services_->settingsText());
        if (!parsed.settings) ADD_FAILURE() << "the stand-in's settings do not parse: " << parsed.error;
        return parsed.settings ? *parsed.settings : Settings{};
    }

    // The services' clock at `secondsSince1970` and the demo data seeded anew
    // on it, so its times (registrations, sign-ins, incomes) are relative to
    // the test's clock.
    void seedAt(double secondsSince1970) {
        control().setClock(secondsSince1970);
        if (!control().reset()) ADD_FAILURE() << "the stand-in services could not seed their demo data again";
    }

    // Every request of `path` gets this JSON body from now on (until cleared).
    void reply(const std::string& path, std::string json) {
        control().setFault(path, services::Fault::envelope(std::move(json)));
    }
    // Requests of `path` wait until release (all held ones, of every path for "").
    void hold(const std::string& path) { control().setFault(path, services::Fault::hold()); }
    int release(const std::string& path = "") { return control().releaseHeld(path); }

    // The decoded parameters of each request of `path`, oldest first
    // (passwords read as "[redacted]").
    std::vector<services::Parameters> received(const std::string& path) const {
        std::vector<services::Parameters> all;
        for (const auto& request : services_->control().requests(path)) all.push_back(request.params);
        return all;
    }
    std::size_t count(const std::string& path) const { return services_->control().requests(path).size(); }

    // Whether the secret parameter `key` (kept out of the log) of request
    // `index` of `path` was `value`: the request's signature, which covers
    // it, matches only the value sent.
    bool sentSecret(const std::string& path, std::size_t index, const std::string& key, const std::string& value) const {
        const auto requests = services_->control().requests(path);
        if (index >= requests.size()) return false;
        services::Parameters parameters = requests[index].params;
        const auto sign = parameters.find("sign");
        if (sign == parameters.end() || !parameters.contains(key)) return false;
        parameters[key] = value;
        return services::requestSignature(parameters, path, settings().signatureSalt) == sign->second;
    }

    // The application's connections close first, then both services (held
    // replies are released); their addresses, control side and request log
    // stay readable.
    void stop() {
        if (!running()) return;
        platform::HttpClient::shared().closeIdleConnections();
        services_->stop();
        stopped_ = true;
    }

private:
    std::unique_ptr<services::Services> services_;
    bool stopped_ = false;
};

}  // namespace pelvar::test_support
