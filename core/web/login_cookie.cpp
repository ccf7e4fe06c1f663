/*
 * Builds the web login cookies and the Cookie header from the logged-in account's baseinfo text,
 * percent-encoded. It reads the content and account service addresses from Settings. The content
 * service gets a host-only cookie for its own host. The account service gets a cookie for its
 * parent domain. isContentServiceAddress limits the explicit header to the content service's exact
 * origin. A service address without a host gets no cookie.
 */
#include "core/web/login_cookie.h"

#include <arpa/inet.h>

#include "core/global_info.h"
#include "core/qh_common_util.h"
#include "core/settings.h"
#include "platform/net/url.h"

namespace pelvar {
namespace {

bool isIpAddress(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    std::string bare = host;
    // Brackets are stripped from an IPv6 literal, so "[::1]" is tested as "::1". A bare "[]" is
    // too short and is tested unchanged.
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    // inet_pton returns 1 only for a well-formed address of the given family. Any other result
    // counts as not an IP.
    return inet_pton(AF_INET, bare.c_str(), &v4) == 1 || inet_pton(AF_INET6, bare.c_str(), &v6) == 1;
}

std::string encodedLoginValue() {
    const auto account = GlobalInfo::getInstance().loginInformationModel();
    const std::string value = account ? account->baseinfo.textOr() : std::string();
    return QHCommonUtil::URLEncodedStringWithUnencodedString(value);
}

// The login cookie for `domain`, sent only on the service's own port, and
// only over https when the service is reached over https.
platform::Cookie loginCookie(const std::string& domain, const platform::Url& service, const std::string& value) {
    platform::Cookie cookie;
    cookie.name = kLoginCookieName;
    cookie.value = value;
    cookie.domain = domain;
    cookie.path = "";
    // The port list holds only the service's port. The secure flag follows whether the service
    // address itself is https.
    cookie.ports = {service.port};
    cookie.secure = service.isSecure();
    return cookie;
}

// A service's base address, parsed; none when it is no address with a host.
std::optional<platform::Url> serviceUrl(const std::string& address) {
    auto url = platform::Url::parse(address);
    // An address that fails to parse, or parses with no host, gives no cookie for that service.
    if (!url || url->host.empty()) return std::nullopt;
    return url;
}

}  // namespace

std::optional<std::string> accountCookieDomain(const std::string& accountHost) {
    if (accountHost.empty() || isIpAddress(accountHost)) return std::nullopt;
    const auto dot = accountHost.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string rest = accountHost.substr(dot + 1);
    if (rest.empty() || rest.find('.') == std::string::npos || rest.back() == '.') return std::nullopt;
    return rest;
}

std::vector<platform::Cookie> makeLoginCookies() {
    const std::string value = encodedLoginValue();
    const auto& settings = Settings::current();
    std::vector<platform::Cookie> cookies;
    if (auto content = serviceUrl(settings.contentService)) {
        platform::Cookie cookie = loginCookie(content->host, *content, value);
        cookie.hostOnly = true;  // the content service's host, not hosts under it
        cookies.push_back(cookie);
    }
    if (auto account = serviceUrl(settings.accountService)) {
        if (auto domain = accountCookieDomain(account->host)) cookies.push_back(loginCookie(*domain, *account, value));
    }
    return cookies;
}

std::string loginCookieHeader() { return std::string(kLoginCookieName) + "=" + encodedLoginValue(); }

bool isContentServiceAddress(const std::string& url) {
    const auto content = serviceUrl(Settings::current().contentService);
    const auto target = platform::Url::parse(url);
    // Only the origins are compared, so the path and query of `url` do not matter. A parse failure
    // on either side gives false.
    return content && target && content->origin() == target->origin();
}

}  // namespace pelvar
