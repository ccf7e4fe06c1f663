#pragma once
// The call-back addresses the client apps open to answer: "scheme://host?k=v&...".
// Just enough parsing for the fakes to read their own call-backs.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CallbackURL {
    std::string scheme;  // as written
    std::string host;    // text between "://" and the first '/' or '?'
    std::map<std::string, std::string> query;  // percent-decoded values

    // nullopt when the text has no "scheme://".
    static std::optional<CallbackURL> parse(std::string_view url);
    // A query value, or nullopt when absent.
    std::optional<std::string> value(const std::string& key) const;
    // Percent-encodes a query value (everything but unreserved characters).
    static std::string encode(std::string_view value);
};

}  // namespace platform
