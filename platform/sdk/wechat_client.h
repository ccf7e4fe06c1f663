#pragma once
// Stand-in of the WeChat client library: the application registers its
// WeChat application identifier at start. Posting to WeChat goes through the
// social-sharing service.

#include <string>

#include "platform/sdk/call_log.h"

namespace platform {

class WechatClient {
public:
    static WechatClient& shared();

    // True when the identifier was taken (a non-empty one).
    bool registerApp(const std::string& appId);
    const std::string& registeredAppId() const { return appId_; }
    bool isRegistered() const { return !appId_.empty(); }

    // Whether the WeChat app counts as installed on the stand-in device.
    bool isWechatInstalled() const { return installed_; }
    void setWechatInstalled(bool installed) { installed_ = installed; }

    const CallLog& calls() const { return calls_; }
    void reset();

private:
    WechatClient() = default;
    std::string appId_;
    bool installed_ = true;
    CallLog calls_;
};

}  // namespace platform
