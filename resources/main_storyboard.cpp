#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerMainStoryboard() {
    platform::Storyboard::registerScene("Main", "MainTabbarController",
                                        [] { return std::make_shared<MainTabBarController>(); });
    platform::Storyboard::setInitialScene("Main", "MainTabbarController");
}

}  // namespace pelvar
