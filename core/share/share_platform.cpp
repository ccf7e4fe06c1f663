/*
 * Maps each share platform to its display name and, where it has one, its sharing-service name,
 * all through a single table. The lookups scan the table in order. A name lookup goes from display
 * name to platform, and the other two go from platform to a table entry. The table's order is also
 * the order in which a display name is matched.
 */
#include "core/share/share_platform.h"

#include <array>

#include "platform/sdk/social_share_service.h"

namespace pelvar {
namespace {

// One row of the table, holding a platform, the text it is chosen by and its service name.
struct Entry {
    SharePlatform platform;
    std::string_view displayName;
    // Weibo is the only row holding nullptr.
    const char* serviceName;  // nullptr: not through the sharing service
};

// Each enum value appears exactly once, so a scan by platform finds a single row.
constexpr std::array<Entry, 5> kPlatforms{{
    {SharePlatform::WechatSession, "微信朋友", platform::kSharePlatformWechatSession},
    {SharePlatform::WechatTimeline, "微信朋友圈", platform::kSharePlatformWechatTimeline},
    {SharePlatform::QQ, "QQ好友", platform::kSharePlatformQQ},
    {SharePlatform::Qzone, "QQ空间", platform::kSharePlatformQzone},
    {SharePlatform::Weibo, "微博", nullptr},
}};

const Entry& entryOf(SharePlatform platform) {
    for (const auto& entry : kPlatforms)
        if (entry.platform == platform) return entry;
    // A platform value outside the table falls back to the last row, Weibo.
    return kPlatforms.back();
}

}  // namespace

// The texts must be byte-for-byte equal, so a name with extra spaces or in another form gives
// nullopt.
std::optional<SharePlatform> sharePlatformNamed(std::string_view displayName) {
    for (const auto& entry : kPlatforms)
        if (entry.displayName == displayName) return entry.platform;
    return std::nullopt;
}

std::string_view displayNameOf(SharePlatform platform) { return entryOf(platform).displayName; }

std::optional<std::string_view> sharingServiceNameOf(SharePlatform platform) {
    const char* name = entryOf(platform).serviceName;
    // A row without a service name, here only Weibo, gives nullopt instead of an empty view.
    if (!name) return std::nullopt;
    return std::string_view(name);
}

}  // namespace pelvar
