#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "resources/tab_placeholder_screen.h"

namespace pelvar {

void registerPersonalStoryboard() {
    platform::Storyboard::registerScene(
        "Personal", "MeNavigationController",
        [] { return TabPlaceholderScreen::inNavigation("我的", "PersonalViewController"); });
}

}  // namespace pelvar
