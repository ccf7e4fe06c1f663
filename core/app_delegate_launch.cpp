// The process entry's way in: window, main storyboard, screen hook, launch.

#include "core/app_delegate.h"
#include "core/scene_names.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/foundation/bundle.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

constexpr const char* kMainStoryboardKey = "UIMainStoryboardFile";

}  // namespace

std::shared_ptr<AppDelegate> launchApplication(const LaunchOptions& options) {
    installScreenHook();
    auto delegate = std::make_shared<AppDelegate>();
    auto& app = platform::Application::shared();
    // The delegate is set before the storyboard is loaded, so current() finds it when the tab bar
    // screen registers itself on the delegate as it loads.
    app.setDelegate(delegate);

    auto window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
    auto storyboardName = platform::Bundle::main().objectForInfoDictionaryKey(kMainStoryboardKey).textOr();
    // A missing or empty bundle setting falls back to kMainStoryboard.
    if (storyboardName.empty()) storyboardName = kMainStoryboard;
    // An unknown storyboard, or one without an initial scene, leaves the window without a root
    // screen; the launch still goes ahead.
    if (auto storyboard = platform::Storyboard::named(storyboardName)) {
        if (auto initial = storyboard->instantiateInitial()) window->setRootViewController(initial);
    }
    delegate->window = window;

    // The token receiver is set before launch, whose start-up steps register for remote
    // notifications.
    platform::RemoteNotificationRegistration::shared().setTokenReceiver(
        [](const platform::Bytes& token) { platform::Application::shared().receiveDeviceToken(token); });
    app.launch(delegate, options.launchOptions);
    return delegate;
}

}  // namespace pelvar
