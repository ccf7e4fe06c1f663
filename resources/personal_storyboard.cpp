#include "core/login/login_view_controller.h"
#include "core/messages/message_screens.h"
#include "core/password_reset/foget_password_view_controller.h"
#include "core/register/register_view_controller.h"
#include "earning/sign_in/sign_view_controller.h"
#include "personal/chat/chat_view_controller.h"
#include "personal/me/about_us_view_controller.h"
#include "personal/me/personal_view_controller.h"
#include "personal/notifications/message_notification_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/navigation_scene.h"
#include "resources/profile_scenes.h"
#include "resources/storyboards.h"

namespace pelvar {
namespace {

// A screen the "me" page pushes, without the tab bar.
std::shared_ptr<platform::ViewController> pushedFromMe(std::shared_ptr<platform::ViewController> screen) {
    if (screen) screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

void registerMePage() {
    platform::Storyboard::registerScreen<PersonalViewController>("Personal", "PersonalViewController");
    platform::Storyboard::registerScene("Personal", "MeNavigationController",
                                        [] { return navigationOver("Personal", "PersonalViewController"); });
    platform::Storyboard::registerScreen<AboutUsViewController>("Personal", "AboutUsViewController");
    // Also opened by a tapped notification push; pushed without the tab bar.
    platform::Storyboard::registerScene("Personal", "MessageNotificationViewController", [] {
        auto list = std::make_shared<MessageNotificationViewController>();
        list->setHidesBottomBarWhenPushed(true);
        return list;
    });
    platform::Storyboard::registerSegue("Personal", "PersonalViewController", "GotoAboutUsIdentifier",
                                        platform::SegueKind::Push, [] {
                                            return pushedFromMe(
                                                instantiateMessageScreen("Personal", "AboutUsViewController"));
                                        });
    platform::Storyboard::registerSegue("Personal", "PersonalViewController", "GotoNotificationIdentifier",
                                        platform::SegueKind::Push, [] {
                                            return pushedFromMe(instantiateMessageScreen(
                                                "Personal", "MessageNotificationViewController"));
                                        });
    // The feedback and customer-service chat; whoever opens it sets its kind.
    platform::Storyboard::registerScreen<ChatViewController>("Personal", "ChatViewController");
    platform::Storyboard::registerSegue("Personal", "PersonalViewController", "GotoChatIdentifier",
                                        platform::SegueKind::Push, [] {
                                            return pushedFromMe(
                                                instantiateMessageScreen("Personal", "ChatViewController"));
                                        });
}

}  // namespace

void registerPersonalStoryboard() {
    registerMePage();
    registerProfileScenes();
    platform::Storyboard::registerScreen<LoginViewController>("Personal", "LoginViewController");
    platform::Storyboard::registerScene("Personal", "LoginNavigationController",
                                        [] { return navigationOver("Personal", "LoginViewController"); });
    // The registration keeps its navigation bar hidden; the terms page shows
    // it while it is on screen.
    platform::Storyboard::registerScreen<RegisterViewController>("Personal", "RegisterViewController");
    const auto registration = [] {
        auto navigation = navigationOver("Personal", "RegisterViewController");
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
    platform::Storyboard::registerScreen<SignViewController>("Personal", kSignViewControllerIdentifier);
    platform::Storyboard::registerSegue("Personal", "PersonalViewController", kGotoSignSegue, platform::SegueKind::Push,
                                        platform::Storyboard::scene("Personal", kSignViewControllerIdentifier));
}

}  // namespace pelvar
