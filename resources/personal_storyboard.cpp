/*
 * Registers the Personal storyboard: the me page with the screens it pushes by segue, the profile
 * scenes, login with its modal registration and password reset, and the daily sign-in. Scenes and
 * segues are factories, so each open builds new screens; several of these run only when a segue
 * fires and look up other scenes by name then.
 */
#include "core/login/login_view_controller.h"
#include "core/messages/message_screens.h"
#include "core/scene_names.h"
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
    // Passes a null screen through untouched.
    if (screen) screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

// The me page, its navigation scene and the screens it pushes by segue; each pushed screen hides
// the tab bar.
void registerMePage() {
    using platform::Storyboard;
    Storyboard::registerScreen<PersonalViewController>(kPersonalScene);
    Storyboard::registerScene(kMeNavigationScene, [] { return navigationOver(kPersonalScene); });
    Storyboard::registerScreen<AboutUsViewController>(kAboutUsScene);
    // Also opened by a tapped notification push; pushed without the tab bar.
    Storyboard::registerScene(kMessageNotificationScene, [] {
        auto list = std::make_shared<MessageNotificationViewController>();
        // Built here instead of through registerScreen, so the flag is set on every instance
        // however it is opened.
        list->setHidesBottomBarWhenPushed(true);
        return list;
    });
    // Each segue builds its screen through instantiateMessageScreen, then sets the hide-tab-bar
    // flag on it.
    Storyboard::registerSegue(kPersonalScene, kGotoAboutUsSegue, platform::SegueKind::Push,
                              [] { return pushedFromMe(instantiateMessageScreen(kAboutUsScene)); });
    Storyboard::registerSegue(kPersonalScene, kGotoNotificationSegue, platform::SegueKind::Push,
                              [] { return pushedFromMe(instantiateMessageScreen(kMessageNotificationScene)); });
    // The feedback and customer-service chat; whoever opens it sets its kind.
    Storyboard::registerScreen<ChatViewController>(kChatScene);
    Storyboard::registerSegue(kPersonalScene, kGotoChatSegue, platform::SegueKind::Push,
                              [] { return pushedFromMe(instantiateMessageScreen(kChatScene)); });
}

}  // namespace

void registerPersonalStoryboard() {
    using platform::Storyboard;
    registerMePage();
    // Profile scenes are registered against kPersonalScene, one of the scenes registerMePage
    // registers.
    registerProfileScenes();
    Storyboard::registerScreen<LoginViewController>(kLoginScene);
    Storyboard::registerScene(kLoginNavigationScene, [] { return navigationOver(kLoginScene); });
    // The registration keeps its navigation bar hidden; the terms page shows
    // it while it is on screen.
    Storyboard::registerScreen<RegisterViewController>(kRegisterScene);
    // One factory serves both the scene and the modal segue from login, so either way the
    // registration opens with its navigation bar hidden.
    const auto registration = [] {
        auto navigation = navigationOver(kRegisterScene);
        navigation->setNavigationBarHidden(true, false);
        return navigation;
    };
    Storyboard::registerScene(kRegisterNavigationScene, registration);
    Storyboard::registerSegue(kLoginScene, kGotoRegisterSegue, platform::SegueKind::Modal, registration);
    // Password reset opens modally as a bare screen, with no navigation screen around it.
    Storyboard::registerSegue(kLoginScene, kGotoForgetPasswordSegue, platform::SegueKind::Modal,
                              [] { return std::make_shared<FogetPasswordViewController>(); });
    // The daily sign-in, opened from the "me" page.
    Storyboard::registerScreen<SignViewController>(kSignScene);
    // The segue builds the sign scene registered on the line above.
    Storyboard::registerSegue(kPersonalScene, kGotoSignSegue, platform::SegueKind::Push, Storyboard::scene(kSignScene));
}

}  // namespace pelvar
