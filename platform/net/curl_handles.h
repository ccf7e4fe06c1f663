/*
 * Holds libcurl's easy, multi, header-list and URL handles in unique_ptr with deleters that free
 * them through the loaded library table, so each handle is released once, when its owner is
 * destroyed.
 */
#pragma once
// Owning handles for libcurl's objects.

#include <memory>

#include "platform/net/curl_library.h"

namespace platform::curl {

struct EasyDeleter {
    void operator()(CURL* handle) const { library().easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { library().multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { library().slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* handle) const { library().url_cleanup(handle); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Appends a line to a header list, keeping ownership in `list`.
inline bool append(List& list, const char* line) {
    // On success slist_append returns the new head of the list. On failure it returns null and
    // leaves the old list in place. Releasing before the reset keeps the old nodes, which the new
    // head still links to, from being freed.
    curl_slist* grown = library().slist_append(list.get(), line);
    if (!grown) return false;
    (void)list.release();
    list.reset(grown);
    return true;
}

}  // namespace platform::curl
