#pragma once
// Common set-up of the share-to-earn tests: the test support's device with a
// window whose tab bar's first tab holds the screen under test.

#include <gtest/gtest.h>

#include <memory>

#include "core/settings.h"
#include "platform/kit/popup_presenter.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/app_device.h"

namespace pelvar::testing {

class EarnTest : public ::testing::Test {
protected:
    void SetUp() override { window = device.show(); }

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

    test_support::AppDevice device{Settings{}};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar::testing
