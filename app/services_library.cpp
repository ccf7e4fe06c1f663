#include "app/services_library.h"

#include "app/loaded_library.h"

namespace pelvar::shell {
namespace {

constexpr const char* kFileName = "libpelvar-services.so";
constexpr const char* kWhat = "the services library";

}  // namespace

ServicesLibrary loadServicesLibrary(const std::filesystem::path& file) {
    return typedEntry<services::StartServices>(loadLibraryEntry(file, services::kStartServicesName, kWhat));
}

ServicesLibrary servicesLibrary() {
    static const ServicesLibrary loaded = typedEntry<services::StartServices>(
        loadLibraryEntryBesideTheProgram(kFileName, services::kStartServicesName, kWhat));
    return loaded;
}

}  // namespace pelvar::shell
