/*
 * Records Weibo share requests and parses the Weibo app's call-back addresses into requests or
 * responses for a delegate the caller supplies. callbackURL() builds the address that
 * handleOpenURL reads back, so tests can round-trip a response. Nothing works before registerApp
 * takes a key, since the call-back scheme is "wb" followed by that key. Logged and debug text
 * leaves out tokens and query values.
 */
#include "platform/sdk/weibo_client.h"

#include <cstdlib>
#include <iostream>

#include "platform/base/instance_registry.h"
#include "platform/base/log_areas.h"
#include "platform/sdk/callback_url.h"

namespace platform {
namespace {

// These fixed names are used both in call-back addresses and in the call log; Other has no name of
// its own and comes out as "other".
const char* kindName(WeiboResponseKind kind) {
    switch (kind) {
    case WeiboResponseKind::SendMessage: return "send";
    case WeiboResponseKind::Authorize: return "auth";
    case WeiboResponseKind::Payment: return "pay";
    case WeiboResponseKind::AppRecommend: return "recommend";
    case WeiboResponseKind::Other: break;
    }
    return "other";
}

WeiboResponseKind kindOfName(const std::string& name) {
    for (auto kind : {WeiboResponseKind::SendMessage, WeiboResponseKind::Authorize, WeiboResponseKind::Payment,
                      WeiboResponseKind::AppRecommend})
        if (name == kindName(kind)) return kind;
    // Any unknown or missing type, "other" included, parses back to Other.
    return WeiboResponseKind::Other;
}

}  // namespace

WeiboClient& WeiboClient::shared() {
    static WeiboClient instance;
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void WeiboClient::reset() {
    debugRequested_ = false;
    appKey_.clear();
    installed_ = true;
    sent_.clear();
    opened_.clear();
    calls_.clear();
}

void WeiboClient::enableDebugMode(bool enabled) {
    debugRequested_ = enabled;
    calls_.add(enabled ? "enableDebugMode on" : "enableDebugMode off");
}

bool WeiboClient::debugMode() const {
#ifdef NDEBUG
    // Release builds ignore the request, though debugRequested_ still records it.
    return false;
#else
    return debugRequested_;
#endif
}

void WeiboClient::debugLine(const std::string& line) const {
    if (debugMode()) log::debug(log_areas::weibo, line);
}

bool WeiboClient::registerApp(const std::string& appKey) {
    calls_.add("registerApp " + appKey);
    if (appKey.empty()) return false;
    appKey_ = appKey;
    return true;
}

bool WeiboClient::sendRequest(const WeiboSendMessageRequest& request) {
    calls_.add("sendRequest");
    // The request is refused and not recorded until a key is registered, yet the attempt is
    // logged.
    if (appKey_.empty()) return false;
    sent_.push_back(request);
    const auto& message = request.message;
    debugLine("send message text=\"" + message.text + "\" media=" + (message.mediaObject ? "webpage" : "none") +
              " image=" + (message.imageObject ? "yes" : "no") + " redirect=" + request.authRequest.redirectURI +
              " token=" + (request.accessToken.empty() ? "none" : "given"));
    return true;
}

std::optional<WeiboSendMessageRequest> WeiboClient::lastRequest() const {
    if (sent_.empty()) return std::nullopt;
    return sent_.back();
}

bool WeiboClient::handleOpenURL(const std::string& url, WeiboDelegate& delegate) {
    calls_.add("handleOpenURL");
    auto parsed = CallbackURL::parse(url);
    // Only the address's scheme and host are kept: its query may carry tokens.
    opened_.push_back(parsed ? parsed->scheme + "://" + parsed->host : std::string("(not an address)"));
    // The scheme must match exactly, case included: key "123" accepts only "wb123".
    if (appKey_.empty() || !parsed || parsed->scheme != "wb" + appKey_) return false;
    if (parsed->host == "request") {
        delegate.didReceiveWeiboRequest(WeiboIncomingRequest{parsed->value("type").value_or("")});
        return true;
    }
    if (parsed->host != "response") return false;
    WeiboResponse response;
    response.kind = kindOfName(parsed->value("type").value_or(""));
    // A missing status reads as 0, and atoi also gives 0 for text that does not start with a
    // number.
    response.statusCode = std::atoi(parsed->value("status").value_or("0").c_str());
    // Absent keys stay nullopt, so a response without tokens holds no values rather than blank
    // strings.
    response.accessToken = parsed->value("access_token");
    response.userID = parsed->value("uid");
    response.refreshToken = parsed->value("refresh_token");
    deliverResponse(response, delegate);
    return true;
}

std::string WeiboClient::callbackURL(const WeiboResponse& response) const {
    if (appKey_.empty()) return {};
    // Type and status come from fixed names and digits and need no encoding; token values are
    // percent-encoded so that parse() can decode them.
    std::string url = "wb" + appKey_ + "://response?type=" + kindName(response.kind) +
                      "&status=" + std::to_string(response.statusCode);
    if (response.accessToken) url += "&access_token=" + CallbackURL::encode(*response.accessToken);
    if (response.userID) url += "&uid=" + CallbackURL::encode(*response.userID);
    if (response.refreshToken) url += "&refresh_token=" + CallbackURL::encode(*response.refreshToken);
    return url;
}

void WeiboClient::deliverResponse(const WeiboResponse& response, WeiboDelegate& delegate) {
    // Only kind and status are logged, never the tokens, before the delegate sees the response.
    calls_.add(std::string("deliverResponse ") + kindName(response.kind) + " " + std::to_string(response.statusCode));
    debugLine(std::string("response ") + kindName(response.kind) + " status=" + std::to_string(response.statusCode));
    delegate.didReceiveWeiboResponse(response);
}

}  // namespace platform
