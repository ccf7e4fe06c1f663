#pragma once
// The application's web page screens on the test support's device: no
// cookies and no requests recorded at the start, the records loaded and a
// key window showing a navigation stack for the page under test.

#include <gtest/gtest.h>

#include <memory>

#include "core/settings.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/app_device.h"
#include "tests/support/test_settings.h"

namespace webtest {

class WebScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::CookieStorage::shared().removeAll();
        platform::HttpClient::shared().clearSentRequests();
    }
    void TearDown() override { platform::CookieStorage::shared().removeAll(); }

    // The window with an empty screen at the root of a navigation stack
    // (with the settings in force by then).
    void showNavigation() {
        root = std::make_shared<platform::ViewController>();
        navigation = platform::NavigationController::withRoot(root);
        window = device.show(navigation);
    }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    pelvar::test_support::AppDevice device{pelvar::test_support::testSettings()};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> root;
    std::shared_ptr<platform::NavigationController> navigation;
};

}  // namespace webtest
