#pragma once
// A screen that asks for a login, in a window, against the stand-in
// services; a test sets the login and logout replies it needs.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/settings.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::testing {

// A screen that needs a login and writes down what it is told.
class AskingScreen : public platform::ViewController, public LoginDelegete {
public:
    void loginSuccess() override { record("loginSuccess"); }
    void loginFail() override { record("loginFail"); }
    void loginCancel() override { record("loginCancel"); }
    void leaveAccountSuccess() override { record("leaveAccountSuccess"); }

    std::vector<std::string> told;
    // Whether the login screen was still presented when the first call came.
    std::optional<bool> loginShownWhenTold;

private:
    void record(const char* what) {
        told.push_back(what);
        if (!loginShownWhenTold) loginShownWhenTold = presentedViewController() != nullptr;
    }
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        asker = std::make_shared<AskingScreen>();
        window = device.show(platform::NavigationController::withRoot(asker));
    }
    static void settle() { platform::RunLoop::main().settle(); }

    // The login screen presented over the asking screen, if any.
    std::shared_ptr<LoginViewController> loginScreen() {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(asker->presentedViewController());
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    }
    std::shared_ptr<LoginViewController> openLogin() {
        LoginManager::shareManager().loginFrom(asker);
        settle();
        return loginScreen();
    }
    // Types into both fields (replacing what they hold) and taps the login button.
    void typeAndLogin(const std::string& phone, const std::string& password) {
        auto login = loginScreen();
        ASSERT_TRUE(login);
        ASSERT_TRUE(test_support::logIn(*window, *login, phone, password));
    }
    static GlobalInfo& global() { return GlobalInfo::getInstance(); }

    test_support::StandInServices service;
    test_support::AppDevice device{service.settings()};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<AskingScreen> asker;
};

}  // namespace pelvar::testing
