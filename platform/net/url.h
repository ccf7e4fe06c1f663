#pragma once
// Web addresses, split and resolved with libcurl's URL parser.

#include <optional>
#include <string>

namespace platform {

struct Url {
    std::string scheme;  // lower case, as "http"
    std::string host;    // lower case
    int port = 0;        // the explicit port, or the scheme's default
    std::string path;    // "/" when the address has none
    std::string query;   // without "?"

    // nullopt for text that is no absolute address.
    static std::optional<Url> parse(const std::string& text);
    // `reference` (absolute or relative, as in a Location header) read against `base`.
    static std::optional<std::string> resolve(const std::string& base, const std::string& reference);

    bool isSecure() const { return scheme == "https"; }
    // "scheme://host:port", the port always written: two addresses of one
    // origin give the same text.
    std::string origin() const { return scheme + "://" + host + ":" + std::to_string(port); }
};

}  // namespace platform
