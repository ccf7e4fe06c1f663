/*
 * Holds the single login manager and presents the login navigation scene over a screen. The asking
 * screen is handed on as delegate to the scene's first screen. The registered reset clears only
 * the remembered delegate.
 */
#include "core/login/login_manager.h"

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/scene_names.h"
#include "platform/base/instance_registry.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"

namespace pelvar {

LoginManager& LoginManager::shareManager() {
    static LoginManager instance;
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { instance.parentDelegate_.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

bool LoginManager::isLogin() const {
    // A missing user model counts as logged out.
    const auto user = GlobalInfo::getInstance().userModel();
    return user && user->isLogin;
}

void LoginManager::loginFrom(const std::shared_ptr<platform::ViewController>& screen) {
    if (isLogin()) return;
    // Held weakly, so the manager never keeps the asking screen alive. A screen that is not a
    // LoginDelegete leaves it empty, and it is replaced even when nothing is presented below.
    parentDelegate_ = std::dynamic_pointer_cast<LoginDelegete>(screen);
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Storyboard::instantiateScene(kLoginNavigationScene));
    if (!navigation || !screen) return;
    if (!navigation->viewControllers().empty()) {
        if (auto login = std::dynamic_pointer_cast<LoginFlowScreen>(navigation->viewControllers().front())) {
            // The login screen passes this on to the registration it opens, in its
            // prepareForSegue.
            login->delegate = parentDelegate_;
        }
    }
    // A tab's first screen with another pushed over it is not in the
    // window and would present nothing: its stack presents the login.
    std::shared_ptr<platform::ViewController> presenter = screen;
    if (!presenter->isInWindow()) {
        if (auto stack = screen->navigationController()) presenter = stack;
    }
    presenter->presentViewController(navigation, true);
}

}  // namespace pelvar
