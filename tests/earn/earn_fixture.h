#pragma once
// Common set-up of the share-to-earn tests: a fresh process on the virtual
// clock, a window with a tab bar whose first tab holds the screen under test.

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/popup_presenter.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace pelvar::testing {

class EarnTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    // Puts `screen` at the root of the first tab's navigation stack.
    void showInTab(const std::shared_ptr<platform::ViewController>& screen) {
        tabs = std::make_shared<platform::TabBarController>();
        tabs->setViewControllers({platform::NavigationController::withRoot(screen)});
        window->setRootViewController(tabs);
        settle();
    }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    static platform::PopupPresenter& popup() { return platform::PopupPresenter::shared(); }

    platform::TemporaryDirectory dataDirectory{"pelvar-earn"};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar::testing
