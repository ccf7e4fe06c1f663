#pragma once
// The income screens against the stand-in services started in this process
// on free loopback ports, with a fresh data directory, virtual time and the
// application's storyboards. The demo account 10001 can be logged in
// through the account service, as the login screen does.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/base/calendar.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "services/faults.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/demo_login.h"

namespace pelvar::income_testing {

inline constexpr double kStart = 1'800'000'000.0;  // 2027-01-15 16:00 in UTC+8
inline constexpr const char* kDevice = "v8aa0123456789abcdef0123456789ab";

class IncomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual(kStart);
        platform::InstanceRegistry::resetAll();
        platform::Screen::main().reset();
        platform::Calendar::setTimeZone("Asia/Shanghai");
        platform::Sandbox::setDataDirectory(dir.path());
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        std::string error;
        services_ = services::Services::start({}, &error);
        ASSERT_TRUE(services_) << error;
        control().setClock(kStart);
        // The demo data anew, its times relative to that clock.
        ASSERT_TRUE(control().reset());
        auto settings = Settings::parse(services_->settings().dump());
        ASSERT_TRUE(settings.settings) << settings.error;
        Settings::setCurrent(*settings.settings);
        auto& global = GlobalInfo::getInstance();
        global.initialPersistedModels();
        global.deviceInfoModel()->uuid = kDevice;
        global.persistModel(global.deviceInfoModel());
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        platform::AlertView::closeAll();
        if (window) window->setRootViewController(nullptr);
        settle();
        platform::HttpClient::shared().closeIdleConnections();
        if (services_) services_->stop();
        platform::BackgroundQueue::shared().drain();
        platform::Storyboard::unregisterAll();
        platform::InstanceRegistry::resetAll();
        platform::Screen::main().reset();
    }

    services::Control& control() { return services_->control(); }
    static void settle() { platform::RunLoop::main().settle(10); }
    static void advance(double seconds) {
        platform::RunLoop::main().advance(seconds);
        settle();
    }
    static platform::BusyIndicator& hud() { return platform::BusyIndicator::shared(); }

    // Logs the demo account in on the account service and in the global
    // state, as a login from the login screen leaves them.
    void logIn(const std::string& phone = services::demo::kFirstPhone,
               const std::string& password = services::demo::kFirstPassword) {
        ASSERT_TRUE(test_support::logInThroughTheService(phone, password));
    }

    // The income tab's navigation screen from the storyboard, on screen.
    std::shared_ptr<platform::NavigationController> openIncomeTab() {
        auto storyboard = platform::Storyboard::named("Income");
        auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
            storyboard->instantiate("IncomeRootNavigationController"));
        window->setRootViewController(navigation);
        settle();
        return navigation;
    }

    platform::TemporaryDirectory dir;
    std::unique_ptr<services::Services> services_;
    std::shared_ptr<platform::Window> window;
};

}  // namespace pelvar::income_testing
