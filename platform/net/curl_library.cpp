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
    bind(handle, library.global_init, "curl_global_init");
    bind(handle, library.easy_init, "curl_easy_init");
    bind(handle, library.easy_setopt, "curl_easy_setopt");
    bind(handle, library.easy_getinfo, "curl_easy_getinfo");
    bind(handle, library.easy_reset, "curl_easy_reset");
    bind(handle, library.easy_cleanup, "curl_easy_cleanup");
    bind(handle, library.easy_strerror, "curl_easy_strerror");
    bind(handle, library.multi_init, "curl_multi_init");
    bind(handle, library.multi_add_handle, "curl_multi_add_handle");
    bind(handle, library.multi_remove_handle, "curl_multi_remove_handle");
    bind(handle, library.multi_perform, "curl_multi_perform");
    bind(handle, library.multi_poll, "curl_multi_poll");
    bind(handle, library.multi_wakeup, "curl_multi_wakeup");
    bind(handle, library.multi_info_read, "curl_multi_info_read");
    bind(handle, library.multi_cleanup, "curl_multi_cleanup");
    bind(handle, library.slist_append, "curl_slist_append");
    bind(handle, library.slist_free_all, "curl_slist_free_all");
    bind(handle, library.getdate, "curl_getdate");
    bind(handle, library.url, "curl_url");
    bind(handle, library.url_set, "curl_url_set");
    bind(handle, library.url_get, "curl_url_get");
    bind(handle, library.url_cleanup, "curl_url_cleanup");
    bind(handle, library.free, "curl_free");
    return library;
}

}  // namespace

const Library& library() {
    static const Library loaded = load();
    return loaded;
}

}  // namespace platform::curl
