// Set-Cookie headers as a hostile server sends them. The first line is the
// address that answered, each further line one Set-Cookie value. What is
// kept never goes to another host, and no header sent holds a line break.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/cookie_storage.h"
#include "platform/net/url.h"

namespace {

void requireThat(bool holds) {
    if (!holds) __builtin_trap();
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    lines.push_back(line);
    const std::string address = lines.front();
    auto url = platform::Url::parse(address);
    auto& storage = platform::CookieStorage::shared();
    storage.removeAll();
    storage.setCookiesFromResponse(std::vector<std::string>(lines.begin() + 1, lines.end()), address);
    for (const platform::Cookie& cookie : storage.cookies()) {
        requireThat(url.has_value());
        const std::string host = url->host;
        // Kept for the host that answered or a domain above it, never another.
        requireThat(cookie.domain == host || endsWith(host, "." + cookie.domain));
    }
    for (const std::string& to : {address, std::string("http://other.example/"), std::string("http://127.0.0.1:8081/")}) {
        if (auto header = storage.cookieHeaderForUrl(to)) {
            requireThat(header->find('\r') == std::string::npos && header->find('\n') == std::string::npos);
        }
        auto target = platform::Url::parse(to);
        if (!target) continue;
        // Sent only to its own domain or the hosts below it.
        for (const platform::Cookie& cookie : storage.cookiesForUrl(to))
            requireThat(cookie.domain == target->host || (!cookie.hostOnly && endsWith(target->host, "." + cookie.domain)));
    }
    storage.removeAll();
    return 0;
}
