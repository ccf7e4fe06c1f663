/*
 * Gives the services library's start entry point, or the reason it cannot be had; every load
 * checks the library against the interface version this program was built with.
 */
#include "app/services_library.h"

#include "app/loaded_library.h"
#include "services/interface_version.h"

namespace pelvar::shell {
namespace {

constexpr const char* kFileName = "libpelvar-services.so";
constexpr const char* kWhat = "the services library";
// The library's classes must have the shapes this program knows.
constexpr InterfaceVersion kInterfaceVersion{services::kInterfaceVersionName, PELVAR_SERVICES_INTERFACE_VERSION};

}  // namespace

ServicesLibrary loadServicesLibrary(const std::filesystem::path& file) {
    return typedEntry<services::StartServices>(
        loadLibraryEntry(file, services::kStartServicesName, kWhat, &kInterfaceVersion));
}

ServicesLibrary servicesLibrary() {
    // This is a function-local static, so only the first call loads the library; later calls get
    // the same entry or the same reason.
    static const ServicesLibrary loaded = typedEntry<services::StartServices>(
        loadLibraryEntryBesideTheProgram(kFileName, services::kStartServicesName, kWhat, &kInterfaceVersion));
    return loaded;
}

}  // namespace pelvar::shell
