#pragma once
// The stand-in account and content services, started in this process on free
// loopback ports with the demo data, for when no settings file is given.

#include <memory>
#include <string>

#include "core/settings.h"

namespace services {
class Control;
class Services;
}  // namespace services

namespace pelvar {

class StandInServices {
public:
    // Starts both services; nothing (and the reason in `error`) on failure.
    static std::unique_ptr<StandInServices> start(std::string& error);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // What the application needs to talk to them.
    const Settings& settings() const { return settings_; }
    // The control side: SMS codes sent, faults, the request journal, the clock.
    services::Control& control();

    // One line naming the demo accounts and the SMS code, for the start and `help`.
    static std::string demoLine();

private:
    StandInServices(std::unique_ptr<services::Services> services, Settings settings);
    std::unique_ptr<services::Services> services_;
    Settings settings_;
};

}  // namespace pelvar
