/*
 * Keeps every share post with its completion in parallel vectors at the same index, and answers
 * each post at most once through answer(). The answer can come from a test, the device shell, a
 * client app's call-back read by handle(), or the failure postShare schedules when no set-up fits.
 * A platform's family, wechat or qq, picks the set-up, the call-back scheme and which post a
 * call-back may answer. reset() leaves nextId_ counting, so ids are never reused.
 */
#include "platform/sdk/social_share_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/callback_url.h"

namespace platform {
namespace {

// Maps the four platform names to their family; any other name, an empty one included, has none.
std::optional<std::string> familyOfPlatform(const std::string& platform) {
    if (platform == kSharePlatformWechatSession || platform == kSharePlatformWechatTimeline) return "wechat";
    if (platform == kSharePlatformQQ || platform == kSharePlatformQzone) return "qq";
    return std::nullopt;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "QQ" followed by the numeric QQ application identifier as 8 hex digits.
std::optional<std::string> qqHexScheme(const std::string& appId) {
    unsigned long long id = 0;
    auto [end, error] = std::from_chars(appId.data(), appId.data() + appId.size(), id);
    // Only a whole text of decimal digits that fits in 32 bits is accepted; a sign, trailing text
    // or a larger number gives no scheme.
    if (error != std::errc{} || end != appId.data() + appId.size() || id > 0xFFFFFFFFull) return std::nullopt;
    char buffer[16];
    // Eight upper-case hex digits with zero padding: appId "100" gives "QQ00000064".
    std::snprintf(buffer, sizeof buffer, "QQ%08llX", id);
    return std::string(buffer);
}

}  // namespace

SocialShareService& SocialShareService::shared() {
    static SocialShareService instance;
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void SocialShareService::reset() {
    appKey_.clear();
    wechat_.reset();
    qq_.reset();
    titles_.clear();
    posts_.clear();
    completions_.clear();
    opened_.clear();
    calls_.clear();
}

void SocialShareService::setAppKey(const std::string& key) {
    appKey_ = key;
    calls_.add("setAppKey");
}

void SocialShareService::setWechat(const std::string& appId, const std::string& appSecret, const std::string& url) {
    wechat_ = SharePlatformSetup{appId, appSecret, url};
    calls_.add("setWechat " + appId + " " + url);
}

void SocialShareService::setQQ(const std::string& appId, const std::string& appKey, const std::string& url) {
    qq_ = SharePlatformSetup{appId, appKey, url};
    calls_.add("setQQ " + appId + " " + url);
}

void SocialShareService::setTitle(const std::string& platform, const std::string& title) {
    // Titles keep the order they were first set in; setting a platform again replaces its title in
    // place.
    auto it = std::find_if(titles_.begin(), titles_.end(), [&](const auto& entry) { return entry.first == platform; });
    if (it == titles_.end())
        titles_.emplace_back(platform, title);
    else
        it->second = title;
    calls_.add("setTitle " + platform + " " + title);
}

std::string SocialShareService::title(const std::string& platform) const {
    auto it = std::find_if(titles_.begin(), titles_.end(), [&](const auto& entry) { return entry.first == platform; });
    return it == titles_.end() ? std::string{} : it->second;
}

void SocialShareService::postShare(const std::string& platform, const std::string& text, const std::string& imageUrl,
                                   std::weak_ptr<const void> presenter, Completion completion) {
    calls_.add("postShare " + platform);
    SharePost post;
    post.platform = platform;
    post.title = title(platform);
    post.text = text;
    post.imageUrl = imageUrl;
    post.presenter = std::move(presenter);
    post.id = nextId_++;
    auto family = familyOfPlatform(platform);
    // An unknown family also lands on qq_, but the family check below keeps that set-up from being
    // used.
    const auto& setup = family == "wechat" ? wechat_ : qq_;
    if (family && setup) post.link = setup->url;
    posts_.push_back(std::move(post));
    completions_.push_back(std::move(completion));
    if (!family || !setup) {
        // No client app can take it: the service fails the post at once.
        RunLoop::main().post([this, id = posts_.back().id] {
            for (std::size_t i = 0; i < posts_.size(); ++i)
                if (posts_[i].id == id) answer(i, kShareResponseFailed);
        });
    }
}

std::optional<SharePost> SocialShareService::lastPost() const {
    if (posts_.empty()) return std::nullopt;
    return posts_.back();
}

// Only the newest post counts: an older post still unanswered is not seen here, only through
// answerPost.
bool SocialShareService::hasPendingPost() const { return !posts_.empty() && !posts_.back().responseCode; }

bool SocialShareService::answerLastPost(int responseCode) {
    if (!hasPendingPost()) return false;
    answer(posts_.size() - 1, responseCode);
    return true;
}

bool SocialShareService::answerPost(std::uint64_t id, int responseCode) {
    for (std::size_t i = 0; i < posts_.size(); ++i) {
        if (posts_[i].id != id) continue;
        // Ids are unique, so the first match decides; an already answered post returns false
        // without running anything.
        if (posts_[i].responseCode) return false;
        answer(i, responseCode);
        return true;
    }
    return false;
}

void SocialShareService::answer(std::size_t index, int responseCode) {
    // This makes every path idempotent: a second answer, such as the deferred failure arriving
    // after a test answered, changes nothing.
    if (posts_[index].responseCode) return;
    posts_[index].responseCode = responseCode;
    calls_.add("answer " + posts_[index].platform + " " + std::to_string(responseCode));
    // The completion and response are taken out before the call, so a completion that posts again
    // and grows the vectors never runs from moved storage.
    Completion completion = std::move(completions_[index]);
    completions_[index] = nullptr;
    ShareResponse response{responseCode, posts_[index].platform};
    if (completion) completion(response);
}

std::optional<std::string> SocialShareService::appFamilyOfScheme(const std::string& scheme) const {
    // Schemes match case-insensitively; an empty application identifier is skipped.
    if (wechat_ && !wechat_->appId.empty() && equalsIgnoringCase(scheme, wechat_->appId)) return "wechat";
    if (qq_ && !qq_->appId.empty()) {
        if (equalsIgnoringCase(scheme, "tencent" + qq_->appId)) return "qq";
        // QQ answers under two schemes: "tencent" followed by the decimal id, or the hex form from
        // qqHexScheme.
        if (auto hex = qqHexScheme(qq_->appId); hex && equalsIgnoringCase(scheme, *hex)) return "qq";
    }
    return std::nullopt;
}

bool SocialShareService::handleOpenURL(const std::string& url) { return handle(url, std::nullopt); }

bool SocialShareService::handleOpenURL(const std::string& url, const std::string& sourceApplication) {
    return handle(url, sourceApplication);
}

bool SocialShareService::handle(const std::string& url, std::optional<std::string> source) {
    calls_.add(source ? "handleOpenURL " + *source : std::string("handleOpenURL"));
    auto parsed = CallbackURL::parse(url);
    std::optional<std::string> family = parsed ? appFamilyOfScheme(parsed->scheme) : std::nullopt;
    opened_.push_back(OpenedURL{url, std::move(source), family.has_value()});
    if (!family) return false;
    if (auto ret = parsed->value("ret"); ret && hasPendingPost() && familyOfPlatform(posts_.back().platform) == family)
        answer(posts_.size() - 1, *ret == "0" ? kShareResponseSuccess : kShareResponseCancel);
    return true;
}

std::string SocialShareService::callbackURLForLastPost(bool success) const {
    if (posts_.empty()) return {};
    auto family = familyOfPlatform(posts_.back().platform);
    std::string scheme;
    if (family == "wechat" && wechat_) scheme = wechat_->appId;
    if (family == "qq" && qq_) scheme = "tencent" + qq_->appId;
    if (scheme.empty()) return {};
    // Failure is written as "-2", which handle() reads as cancel because only "0" means success;
    // QQ always gets the "tencent" scheme here.
    return scheme + "://share?ret=" + (success ? "0" : "-2");
}

}  // namespace platform
