#pragma once
// libcurl, loaded the first time the network is used or a URL is read: a run
// that makes no request (the help, a settings check) does not load it and the
// thirty-odd libraries under it, which cost a start more than the rest of the
// program's libraries together.

#include <curl/curl.h>

namespace platform::curl {

// The functions of libcurl this program calls, each named once, without its
// "curl_" prefix: the table's fields and their binding follow from this list.
// A call the program starts making is added here and nowhere else.
#define PELVAR_CURL_FUNCTIONS(F) \
    F(global_init)         \
    F(easy_init)           \
    F(easy_setopt)         \
    F(easy_getinfo)        \
    F(easy_reset)          \
    F(easy_cleanup)        \
    F(easy_strerror)       \
    F(multi_init)          \
    F(multi_add_handle)    \
    F(multi_remove_handle) \
    F(multi_perform)       \
    F(multi_poll)          \
    F(multi_wakeup)        \
    F(multi_info_read)     \
    F(multi_cleanup)       \
    F(slist_append)        \
    F(slist_free_all)      \
    F(getdate)             \
    F(url)                 \
    F(url_set)             \
    F(url_get)             \
    F(url_cleanup)         \
    F(free)

// The table of those functions: `library().easy_init()` calls curl_easy_init.
struct Library {
#define PELVAR_CURL_FIELD(name) decltype(&::curl_##name) name;
    PELVAR_CURL_FUNCTIONS(PELVAR_CURL_FIELD)
#undef PELVAR_CURL_FIELD
};

// libcurl, loaded on the first call from any thread and kept for the life of
// the process. Without it the program cannot work at all: as when the
// system's loader misses a library at start, the reason is logged and the
// process ends with status 127.
const Library& library();

}  // namespace platform::curl
