#pragma once
// The process's shared cookie storage: what the HTTP client sends and
// keeps, and what web views read and set.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/url.h"

namespace platform {

struct Cookie {
    std::string name;
    std::string value;
    std::string domain;  // lower case, without a leading "."
    std::string path = "/";
    std::optional<double> expires;  // seconds since 1970; none: a session cookie
    bool secure = false;
    bool httpOnly = false;
    bool hostOnly = false;  // sent to `domain` only, not to its subdomains
    // The ports the cookie is sent to (an address without one counts its
    // scheme's default); empty: any port. Set by the application for the
    // cookies it makes itself; a Set-Cookie header never sets it.
    std::vector<int> ports;

    bool sameSlot(const Cookie& other) const {
        return name == other.name && domain == other.domain && path == other.path;
    }
};

class CookieStorage {
public:
    static CookieStorage& shared();

    // Stores (or replaces) the cookie; one that has expired removes its slot.
    void setCookie(const Cookie& cookie);
    void deleteCookie(const Cookie& cookie);
    void removeAll();
    // Every stored cookie that has not expired.
    std::vector<Cookie> cookies() const;
    // The cookies to send to `url`, longest path first.
    std::vector<Cookie> cookiesForUrl(const std::string& url) const;
    // The Cookie header for `url`, or nullopt when no cookie applies.
    std::optional<std::string> cookieHeaderForUrl(const std::string& url) const;
    // Keeps the cookies of the Set-Cookie header values of a reply from `url`.
    void setCookiesFromResponse(const std::vector<std::string>& setCookieValues, const std::string& url);

    // One Set-Cookie value as received from `url`; nullopt when it is malformed or
    // names a domain the address does not belong to. `now` is for Max-Age.
    static std::optional<Cookie> parseSetCookie(const std::string& value, const Url& url, double now);

private:
    CookieStorage() = default;
    static double now();
    static bool matches(const Cookie& cookie, const Url& url);

    mutable std::mutex mutex_;
    std::vector<Cookie> cookies_;
};

}  // namespace platform
