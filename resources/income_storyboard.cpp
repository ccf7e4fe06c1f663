#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "resources/tab_placeholder_screen.h"

namespace pelvar {

void registerIncomeStoryboard() {
    platform::Storyboard::registerScene("Income", "IncomeRootNavigationController", [] {
        return TabPlaceholderScreen::inNavigation("Income", "收入", "IncomeIndexController");
    });
}

}  // namespace pelvar
