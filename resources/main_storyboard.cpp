/*
 * Registers the Main storyboard's tab bar screen and makes it the storyboard's initial scene.
 */
#include "core/scene_names.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerMainStoryboard() {
    platform::Storyboard::registerScreen<MainTabBarController>(kMainTabbarScene);
    platform::Storyboard::setInitialScene(kMainTabbarScene);
}

}  // namespace pelvar
