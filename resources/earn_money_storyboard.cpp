#include "earning/feed/earn_money_view_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/navigation_scene.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerEarnMoneyStoryboard() {
    platform::Storyboard::registerScreen<EarnMoneyViewController>("EarnMoney", "EarnMoneyViewController");
    platform::Storyboard::registerScene("EarnMoney", "EarnMoneyRootNavigationController",
                                        [] { return navigationOver("EarnMoney", "EarnMoneyViewController"); });
}

}  // namespace pelvar
