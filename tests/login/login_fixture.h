#pragma once
// A screen that asks for a login, in a window, with the account service's
// login and logout answered by a loopback stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/settings.h"
#include "core/tab_shell/screen_hook.h"
#include "fake_account_service.h"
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

namespace pelvar::testing {

// A screen that needs a login and writes down what it is told.
class AskingScreen : public platform::ViewController, public LoginDelegete {
public:
    std::string typeName() const override { return "AskingScreen"; }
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
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        Settings settings;
        settings.accountService = service.address();
        settings.contentService = service.address();
        settings.signatureSalt = "salt-of-test";
        Settings::setCurrent(settings);
        GlobalInfo::getInstance().initialPersistedModels();
        installScreenHook();

        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
        asker = std::make_shared<AskingScreen>();
        window->setRootViewController(platform::NavigationController::withRoot(asker));
        settle();
    }
    void TearDown() override {
        platform::HttpClient::shared().closeIdleConnections();
        service.stop();
        platform::BackgroundQueue::shared().drain();
        platform::ViewController::removeScreenHook();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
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
        auto phoneField = login->thePhoneLabel.lock();
        auto passwordField = login->thePasswordLabel.lock();
        ASSERT_TRUE(phoneField && passwordField);
        phoneField->setText("");
        passwordField->setText("");
        if (!phone.empty()) {
            ASSERT_TRUE(platform::Finger::type(*phoneField, phone));
        }
        if (!password.empty()) {
            ASSERT_TRUE(platform::Finger::type(*passwordField, password));
        }
        auto button = platform::findVisible(*window, "clickLoginButton:");
        ASSERT_TRUE(button);
        ASSERT_TRUE(platform::Finger::tap(*button));
        settle();
    }
    static GlobalInfo& global() { return GlobalInfo::getInstance(); }

    platform::TemporaryDirectory dataDirectory{"pelvar-login"};
    FakeAccountService service;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<AskingScreen> asker;
};

}  // namespace pelvar::testing
