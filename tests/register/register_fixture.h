#pragma once
// A screen that asks for a login (or a "me" page stand-in) in a window,
// against the stand-in services; a test sets the code, registration, login
// and reset replies it needs, or lets the services answer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/password_reset/foget_password_view_controller.h"
#include "core/register/register_view_controller.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kit/brief_text.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "tests/support/app_device.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::testing {

inline constexpr const char* kAccountReply =
    R"({"code":200,"err_code":0,"msg":"登录成功","data":{"id":"2001","nickname":"新人","phone":"13911112222",)"
    R"("sex":"0","headimgurl":"","baseinfo":"b-2001","unionid":""}})";
inline constexpr const char* kCodeSentReply = R"({"code":200,"err_code":0,"msg":"发送成功","data":"sent"})";
inline constexpr const char* kRegisteredReply = R"({"code":200,"err_code":0,"msg":"注册成功","data":{"uid":"2001"}})";

// A screen that writes down what the login flow tells it.
class AskingScreen : public platform::ViewController, public LoginDelegete {
public:
    void loginSuccess() override { told.push_back("loginSuccess"); }
    void loginFail() override { told.push_back("loginFail"); }
    void loginCancel() override { told.push_back("loginCancel"); }
    std::vector<std::string> told;
};

class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        asker = std::make_shared<AskingScreen>();
        window = device.show(platform::NavigationController::withRoot(asker));
    }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    static GlobalInfo& global() { return GlobalInfo::getInstance(); }

    // The first screen of the navigation screen `presenter` presents.
    template <class T>
    static std::shared_ptr<T> presentedRoot(const std::shared_ptr<platform::ViewController>& presenter) {
        if (!presenter) return nullptr;
        auto presented = presenter->presentedViewController();
        if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(presented)) {
            return nav->viewControllers().empty() ? nullptr
                                                  : std::dynamic_pointer_cast<T>(nav->viewControllers().front());
        }
        return std::dynamic_pointer_cast<T>(presented);
    }
    std::shared_ptr<LoginViewController> loginScreen() { return presentedRoot<LoginViewController>(asker); }

    // The login screen over the asking screen, then its "注册" link.
    std::shared_ptr<RegisterViewController> openRegistrationFromLogin() {
        LoginManager::shareManager().loginFrom(asker);
        settle();
        auto login = loginScreen();
        if (!login) return nullptr;
        tap("注册");
        return presentedRoot<RegisterViewController>(login);
    }
    // The registration as the "me" page opens it: presented directly, with
    // noLoginView set and the page itself as personalViewController.
    std::shared_ptr<RegisterViewController> openRegistrationFromMePage() {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
            platform::Storyboard::instantiateScene(kRegisterNavigationScene));
        if (!nav || nav->viewControllers().empty()) return nullptr;
        auto registration = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers().front());
        if (!registration) return nullptr;
        registration->setNoLoginView(true);
        registration->setPersonalViewController(asker);
        asker->presentViewController(nav, true);
        settle();
        return registration;
    }

    // A finger on the visible control named `text`.
    void tap(const std::string& text) {
        auto view = platform::findVisible(*window, text);
        ASSERT_TRUE(view) << "nothing named " << text << " on screen";
        ASSERT_TRUE(platform::Finger::tap(*view)) << text;
        settle();
    }
    // Replaces the field's text as a person would.
    static void type(const std::weak_ptr<platform::TextField>& weakField, const std::string& text) {
        auto field = weakField.lock();
        ASSERT_TRUE(field);
        field->setText("");
        if (!text.empty()) {
            ASSERT_TRUE(platform::Finger::type(*field, text));
        }
    }
    static std::vector<std::string> briefTexts() {
        std::vector<std::string> texts;
        for (const auto& entry : platform::BriefText::history()) texts.push_back(entry.text);
        return texts;
    }

    test_support::StandInServices service;
    test_support::AppDevice device{service.settings()};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<AskingScreen> asker;
};

}  // namespace pelvar::testing
