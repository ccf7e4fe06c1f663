#pragma once
// Stand-in of the social-sharing service: posts a card to WeChat friends,
// WeChat moments, QQ friends or QQ zone through their client apps and takes
// the apps' call-back addresses. Nothing leaves the process: every post is
// recorded and stays pending until a test, the device shell ("share ok",
// "share cancel") or a client app's call-back answers it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/call_log.h"

namespace platform {

// Response codes of a post's completion.
inline constexpr int kShareResponseSuccess = 200;
inline constexpr int kShareResponseFailed = 5000;
inline constexpr int kShareResponseCancel = 5010;

// Platform names the service posts to.
inline constexpr const char* kSharePlatformWechatSession = "wxsession";
inline constexpr const char* kSharePlatformWechatTimeline = "wxtimeline";
inline constexpr const char* kSharePlatformQQ = "qq";
inline constexpr const char* kSharePlatformQzone = "qzone";

struct ShareResponse {
    int responseCode = 0;
    std::string platform;
};

// The client set-up of WeChat or QQ: application identifier, the secret
// (WeChat) or key (QQ), and the address the shared card opens.
struct SharePlatformSetup {
    std::string appId;
    std::string secret;
    std::string url;
};

// One post, as the client app would receive it.
struct SharePost {
    std::string platform;  // "wxsession", "wxtimeline", "qq", "qzone"
    std::string title;     // the platform's title when the post was made
    std::string text;
    std::string link;      // the card address of the platform's set-up
    std::string imageUrl;
    std::weak_ptr<const void> presenter;  // the screen given for the service's own screens
    std::optional<int> responseCode;      // set once answered
    std::uint64_t id = 0;                 // increasing, never reused
};

class SocialShareService {
public:
    using Completion = std::function<void(const ShareResponse&)>;

    static SocialShareService& shared();

    // The application's key with the service.
    void setAppKey(const std::string& key);
    const std::string& appKey() const { return appKey_; }

    void setWechat(const std::string& appId, const std::string& appSecret, const std::string& url);
    void setQQ(const std::string& appId, const std::string& appKey, const std::string& url);
    const std::optional<SharePlatformSetup>& wechatSetup() const { return wechat_; }
    const std::optional<SharePlatformSetup>& qqSetup() const { return qq_; }

    // Per-platform title of the shared card.
    void setTitle(const std::string& platform, const std::string& title);
    std::string title(const std::string& platform) const;

    // Posts `text` with the image at `imageUrl` to `platform`; returns at once.
    // The completion runs on the main loop once the post is answered. A post to
    // an unknown platform, or to one whose client was never set up, fails
    // (response code kShareResponseFailed) on the main loop.
    void postShare(const std::string& platform, const std::string& text, const std::string& imageUrl,
                   std::weak_ptr<const void> presenter, Completion completion);

    // Incoming call-back addresses of the client apps. True when the address is
    // one of the service's (scheme = WeChat application identifier,
    // "tencent<QQ id>" or "QQ<QQ id as 8 hex digits>"); a "ret" value in it
    // answers the pending post of that app: "0" success, anything else cancel.
    bool handleOpenURL(const std::string& url);
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication);

    // ---- Test and device-shell side ----
    const std::vector<SharePost>& posts() const { return posts_; }
    std::optional<SharePost> lastPost() const;
    // Answers the last post, if it is still pending; runs its completion now.
    // False when there is no post or the last one was answered already.
    bool answerLastPost(int responseCode);
    // Answers the post with that id if it is still pending (an older one too).
    bool answerPost(std::uint64_t id, int responseCode);
    bool hasPendingPost() const;
    // Call-back address the client app of the last post would open with the
    // given answer (success or not). Empty when there is no post.
    std::string callbackURLForLastPost(bool success) const;
    // Addresses offered to handleOpenURL, with the source application ("" for
    // the older entry), whether taken or not.
    struct OpenedURL {
        std::string url;
        std::optional<std::string> sourceApplication;
        bool taken = false;
    };
    const std::vector<OpenedURL>& openedURLs() const { return opened_; }
    const CallLog& calls() const { return calls_; }

    void reset();

private:
    SocialShareService() = default;
    bool handle(const std::string& url, std::optional<std::string> source);
    std::optional<std::string> appFamilyOfScheme(const std::string& scheme) const;
    void answer(std::size_t index, int responseCode);

    std::string appKey_;
    std::optional<SharePlatformSetup> wechat_;
    std::optional<SharePlatformSetup> qq_;
    std::vector<std::pair<std::string, std::string>> titles_;
    std::vector<SharePost> posts_;
    std::vector<Completion> completions_;  // parallel to posts_, emptied once answered
    std::vector<OpenedURL> opened_;
    CallLog calls_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
