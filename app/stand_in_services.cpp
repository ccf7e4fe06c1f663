#include "app/stand_in_services.h"

#include "platform/base/json.h"
#include "services/seed.h"
#include "services/services.h"

namespace pelvar {

std::unique_ptr<StandInServices> StandInServices::start(std::string& error) {
    std::string reason;
    services::ServicesOptions options;
    // The demo keeps one known SMS code; the shell's `sms` shows it too.
    options.fixedSmsCode = services::demo::kSmsCode;
    auto running = services::Services::start(options, &reason);
    if (!running) {
        error = "cannot start the stand-in services: " + reason;
        return nullptr;
    }
    auto value = platform::json::parse(running->settings().dump(), &reason);
    if (!value) {
        error = "the stand-in services gave unreadable settings: " + reason;
        return nullptr;
    }
    SettingsResult settings = Settings::fromValue(*value);
    if (!settings.settings) {
        error = "the stand-in services gave unusable settings: " + settings.error;
        return nullptr;
    }
    return std::unique_ptr<StandInServices>(new StandInServices(std::move(running), std::move(*settings.settings)));
}

StandInServices::StandInServices(std::unique_ptr<services::Services> services, Settings settings)
    : services_(std::move(services)), settings_(std::move(settings)) {}

StandInServices::~StandInServices() = default;

services::Control& StandInServices::control() { return services_->control(); }

std::string StandInServices::demoLine() {
    using namespace services::demo;
    return std::string("Demo accounts: ") + kFirstPhone + " (password " + kFirstPassword + ") and " + kSecondPhone +
           " (password " + kSecondPassword + "); every SMS code is " + kSmsCode + ", and `sms` lists the codes sent.";
}

}  // namespace pelvar
