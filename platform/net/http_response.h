#pragma once
// What came back for a request: a response, or the reason there is none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.h"
#include "platform/net/http_error.h"
#include "platform/net/http_request.h"

namespace platform {

struct HttpResponse {
    int status = 0;
    std::string url;  // the address that answered (after redirects)
    HttpHeaders headers;
    std::string body;

    std::optional<std::string> header(const std::string& name) const;
    // The values of every header of that name, in order (case-insensitive).
    std::vector<std::string> headerValues(const std::string& name) const;
    // The media type of Content-Type, lower case, without parameters ("" when absent).
    std::string mimeType() const;
    // Whether mimeType() is `lowerCaseType`, without making it.
    bool hasMimeType(std::string_view lowerCaseType) const;
};

struct HttpResult {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;

    bool succeeded() const { return response.has_value() && !error; }
};

// A reply read as JSON: the parsed document (none for an empty or
// blank body), or the transport error.
struct JsonReply {
    std::optional<Value> json;
    std::optional<HttpError> error;
    std::optional<HttpResponse> response;  // present whenever a response arrived
};

}  // namespace platform
