/*
 * Registers the EarnMoney storyboard: the feed screen and a navigation scene that wraps a new feed
 * screen as its root.
 */
#include "core/scene_names.h"
#include "earning/feed/earn_money_view_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/navigation_scene.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerEarnMoneyStoryboard() {
    platform::Storyboard::registerScreen<EarnMoneyViewController>(kEarnMoneyScene);
    platform::Storyboard::registerScene(kEarnMoneyRootNavigationScene, [] { return navigationOver(kEarnMoneyScene); });
}

}  // namespace pelvar
