#include "core/login/login_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "resources/tab_placeholder_screen.h"

namespace pelvar {

void registerPersonalStoryboard() {
    platform::Storyboard::registerScene(
        "Personal", "MeNavigationController",
        [] { return TabPlaceholderScreen::inNavigation("Personal", "我的", "PersonalViewController"); });
    platform::Storyboard::registerScene("Personal", "LoginNavigationController", [] {
        auto login = std::make_shared<LoginViewController>();
        login->setStoryboardIdentity("Personal", "LoginViewController");
        return platform::NavigationController::withRoot(login);
    });
}

}  // namespace pelvar
