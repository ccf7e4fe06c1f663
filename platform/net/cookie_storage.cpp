/*
 * Keeps one process-wide list of cookies behind a mutex. Set-Cookie values from a response are
 * parsed against the request's address, checked for domain and control characters, and stored by
 * setCookie, which replaces or removes the cookie in the same slot. Reads copy the unexpired
 * cookies under the lock first, then filter them by host, port, path and security for an address.
 * The Cookie header lists the matches with longer paths first. Expiry is judged against the main
 * run loop's clock.
 */
#include "platform/net/cookie_storage.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/base/instance_registry.h"
#include "platform/base/text.h"
#include "platform/net/curl_library.h"
#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

// A control character (a line break above all) would end the Cookie header
// early and let the rest be read as another header: such a cookie is refused.
bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isIpAddress(const std::string& host) {
    // A colon or a leading bracket counts as IPv6, and a string of only digits and dots counts as
    // IPv4.
    if (host.find(':') != std::string::npos || (!host.empty() && host.front() == '[')) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isdigit(c) || c == '.';
    });
}

bool domainMatches(const std::string& host, const std::string& domain) {
    if (host == domain) return true;
    if (isIpAddress(host)) return false;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    // Example: cookie path "/docs" matches "/docs/a" but not "/docsx". A cookie path ending in "/"
    // matches anything below it.
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// The request path up to its last slash. For example, "/a/b/c" gives "/a/b", while "/a" or a path
// not starting with "/" gives "/".
std::string defaultPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return "/";
    auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

CookieStorage& CookieStorage::shared() {
    static CookieStorage storage;
    // The static bool makes the clearing callback register with InstanceRegistry only once, on
    // first use.
    static const bool registered = [] {
        InstanceRegistry::add([] { storage.removeAll(); });
        return true;
    }();
    (void)registered;
    return storage;
}

double CookieStorage::now() { return RunLoop::main().now(); }

std::optional<Cookie> CookieStorage::parseSetCookie(const std::string& value, const Url& url, double now) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto semicolon = value.find(';', start);
        // Splits on every semicolon, empty pieces included. The first piece is always the
        // name=value pair.
        pieces.push_back(value.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    auto equals = pieces.front().find('=');
    // A first piece without "=" is no cookie.
    if (equals == std::string::npos) return std::nullopt;
    Cookie cookie;
    cookie.name = std::string(trim(pieces.front().substr(0, equals)));
    cookie.value = std::string(trim(pieces.front().substr(equals + 1)));
    if (cookie.name.empty() || hasControlCharacter(cookie.name) || hasControlCharacter(cookie.value)) return std::nullopt;

    std::optional<double> maxAgeExpiry;
    std::optional<double> expiresDate;
    std::string domainAttribute;
    std::string pathAttribute;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        auto eq = pieces[i].find('=');
        std::string name = lower(std::string(trim(pieces[i].substr(0, eq))));
        std::string attribute = eq == std::string::npos ? std::string() : std::string(trim(pieces[i].substr(eq + 1)));
        if (name == "max-age") {
            char* end = nullptr;
            long long seconds = std::strtoll(attribute.c_str(), &end, 10);
            // Only a whole integer counts. Zero or less sets the expiry to 0, so setCookie drops
            // the cookie at once.
            if (!attribute.empty() && end && *end == '\0') maxAgeExpiry = seconds <= 0 ? 0.0 : now + double(seconds);
        } else if (name == "expires") {
            time_t when = curl::library().getdate(attribute.c_str(), nullptr);
            // Dates curl cannot read are ignored.
            if (when != -1) expiresDate = double(when);
        } else if (name == "domain") {
            domainAttribute = lower(attribute);
            while (!domainAttribute.empty() && domainAttribute.front() == '.') domainAttribute.erase(0, 1);
        } else if (name == "path") {
            pathAttribute = attribute;
        } else if (name == "secure") {
            cookie.secure = true;
        } else if (name == "httponly") {
            cookie.httpOnly = true;
        }
    }
    // Max-Age wins over Expires whatever their order. With neither, the cookie has no expiry.
    cookie.expires = maxAgeExpiry ? maxAgeExpiry : expiresDate;
    if (domainAttribute.empty()) {
        cookie.domain = url.host;
        cookie.hostOnly = true;
    } else {
        // A Domain attribute that does not cover the request host rejects the whole cookie.
        if (!domainMatches(url.host, domainAttribute)) return std::nullopt;
        cookie.domain = domainAttribute;
        // On an IP host a Domain attribute still only ever matches that exact host.
        cookie.hostOnly = isIpAddress(url.host);
    }
    // A path attribute that is missing or does not start with "/" falls back to the request's
    // directory.
    cookie.path = !pathAttribute.empty() && pathAttribute.front() == '/' ? pathAttribute : defaultPath(url.path);
    return cookie;
}

bool CookieStorage::matches(const Cookie& cookie, const Url& url) {
    bool domainOk = cookie.hostOnly ? url.host == cookie.domain : domainMatches(url.host, cookie.domain);
    // An empty port list allows any port.
    const bool portOk = cookie.ports.empty() || std::ranges::find(cookie.ports, url.port) != cookie.ports.end();
    return domainOk && portOk && pathMatches(url.path, cookie.path) && (!cookie.secure || url.isSecure());
}

void CookieStorage::setCookie(const Cookie& cookie) {
    if (hasControlCharacter(cookie.name) || hasControlCharacter(cookie.value)) return;
    double current = now();
    std::lock_guard guard(mutex_);
    auto slot = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) { return c.sameSlot(cookie); });
    // An expiry at or before now means the cookie only deletes the one in its slot and is never
    // added.
    bool expired = cookie.expires && *cookie.expires <= current;
    if (slot != cookies_.end()) {
        if (expired) cookies_.erase(slot);
        else *slot = cookie;
    } else if (!expired) {
        cookies_.push_back(cookie);
    }
}

void CookieStorage::deleteCookie(const Cookie& cookie) {
    std::lock_guard guard(mutex_);
    // Removes every stored cookie in the same slot, whatever its value.
    std::erase_if(cookies_, [&](const Cookie& c) { return c.sameSlot(cookie); });
}

void CookieStorage::removeAll() {
    std::lock_guard guard(mutex_);
    cookies_.clear();
}

std::vector<Cookie> CookieStorage::cookies() const {
    double current = now();
    std::lock_guard guard(mutex_);
    std::vector<Cookie> live;
    for (const auto& c : cookies_) {
        if (!c.expires || *c.expires > current) live.push_back(c);
    }
    return live;
}

std::vector<Cookie> CookieStorage::cookiesForUrl(const std::string& url) const {
    std::vector<Cookie> stored = cookies();
    if (stored.empty()) return {};  // most requests: no address to read
    auto parsed = Url::parse(url);
    if (!parsed) return {};
    std::vector<Cookie> result;
    for (auto& c : stored) {
        if (matches(c, *parsed)) result.push_back(std::move(c));
    }
    // Longer paths come first. The stable sort keeps storage order among equal path lengths.
    std::stable_sort(result.begin(), result.end(),
                     [](const Cookie& a, const Cookie& b) { return a.path.size() > b.path.size(); });
    return result;
}

std::optional<std::string> CookieStorage::cookieHeaderForUrl(const std::string& url) const {
    auto list = cookiesForUrl(url);
    // No matches gives no header at all, rather than an empty one.
    if (list.empty()) return std::nullopt;
    std::string header;
    for (const auto& c : list) {
        if (!header.empty()) header += "; ";
        header += c.name + "=" + c.value;
    }
    return header;
}

void CookieStorage::setCookiesFromResponse(const std::vector<std::string>& setCookieValues, const std::string& url) {
    auto parsed = Url::parse(url);
    if (!parsed) return;
    double current = now();
    for (const auto& value : setCookieValues) {
        // Values that fail to parse are skipped one by one, and the rest are still stored.
        if (auto cookie = parseSetCookie(value, *parsed, current)) setCookie(*cookie);
    }
}

}  // namespace platform
