// Push routing: any payload text the push service can deliver, read as JSON
// and handed to the launched application while it is active and while the
// user opens it from the push, then a second and more of virtual time for
// the delayed screen. Nobody is logged in, so no screen may open.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"

namespace {

void requireThat(bool holds) {
    if (!holds) __builtin_trap();
}

struct LaunchedApplication {
    LaunchedApplication() {
        platform::RunLoop::resetMainVirtual();
        platform::Sandbox::setDataDirectory(folder.path());
        platform::Screen::main().setSize({375, 667});
        pelvar::registerStoryboards();
        pelvar::GlobalInfo::getInstance().initialPersistedModels();
        pelvar::GlobalInfo::getInstance().deviceInfoModel()->isEverStart = true;
        pelvar::GlobalInfo::getInstance().persistModels();  // the guide was passed on an earlier start
        delegate = pelvar::launchApplication();
        platform::RunLoop::main().settle(10);
        tabs = std::dynamic_pointer_cast<platform::TabBarController>(
            platform::Application::shared().keyWindow()->rootViewController());
        requireThat(tabs != nullptr);
    }
    std::size_t stackSize() const {
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        return stack ? stack->viewControllers().size() : 0;
    }

    platform::TemporaryDirectory folder;
    std::shared_ptr<pelvar::AppDelegate> delegate;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LaunchedApplication* app = new LaunchedApplication();  // lives for the whole run
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto payload = platform::json::parse(text, nullptr);
    if (!payload) return 0;
    auto& application = platform::Application::shared();
    const std::size_t before = app->stackSize();
    application.receiveRemoteNotification(*payload, {});
    application.resignActive();
    application.receiveRemoteNotification(*payload, {});
    application.becomeActive();
    platform::RunLoop::main().advance(1.5);
    platform::RunLoop::main().settle(10);
    requireThat(app->stackSize() == before);
    requireThat(application.keyWindow()->rootViewController() == app->tabs);
    return 0;
}
