#include "core/login/login_view_controller.h"
#include "core/password_reset/foget_password_view_controller.h"
#include "core/register/register_view_controller.h"
#include "earning/sign_in/sign_view_controller.h"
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
    // The registration keeps its navigation bar hidden; the terms page shows
    // it while it is on screen.
    const auto registration = [] {
        auto screen = std::make_shared<RegisterViewController>();
        screen->setStoryboardIdentity("Personal", "RegisterViewController");
        auto navigation = platform::NavigationController::withRoot(screen);
        navigation->setNavigationBarHidden(true, false);
        return navigation;
    };
    platform::Storyboard::registerScene("Personal", "RegisterNavigationController", registration);
    platform::Storyboard::registerSegue("Personal", "LoginViewController", "GotoRegisterIdentifier",
                                        platform::SegueKind::Modal, registration);
    platform::Storyboard::registerSegue("Personal", "LoginViewController", "GotoForgetPasswordIdentifier",
                                        platform::SegueKind::Modal,
                                        [] { return std::make_shared<FogetPasswordViewController>(); });
    // The daily sign-in, opened from the "me" page.
    const auto signIn = [] {
        auto screen = std::make_shared<SignViewController>();
        screen->setStoryboardIdentity("Personal", kSignViewControllerIdentifier);
        return screen;
    };
    platform::Storyboard::registerScene("Personal", kSignViewControllerIdentifier, signIn);
    platform::Storyboard::registerSegue("Personal", "PersonalViewController", kGotoSignSegue, platform::SegueKind::Push,
                                        signIn);
}

}  // namespace pelvar
