/*
 * Builds the four-tab shell, becomes its own tab-bar delegate and keeps a login gate on tabs whose
 * root screen is a LoginGatedTabRoot. When its view loads, it builds the tabs, registers itself
 * with the application delegate and listens for account resets. Both the gate and the reset
 * handling find a tab's root the same way: the first screen of the tab's navigation stack. A tab
 * that is not a navigation screen, or has an empty stack, is never gated.
 */
#include "core/tab_shell/main_tab_bar_controller.h"

#include "core/app_delegate.h"
#include "core/login/login_manager.h"
#include "core/notification_names.h"
#include "core/tab_shell/login_gated_tab_root.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"

namespace pelvar {
namespace {

// The first screen of a navigation screen's stack.
std::shared_ptr<platform::ViewController> rootOf(platform::ViewController* screen) {
    auto* navigation = dynamic_cast<platform::NavigationController*>(screen);
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return navigation->viewControllers().front();
}

bool needsLogin(platform::ViewController& screen) {
    auto root = rootOf(&screen);
    // The check is on the root screen's type, not its name or its place in the tab order.
    return dynamic_cast<const LoginGatedTabRoot*>(root.get()) != nullptr;
}

}  // namespace

void MainTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    tabBar().setTintColor(platform::Color::rgb(255, 0, 0));
    // shared_from_this requires the controller to be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<MainTabBarController>(shared_from_this());
    setDelegate(self);
    setupAllChildViewController();
    // When there is no current application delegate, the registration is skipped.
    if (auto app = AppDelegate::current()) app->mainTabbarController = self;
    // The observer captures only a weak reference, so the observation does not keep the controller
    // alive. After the controller is gone, a notification does nothing.
    std::weak_ptr<MainTabBarController> weak = self;
    accountObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kAccountRecordsResetNotification, [weak](const platform::Notification&) {
            if (auto tabs = weak.lock()) tabs->closeScreensOfPreviousAccount();
        });
}

void MainTabBarController::closeScreensOfPreviousAccount() {
    for (const auto& screen : viewControllers()) {
        // Ungated tabs keep their pushed screens across an account change.
        if (!needsLogin(*screen)) continue;
        // The pop is not animated, so the previous account's screens vanish at once.
        if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(screen))
            navigation->popToRootViewController(false);
    }
}

// The four tabs are made first and handed over together, in table order,
// so the tab bar is laid out once for all four rather than once per tab.
void MainTabBarController::setupAllChildViewController() {
    std::vector<std::shared_ptr<platform::ViewController>> screens;
    for (const auto& tab : kMainTabs) {
        auto screen = platform::Storyboard::instantiateScene(tab.scene);
        // A scene that cannot be made is skipped, so the bar then has fewer tabs and the later
        // ones move left.
        if (!screen) continue;
        screen->setTitle(tab.title);
        screen->tabBarItem().setImage(
            platform::Image::named(tab.image).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal));
        screen->tabBarItem().setSelectedImage(
            platform::Image::named(tab.selectedImage).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal));
        screens.push_back(std::move(screen));
    }
    setViewControllers(std::move(screens));
}

bool MainTabBarController::shouldSelectViewController(platform::TabBarController& tabs,
                                                      platform::ViewController& screen) {
    // An ungated tab, or any tab while logged in, is allowed straight away.
    if (!needsLogin(screen) || LoginManager::shareManager().isLogin()) return true;
    auto selected = tabs.selectedViewController();
    // The login is shown over the root of the tab that stays selected, not over the tab that was
    // tapped.
    LoginManager::shareManager().loginFrom(rootOf(selected.get()));
    // Returning false keeps the current tab selected. The tapped tab does not open after the login
    // either.
    return false;
}

}  // namespace pelvar
