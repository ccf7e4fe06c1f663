#include "core/ui/tab_bar_red_badge.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/view.h"

namespace pelvar {

namespace {

constexpr int kTabBarItemCount = 4;
constexpr double kBadgeSize = 10;
constexpr double kBadgeCornerRadius = 5;

void removeDotViews(platform::View& tabBar, std::int32_t index) {
    const int tag = index + kRedBadgeTagBase;
    std::vector<std::shared_ptr<platform::View>> dots;
    for (const auto& subview : tabBar.subviews()) {
        if (subview->tag() == tag) dots.push_back(subview);
    }
    for (const auto& dot : dots) dot->removeFromSuperview();
}

// True when the bar carries one dot for the item, just as a new one would be.
bool hasExactlyTheDot(const platform::View& tabBar, std::int32_t index, const platform::Rect& frame) {
    const int tag = index + kRedBadgeTagBase;
    const platform::View* dot = nullptr;
    for (const auto& subview : tabBar.subviews()) {
        if (subview->tag() != tag) continue;
        if (dot) return false;
        dot = subview.get();
    }
    return dot && dot->frame() == frame && dot->backgroundColor() == platform::Color::redColor() &&
           dot->layer().cornerRadius() == kBadgeCornerRadius && !dot->isHidden() && dot->alpha() == 1 &&
           dot->subviews().empty();
}

// The platform's tab bar is told too, so that whatever reads its state (the
// device shell's screen) knows the item carries a dot.
void tellPlatformBar(platform::View& bar, std::int32_t index, bool shown) {
    auto* tabBar = dynamic_cast<platform::TabBar*>(&bar);
    if (!tabBar || index < 0 || tabBar->isDotShown(static_cast<std::size_t>(index)) == shown) return;
    if (shown) {
        tabBar->showDot(static_cast<std::size_t>(index));
    } else {
        tabBar->hideDot(static_cast<std::size_t>(index));
    }
}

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
    const auto frame = redBadgeFrame(tabBar.frame().size, index);
    if (hasExactlyTheDot(tabBar, index, frame)) {
        // Removing it and adding the same dot again would change nothing.
        tellPlatformBar(tabBar, index, true);
        return;
    }
    removeDotViews(tabBar, index);
    auto badge = std::make_shared<platform::View>(frame);
    badge->setTag(index + kRedBadgeTagBase);
    badge->layer().setCornerRadius(kBadgeCornerRadius);
    badge->setBackgroundColor(platform::Color::redColor());
    tabBar.addSubview(badge);
    tellPlatformBar(tabBar, index, true);
}

void hideBadgeOnItemIndex(platform::View& tabBar, std::int32_t index) { removeBadgeOnItemIndex(tabBar, index); }

void removeBadgeOnItemIndex(platform::View& tabBar, std::int32_t index) {
    removeDotViews(tabBar, index);
    tellPlatformBar(tabBar, index, false);
}

}  // namespace pelvar
