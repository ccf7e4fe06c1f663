#pragma once
// The web login cookie "vorn_baseinfo": the account's web login value,
// percent-encoded, for the content service's pages and the account
// service's domain.

#include <optional>
#include <string>
#include <vector>

#include "platform/net/cookie_storage.h"

namespace pelvar {

inline constexpr const char* kLoginCookieName = "vorn_baseinfo";

// The domain the account service's cookie is set for: its host without the
// first label ("a.example.com" -> "example.com"). None for an IP address or
// when what remains has no dot: that would be a cookie for a whole
// top-level domain.
std::optional<std::string> accountCookieDomain(const std::string& accountHost);

// The login cookies for the current account and settings: the content
// service's host first, then the account service's domain when there is one;
// each is sent only to its service's port (and only over https when the
// service is reached over https).
std::vector<platform::Cookie> makeLoginCookies();

// "vorn_baseinfo=<value>" for a request's Cookie header.
std::string loginCookieHeader();

// True when `url` goes to the content service's origin (the same scheme,
// host and port), the only one the explicit cookie header is sent to.
bool isContentServiceAddress(const std::string& url);

}  // namespace pelvar
