#include "services/reply.h"

namespace services {

Reply jsonReply(const nlohmann::json& body) {
    Reply reply;
    // Invalid UTF-8 from stored text is replaced rather than failing the reply.
    reply.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

Reply success(const nlohmann::json& data, const std::string& message) {
    nlohmann::json body = {{"code", code::kSuccess}, {"err_code", 0}, {"msg", message}};
    if (!data.is_null()) body["data"] = data;
    return jsonReply(body);
}

Reply failure(int code, const std::string& message) {
    return jsonReply({{"code", code}, {"err_code", code}, {"msg", message}});
}

Reply htmlReply(std::string html, int status) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = std::move(html);
    return reply;
}

}  // namespace services
