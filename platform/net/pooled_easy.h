#pragma once
// An easy handle of libcurl kept for later requests, together with what the
// handle points to: its header lines, its parsed address and the buffer where
// it describes a failure. A kept handle is neither copied nor moved (it is
// passed around by pointer), so all of that stays where the handle was told
// it is; and its destructor cleans the handle up before any of it goes.

#include <curl/curl.h>

#include <optional>
#include <string>

#include "platform/net/curl_handles.h"
#include "platform/net/http_request.h"

namespace platform {

// The options every request shares are set once. What differs between
// requests of one kind (method and trusted authorities) is set per request;
// a request of another kind starts the handle afresh.
class PooledEasy {
public:
    // A new handle; handle() is null when libcurl could not make one.
    PooledEasy();
    ~PooledEasy();
    PooledEasy(const PooledEasy&) = delete;
    PooledEasy& operator=(const PooledEasy&) = delete;

    CURL* handle() const { return easy_.get(); }

    bool fitsKindOf(const HttpRequest& request) const {
        return configured && method == request.method && caFile == request.caFile;
    }

    // The request's headers as libcurl's lines ("Name: value", "Name;" for an
    // empty value), then "Expect:" (no 100-continue round trip). The lines of
    // the last request are kept for the next one that sends the same.
    curl_slist* setHeaderLines(const HttpHeaders& headers);

    // `url` parsed as libcurl parses an address given as text, or nullptr
    // where it refuses it: the transfer then reads the text itself and fails
    // as it always has. libcurl copies a parsed address at the start of a
    // transfer instead of parsing the text and writing it out again; a
    // request to the same address again is not parsed at all.
    CURLU* parsedAddress(const std::string& url);

    // Where libcurl describes a failure, emptied for the next transfer.
    char* clearedErrorBuffer();
    const char* errorDescription() const { return errorBuffer_; }

    // The kind of request the handle is set up for.
    std::string method;
    std::optional<std::string> caFile;
    long timeoutMs = -1;
    bool configured = false;

private:
    bool headerLinesAre(const HttpHeaders& headers) const;

    curl::Easy easy_;
    curl::List headerLines_;
    curl::Url address_;
    std::string addressText_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
