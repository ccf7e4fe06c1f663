#pragma once
// The invitation screens against the stand-in services in this process:
// a fresh data directory and state per test, the virtual clock, the demo
// account logged in through the account service (so its session is bound
// to this installation's device identifier), and a tab bar whose first tab
// holds the screen under test.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/login_information_model.h"
#include "core/models/user_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/base/calendar.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "services/faults.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/demo_login.h"

namespace pelvar::invite_testing {

// 2027-01-15 16:00 in UTC+8.
inline constexpr double kStart = 1'800'000'000.0;

class InviteTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual(kStart);
        platform::InstanceRegistry::resetAll();
        platform::Calendar::setTimeZone("Asia/Shanghai");
        platform::Sandbox::setDataDirectory(dir.path());
        GlobalInfo::getInstance().initialPersistedModels();
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        std::string error;
        services_ = services::Services::start({}, &error);
        ASSERT_TRUE(services_) << error;
        services_->control().setClock(kStart);
        // Seeded again on the test's clock, so registration times are relative to it.
        ASSERT_TRUE(services_->control().reset());
        auto settings = Settings::parse(services_->settings().dump());
        ASSERT_TRUE(settings.settings) << settings.error;
        Settings::setCurrent(*settings.settings);
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        window.reset();
        platform::HttpClient::shared().closeIdleConnections();
        if (services_) services_->stop();
        platform::BackgroundQueue::shared().drain();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
    }

    // Logs the demo account in as the login screen does and stores it.
    void logIn(const std::string& phone = services::demo::kFirstPhone,
               const std::string& password = services::demo::kFirstPassword) {
        ASSERT_TRUE(test_support::logInThroughTheService(phone, password));
    }

    // `screen` at the root of the first tab's navigation stack.
    template <class Screen>
    std::shared_ptr<Screen> showInTab(std::shared_ptr<Screen> screen) {
        tabs = std::make_shared<platform::TabBarController>();
        tabs->setViewControllers({platform::NavigationController::withRoot(screen)});
        window->setRootViewController(tabs);
        settle();
        return screen;
    }
    static void settle() { platform::RunLoop::main().settle(10); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    services::Control& control() { return services_->control(); }
    std::shared_ptr<platform::NavigationController> navigation() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().front());
    }

    platform::TemporaryDirectory dir{"pelvar-invite"};
    std::unique_ptr<services::Services> services_;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar::invite_testing
