/*
 * Turns an HTTP result into a JSON reply by checking, in order, for a transport error, a status
 * outside 200-299, a blank body, an unaccepted content type and a failed parse. Each failure
 * becomes an HttpError carrying the response's address and status, and statusReason gives the
 * wording for a status failure.
 */
#include "platform/net/json_reply.h"

#include <algorithm>

#include "platform/base/json.h"

namespace platform {

const std::vector<std::string>& defaultJsonContentTypes() {
    // These are matched through HttpResponse::hasMimeType, which compares against lower-case text,
    // so every entry must be lower case.
    static const std::vector<std::string> types{"application/json", "text/json", "text/javascript", "text/html"};
    return types;
}

std::string statusReason(int status) {
    switch (status) {
    case 400: return "bad request";
    case 401: return "unauthorized";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 408: return "request timed out";
    case 413: return "request too large";
    case 429: return "too many requests";
    case 500: return "internal server error";
    case 501: return "not implemented";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    case 504: return "gateway timed out";
    default: break;
    }
    // A status with no phrase of its own falls back to its class: 418 gives "client error" and 302
    // gives "redirected".
    if (status >= 300 && status < 400) return "redirected";
    if (status >= 400 && status < 500) return "client error";
    if (status >= 500 && status < 600) return "server error";
    return "unexpected status";
}

JsonReply readJsonReply(HttpResult result, const std::vector<std::string>& acceptedContentTypes) {
    JsonReply reply;
    reply.error = std::move(result.error);
    reply.response = std::move(result.response);
    if (reply.error) return reply;
    // A result with neither a response nor an error still ends with an error, one with an empty
    // address because there is no response to take it from.
    if (!reply.response) {
        reply.error = HttpError::of(HttpError::Kind::Other, "", "Request failed: no response");
        return reply;
    }
    const HttpResponse& response = *reply.response;
    auto fail = [&](HttpError::Kind kind, std::string detail) {
        reply.error = HttpError::of(kind, response.url, std::move(detail), response.status);
        return reply;
    };
    // Checked before the body, so an error page stays in reply.response but is never parsed; a 404
    // gives the detail "Request failed: not found (404)".
    if (response.status < 200 || response.status > 299) {
        return fail(HttpError::Kind::BadStatus, "Request failed: " + statusReason(response.status) + " (" +
                                                    std::to_string(response.status) + ")");
    }
    // A blank body also skips the content-type check and ends with neither a document nor an
    // error.
    bool blank = response.body.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank) return reply;
    if (std::none_of(acceptedContentTypes.begin(), acceptedContentTypes.end(),
                     [&](const std::string& accepted) { return response.hasMimeType(accepted); })) {
        std::string type = response.mimeType();
        return fail(HttpError::Kind::UnacceptableContentType,
                    "Request failed: unacceptable content-type: " + (type.empty() ? std::string("(none)") : type));
    }
    std::string parseError;
    // On failure the parser's reason is put into the detail.
    auto parsed = json::parse(response.body, &parseError);
    if (!parsed) {
        return fail(HttpError::Kind::MalformedBody, "The reply could not be read because it is not JSON (" +
                                                        parseError + ")");
    }
    reply.json = std::move(parsed);
    return reply;
}

}  // namespace platform
