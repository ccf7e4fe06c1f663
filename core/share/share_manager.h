#pragma once
// The share dispatcher: posts one piece of content (title, text, link, image
// address) to the platform the user chose, through the social-sharing
// service (WeChat friends and moments, QQ friends and zone) or through the
// Weibo client library with a message built here. It tells the screen that
// asked when the sharing service confirms a share.

#include <memory>
#include <string>

#include "core/share/share_parameters.h"
#include "core/share/share_platform.h"
#include "platform/base/value.h"
#include "platform/sdk/weibo_types.h"

namespace platform {
class ViewController;
}

namespace pelvar {

class ShareManagerDelegate {
public:
    virtual ~ShareManagerDelegate() = default;
    // A share the sharing service confirmed.
    virtual void shareSuccessMethod() = 0;
};

class ShareManager {
public:
    static ShareManager& getInstance();

    // Sets the delegate, then dispatches as the three-argument form.
    void shareForThis(const std::string& platformName, const platform::Dictionary& parameters,
                      const std::shared_ptr<platform::ViewController>& presenter,
                      std::weak_ptr<ShareManagerDelegate> delegate);
    // Dispatches to the platform of that display name; returns at once. Any
    // other name shares nothing.
    void shareForThis(const std::string& platformName, const platform::Dictionary& parameters,
                      const std::shared_ptr<platform::ViewController>& presenter);

    // The Weibo message of the share parameters.
    platform::WeiboMessage messageToShare(const platform::Dictionary& parameters);

    std::weak_ptr<ShareManagerDelegate> delegate() const { return delegate_; }

    void reset();

private:
    ShareManager() = default;
    void postThroughService(SharePlatform platform, const ShareParameters& parameters,
                            const std::shared_ptr<platform::ViewController>& presenter);
    void sendToWeibo(const platform::Dictionary& parameters);
    void serviceAnswered(int responseCode);

    std::weak_ptr<ShareManagerDelegate> delegate_;
};

}  // namespace pelvar
