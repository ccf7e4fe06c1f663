#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/base/log_areas.h"

namespace platform::curl {
namespace {

// The name the system's libcurl is installed under (its ABI has kept it since 2006).
constexpr const char* kFileName = "libcurl.so.4";
// The status the system's loader ends a program with when a library is missing.
constexpr int kMissingLibraryStatus = 127;

[[noreturn]] void cannotLoad(const std::string& reason) {
    log::error(log_areas::network, "libcurl cannot be loaded: " + reason);
    std::_Exit(kMissingLibraryStatus);
}

template <typename Function>
void bind(void* handle, Function& slot, const char* name) {
    void* symbol = dlsym(handle, name);
    if (!symbol) cannotLoad(std::string(kFileName) + " has no " + name);
    slot = reinterpret_cast<Function>(symbol);
}

Library load() {
    // Bound lazily, as a library linked at start would be.
    void* handle = dlopen(kFileName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) cannotLoad(dlerror());
    Library library{};
#define PELVAR_CURL_BIND(name) bind(handle, library.name, "curl_" #name);
    PELVAR_CURL_FUNCTIONS(PELVAR_CURL_BIND)
#undef PELVAR_CURL_BIND
    return library;
}

}  // namespace

const Library& library() {
    static const Library loaded = load();
    return loaded;
}

}  // namespace platform::curl
