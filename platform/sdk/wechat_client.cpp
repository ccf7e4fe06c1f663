/*
 * Records the application's WeChat identifier and an installed flag that tests switch; reset()
 * puts the flag back to installed.
 */
#include "platform/sdk/wechat_client.h"

#include "platform/base/instance_registry.h"

namespace platform {

WechatClient& WechatClient::shared() {
    static WechatClient instance;
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void WechatClient::reset() {
    appId_.clear();
    installed_ = true;
    calls_.clear();
}

bool WechatClient::registerApp(const std::string& appId) {
    calls_.add("registerApp " + appId);
    // An empty identifier is refused and the earlier one kept, though the call is still logged.
    if (appId.empty()) return false;
    appId_ = appId;
    return true;
}

}  // namespace platform
