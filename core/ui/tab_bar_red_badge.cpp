#include "core/ui/tab_bar_red_badge.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace pelvar {

namespace {
constexpr int kTabBarItemCount = 4;
constexpr double kBadgeSize = 10;
constexpr double kBadgeCornerRadius = 5;
}  // namespace

platform::Rect redBadgeFrame(platform::Size barSize, std::int32_t index) {
    // Single precision as the bar's layout has always computed it: the share
    // of the width is narrowed first, each coordinate rounded up.
    const float share = static_cast<float>((index + 0.6) / kTabBarItemCount);
    const float x = std::ceil(static_cast<float>(static_cast<double>(share) * barSize.width));
    const float y = std::ceil(static_cast<float>(barSize.height * 0.1));
    return {x, y, kBadgeSize, kBadgeSize};
}

void showBadgeOnItemIndex(platform::View& tabBar, std::int32_t index) {
    removeBadgeOnItemIndex(tabBar, index);
    auto badge = std::make_shared<platform::View>(redBadgeFrame(tabBar.frame().size, index));
    badge->setTag(index + kRedBadgeTagBase);
    badge->layer().setCornerRadius(kBadgeCornerRadius);
    badge->setBackgroundColor(platform::Color::redColor());
    tabBar.addSubview(badge);
}

void hideBadgeOnItemIndex(platform::View& tabBar, std::int32_t index) { removeBadgeOnItemIndex(tabBar, index); }

void removeBadgeOnItemIndex(platform::View& tabBar, std::int32_t index) {
    const int tag = index + kRedBadgeTagBase;
    std::vector<std::shared_ptr<platform::View>> dots;
    for (const auto& subview : tabBar.subviews()) {
        if (subview->tag() == tag) dots.push_back(subview);
    }
    for (const auto& dot : dots) dot->removeFromSuperview();
}

}  // namespace pelvar
