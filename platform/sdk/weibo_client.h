#pragma once
// Stand-in of the Weibo client library: registration with the application
// key, share requests made of a message and an authorisation request, and
// the call-back addresses through which the Weibo app answers. Requests are
// recorded; tests and the device shell answer them. Tokens are never logged.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/call_log.h"
#include "platform/sdk/weibo_types.h"

namespace platform {

class WeiboClient {
public:
    static WeiboClient& shared();

    // Debug mode writes each request (never a token) to standard error. It has
    // no effect in builds without debugging (NDEBUG): debugMode() stays false.
    void enableDebugMode(bool enabled);
    bool debugMode() const;

    // True when the key was taken (a non-empty one).
    bool registerApp(const std::string& appKey);
    const std::string& appKey() const { return appKey_; }

    // Whether the Weibo app counts as installed: a setting of the stand-in device.
    bool isWeiboAppInstalled() const { return installed_; }
    void setWeiboAppInstalled(bool installed) { installed_ = installed; }

    // Hands the request to the Weibo app (recorded). False before registration.
    bool sendRequest(const WeiboSendMessageRequest& request);

    // The Weibo app's call-back "wb<app key>://response?..." or "...://request?...":
    // delivered to `delegate` at once. True when the address was the library's.
    bool handleOpenURL(const std::string& url, WeiboDelegate& delegate);

    // ---- Test and device-shell side ----
    const std::vector<WeiboSendMessageRequest>& sentRequests() const { return sent_; }
    std::optional<WeiboSendMessageRequest> lastRequest() const;
    // The address the Weibo app opens to hand `response` back; empty before registration.
    std::string callbackURL(const WeiboResponse& response) const;
    // Delivers a response straight to a delegate, as handleOpenURL would.
    void deliverResponse(const WeiboResponse& response, WeiboDelegate& delegate);
    // "scheme://host" of every address offered to handleOpenURL (never its query).
    const std::vector<std::string>& openedURLs() const { return opened_; }
    const CallLog& calls() const { return calls_; }

    void reset();

private:
    WeiboClient() = default;
    void debugLine(const std::string& line) const;

    bool debugRequested_ = false;
    std::string appKey_;
    bool installed_ = true;
    std::vector<WeiboSendMessageRequest> sent_;
    std::vector<std::string> opened_;
    CallLog calls_;
};

}  // namespace platform
