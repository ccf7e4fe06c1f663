#pragma once
// The platforms a share can go to, selected everywhere by their display
// names ("微信朋友", ...), which are also the image names of the share
// sheet's buttons.

#include <optional>
#include <string>
#include <string_view>

namespace pelvar {

enum class SharePlatform { WechatSession, WechatTimeline, QQ, Qzone, Weibo };

// The platform of a display name; nullopt for any other text.
std::optional<SharePlatform> sharePlatformNamed(std::string_view displayName);
std::string_view displayNameOf(SharePlatform platform);
// The sharing service's name ("wxsession", "wxtimeline", "qq", "qzone");
// nullopt for Weibo, which is reached through its own client library.
std::optional<std::string_view> sharingServiceNameOf(SharePlatform platform);

}  // namespace pelvar
