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
    platform::Storyboard::registerScene("Personal", "MeNavigationController", [] {
        auto me = std::make_shared<PersonalViewController>();
        me->setStoryboardIdentity("Personal", "PersonalViewController");
        return platform::NavigationController::withRoot(me);
    });
    platform::Storyboard::registerScene("Personal", "AboutUsViewController", [] {
        auto about = std::make_shared<AboutUsViewController>();
        about->setStoryboardIdentity("Personal", "AboutUsViewController");
        return about;
    });
    // Also opened by a tapped notification push; pushed without the tab bar.
    platform::Storyboard::registerScene("Personal", "MessageNotificationViewController", [] {
        auto list = std::make_shared<MessageNotificationViewController>();
        list->setStoryboardIdentity("Personal", "MessageNotificationViewController");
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
    platform::Storyboard::registerScene("Personal", "ChatViewController", [] {
        auto chat = std::make_shared<ChatViewController>();
        chat->setStoryboardIdentity("Personal", "ChatViewController");
        return chat;
    });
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
