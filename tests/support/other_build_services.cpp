// A services library of another build than the programs beside it, for
// their check of the library they load: it states another interface
// version, and its entry point says so should it ever be called.

#include <memory>
#include <string>

namespace services {
struct ServicesOptions;
class RunningServices;
}  // namespace services

extern "C" const char pelvar_services_interface_version[] = "another build";

extern "C" bool pelvar_services_start(const services::ServicesOptions*, std::unique_ptr<services::RunningServices>*,
                                      std::string* error) {
    *error = "the entry point of another build was called";
    return false;
}
