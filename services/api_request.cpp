/*
 * Turns an httplib request into the ApiRequest the endpoints read, and gives lookups that answer
 * absent keys without throwing. decodeRequest copies the method, path, raw query, content type and
 * peer. It then adds the query and form parameters, then the multipart text parts, lists file
 * parts and headers, and parses every Cookie header into one map.
 */
#include "services/api_request.h"

#include <httplib.h>

namespace services {

const char* serviceName(ServiceKind kind) { return kind == ServiceKind::Account ? "account" : "content"; }

const std::string& ApiRequest::param(const std::string& key) const {
    // A static empty string, so the returned reference stays valid after the call when the key is
    // absent.
    static const std::string empty;
    auto it = params.find(key);
    return it == params.end() ? empty : it->second;
}

// Null when absent; otherwise a pointer into this request's cookie map.
const std::string* ApiRequest::cookie(const std::string& name) const {
    auto it = cookies.find(name);
    return it == cookies.end() ? nullptr : &it->second;
}

std::map<std::string, std::string> parseCookieHeader(const std::string& header) {
    std::map<std::string, std::string> cookies;
    std::size_t pos = 0;
    // Example: "a=b; ; c=d" splits at ';' into "a=b", " " and " c=d". The blank piece is skipped,
    // leading and trailing spaces are cut, and the result is {a: b, c: d}.
    while (pos < header.size()) {
        std::size_t end = header.find(';', pos);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(pos, end - pos);
        pos = end + 1;
        const auto first = pair.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        pair.erase(0, first);
        while (!pair.empty() && pair.back() == ' ') pair.pop_back();
        const auto eq = pair.find('=');
        // A piece with no '=' or an empty name is dropped. The split is at the first '=', so a
        // value may itself hold '='.
        if (eq == std::string::npos || eq == 0) continue;
        // emplace keeps the first value when a name repeats.
        cookies.emplace(pair.substr(0, eq), pair.substr(eq + 1));
    }
    return cookies;
}

ApiRequest decodeRequest(ServiceKind service, const httplib::Request& request) {
    ApiRequest decoded;
    decoded.service = service;
    decoded.method = request.method;
    decoded.path = request.path;
    // Everything after the first '?' of the target, left encoded.
    if (auto q = request.target.find('?'); q != std::string::npos) decoded.query = request.target.substr(q + 1);
    decoded.contentType = request.get_header_value("Content-Type");
    decoded.peer = request.remote_addr;
    // Query parameters and a form-encoded body, both already decoded once.
    for (const auto& [key, value] : request.params) decoded.params.emplace(key, value);
    // Multipart: text parts are parameters, parts with a file name are files.
    for (const auto& [key, part] : request.files) {
        if (part.filename.empty()) {
            decoded.params.emplace(part.name, part.content);
        } else {
            decoded.files.push_back({part.name, part.filename, part.content_type, part.content});
        }
    }
    for (const auto& [name, value] : request.headers) decoded.headers.emplace_back(name, value);
    // Header names compare without case in httplib's map.
    auto [first, last] = request.headers.equal_range("Cookie");
    for (auto it = first; it != last; ++it) {
        for (auto& [cookieName, cookieValue] : parseCookieHeader(it->second)) {
            // Cookies from all Cookie headers share one map; emplace lets a name's first
            // occurrence win.
            decoded.cookies.emplace(cookieName, cookieValue);
        }
    }
    return decoded;
}

}  // namespace services
