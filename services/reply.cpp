/*
 * Builds the services' replies: JSON envelopes with "code", "err_code" and "msg", and HTML pages.
 * jsonReply records the envelope's code on the Reply, and success and failure both pass through
 * it.
 */
#include "services/reply.h"

#include <cstdlib>

namespace services {

int envelopeCodeOf(const nlohmann::json& envelope) {
    if (!envelope.is_object()) return 0;
    // "code" is tried before "err_code". A number at or beyond ±1e9 gives −1. A string is read
    // with strtol, so "abc" gives 0.
    for (const char* key : {"code", "err_code"}) {
        auto it = envelope.find(key);
        if (it == envelope.end()) continue;
        if (it->is_number()) {
            const double value = it->get<double>();
            return value > -1e9 && value < 1e9 ? static_cast<int>(value) : -1;
        }
        if (it->is_string()) return static_cast<int>(std::strtol(it->get<std::string>().c_str(), nullptr, 10));
    }
    // A body that is not an object, or that has neither key, gives 0.
    return 0;
}

Reply jsonReply(const nlohmann::json& body) {
    Reply reply;
    reply.code = envelopeCodeOf(body);
    // Invalid UTF-8 from stored text is replaced rather than failing the reply.
    reply.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

Reply success(nlohmann::json data, const std::string& message) {
    nlohmann::json body = {{"code", code::kSuccess}, {"err_code", 0}, {"msg", message}};
    // A null data value leaves out the "data" key.
    if (!data.is_null()) body["data"] = std::move(data);
    return jsonReply(body);
}

Reply failure(int code, const std::string& message) {
    // Both code keys carry the same value.
    return jsonReply({{"code", code}, {"err_code", code}, {"msg", message}});
}

Reply htmlReply(std::string html, int status) {
    Reply reply;
    // Status is the caller's choice; 404 for the missing avatars.
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = std::move(html);
    return reply;
}

}  // namespace services
