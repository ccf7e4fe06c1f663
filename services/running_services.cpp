/*
 * Exports, with C linkage so a loader finds them by name, the interface version string and the
 * function that starts the services and returns them as RunningServices.
 */
#include "services/running_services.h"

#include "services/interface_version.h"
#include "services/services.h"

extern "C" const char pelvar_services_interface_version[] = PELVAR_SERVICES_INTERFACE_VERSION;

extern "C" bool pelvar_services_start(const services::ServicesOptions* options,
                                      std::unique_ptr<services::RunningServices>* running, std::string* error) {
    auto started = services::Services::start(*options, error);
    if (!started) return false;
    *running = std::move(started);
    return true;
}
