#include "earning/feed/earn_money_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerEarnMoneyStoryboard() {
    platform::Storyboard::registerScene("EarnMoney", "EarnMoneyRootNavigationController", [] {
        auto root = std::make_shared<EarnMoneyViewController>();
        root->setStoryboardIdentity("EarnMoney", "EarnMoneyViewController");
        return std::static_pointer_cast<platform::ViewController>(platform::NavigationController::withRoot(root));
    });
}

}  // namespace pelvar
