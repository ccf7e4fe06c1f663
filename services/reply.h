#pragma once
// What an endpoint answers, and the envelope every API reply uses: a
// success carries "code" 200 and "err_code" 0; a business error is still
// HTTP 200 with its code in the body (any other status is a transport
// failure to the application).

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The envelope's code, read from the JSON before it was written out (0: none).
    int code = 0;
};

namespace code {
inline constexpr int kSuccess = 200;
inline constexpr int kRefused = 400;    // shown to the user
inline constexpr int kNotFound = 404;   // shown to the user
inline constexpr int kNotLoggedIn = 401;  // silent: not one of the codes the application shows
inline constexpr int kUnavailable = 503;  // shown to the user
}  // namespace code

Reply jsonReply(const nlohmann::json& body);

// {"code": 200, "err_code": 0, "msg": message, "data": data}; data omitted when null.
Reply success(nlohmann::json data = nullptr, const std::string& message = "");

// The code an envelope carries ("code", else "err_code"), 0 when none.
int envelopeCodeOf(const nlohmann::json& envelope);

// {"code": code, "err_code": code, "msg": message}.
Reply failure(int code, const std::string& message);

Reply htmlReply(std::string html, int status = 200);

}  // namespace services
