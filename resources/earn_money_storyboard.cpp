#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "resources/tab_placeholder_screen.h"

namespace pelvar {

void registerEarnMoneyStoryboard() {
    platform::Storyboard::registerScene("EarnMoney", "EarnMoneyRootNavigationController", [] {
        return TabPlaceholderScreen::inNavigation("EarnMoney", "赚钱", "EarnMoneyViewController");
    });
}

}  // namespace pelvar
