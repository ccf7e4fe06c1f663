#pragma once
// What a program that loads the services as a library sees of them while
// they run: their ports, the application's settings for them, the control
// side and the paths they answer. Every call goes through the virtual
// table, so such a program needs none of the services' code at link time;
// it finds the one entry point below by name, after the library's interface
// version: a library of another build is refused before any of it is called.

#include <memory>
#include <string>
#include <vector>

#include "services/control.h"
#include "services/services_options.h"

namespace services {

class RunningServices {
public:
    virtual ~RunningServices() = default;

    virtual int accountPort() const = 0;
    virtual int contentPort() const = 0;
    // The settings object the application uses to talk to them, as JSON text.
    virtual std::string settingsText() const = 0;
    virtual Control& control() = 0;
    // The paths they answer, sorted, each once; one that ends in "/" stands
    // for every path under it.
    virtual std::vector<std::string> servedPaths() const = 0;
};

// Starts the services as `Services::start` does: true with `*running` set,
// or false with the reason in `*error`.
using StartServices = bool (*)(const ServicesOptions* options, std::unique_ptr<RunningServices>* running,
                               std::string* error);

inline constexpr const char* kStartServicesName = "pelvar_services_start";

// The interface version the library was built with: a digest of the
// services' headers (PELVAR_SERVICES_INTERFACE_VERSION of the build's
// services/interface_version.h), which must equal the loading program's.
inline constexpr const char* kInterfaceVersionName = "pelvar_services_interface_version";

}  // namespace services

extern "C" const char pelvar_services_interface_version[];

extern "C" bool pelvar_services_start(const services::ServicesOptions* options,
                                      std::unique_ptr<services::RunningServices>* running, std::string* error);
