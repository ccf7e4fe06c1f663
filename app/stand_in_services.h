#pragma once
// The stand-in account and content services, started in this process on
// loopback ports for when no settings file is given. Their state and their
// ports live in a folder of the data directory, so the next run goes on from
// this one on the same ports; a new folder starts from the demo data on free
// ports.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/services_library.h"
#include "core/settings.h"

namespace pelvar {

class StandInServices {
public:
    // Starts both services on the state in `stateFolder` (emptied first when
    // `fresh`, the ports kept); nothing (and the reason in `error`) on
    // failure. A state that cannot be read is moved aside (beside the
    // folder, never replacing one moved aside before) and the services start
    // over; a state that cannot be written (a full disk) is used in memory;
    // a start that fails on a state that can be read leaves it as it is and
    // runs on the demo data in memory; ports that are taken make way for
    // free ones for this run.
    // `notice` then says so, one line each.
    // The services are those of the library beside the program; a library
    // that cannot be loaded fails the start with the loader's reason.
    static std::unique_ptr<StandInServices> start(const std::filesystem::path& stateFolder, bool fresh,
                                                  std::string& error, std::string& notice);
    // The same with the services of `library`.
    static std::unique_ptr<StandInServices> start(const shell::ServicesLibrary& library,
                                                  const std::filesystem::path& stateFolder, bool fresh,
                                                  std::string& error, std::string& notice);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // What the application needs to talk to them.
    const Settings& settings() const { return settings_; }
    // The control side: SMS codes sent, faults, the request journal, the clock.
    services::Control& control();
    // The paths they answer, sorted; one that ends in "/" stands for every path under it.
    std::vector<std::string> servedPaths() const;

    // One line naming the demo accounts and the SMS code, for the start and `help`.
    static std::string demoLine();

private:
    StandInServices(std::unique_ptr<services::RunningServices> services, Settings settings);
    std::unique_ptr<services::RunningServices> services_;
    Settings settings_;
};

}  // namespace pelvar
