/*
 * Builds, before each test, a small application on a fresh key window: a tab bar with two
 * navigation stacks, the first rooted at FormScreen and the second at a plain titled controller.
 * FormScreen's viewDidLoad lays out its controls and wires both buttons and the bar item to append
 * a word to its events vector, so a test can check which control fired and in what order.
 * GateDelegate lets a test refuse every tab change by setting refuse. SetUp clears the virtual run
 * loop and the instance registry first, then settles the main run loop once the window is shown,
 * so queued work has run before the test body starts; TearDown clears the registry again.
 */
#pragma once
// A small application for testing the shell's screen reading and fingers:
// a form screen (title, label, two fields, a button, a picture) in a
// navigation stack, inside a tab bar of two tabs, on a fresh key window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pelvar::shell::testing {

// Records what its controls did.
class FormScreen : public platform::ViewController {
public:
    // Appended in firing order: "login", "second" or "register".
    std::vector<std::string> events;
    std::shared_ptr<platform::TextField> phone;
    std::shared_ptr<platform::TextField> password;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("登录");
        auto heading = std::make_shared<platform::Label>(platform::Rect{20, 80, 280, 20});
        heading->setText("手机号登录");
        view()->addSubview(heading);

        // The fields are kept as members so tests can reach them directly rather than through the
        // view tree.
        phone = std::make_shared<platform::TextField>(platform::Rect{20, 110, 280, 30});
        phone->setName("thePhoneLabel");
        phone->setPlaceholder("请输入手机号");
        view()->addSubview(phone);
        password = std::make_shared<platform::TextField>(platform::Rect{20, 150, 280, 30});
        password->setName("thePasswordLabel");
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        view()->addSubview(password);

        // Both buttons carry the same title, so a lookup by title alone meets two; the first
        // reaches clickLoginButton through a target and a selector name, the second through a
        // closure.
        auto login = platform::Button::make(platform::ButtonType::Custom, {20, 200, 280, 40});
        login->setTitle("登录");
        // shared_from_this needs the controller to be owned by a shared_ptr already, as
        // DeviceTest::SetUp does with make_shared.
        login->addTarget(std::static_pointer_cast<FormScreen>(shared_from_this()), &FormScreen::clickLoginButton,
                         "clickLoginButton:");
        view()->addSubview(login);
        auto again = platform::Button::make(platform::ButtonType::Custom, {20, 250, 280, 40});
        again->setTitle("登录");
        again->addAction(platform::ControlEvent::TouchUpInside, "clickSecondLogin:",
                         [this](platform::Control&) { events.push_back("second"); });
        view()->addSubview(again);

        auto logo = std::make_shared<platform::ImageView>(platform::Image::named("login_logo"));
        logo->setFrame({130, 300, 60, 60});
        view()->addSubview(logo);

        // A label set hidden, giving tests a text that is in the view tree but not shown.
        auto hidden = std::make_shared<platform::Label>(platform::Rect{20, 370, 280, 20});
        hidden->setText("看不见的字");
        hidden->setHidden(true);
        view()->addSubview(hidden);

        auto item = platform::BarButtonItem::withTitle("注册");
        item->setAction("clickRegister:", [this](platform::BarButtonItem&) { events.push_back("register"); });
        navigationItem().setRightBarButtonItem(item);
    }
    void clickLoginButton(platform::Button&) { events.push_back("login"); }
};

// Refuses the second tab, as a login gate would.
class GateDelegate : public platform::TabBarControllerDelegate {
public:
    // False by default, so every tab selection is allowed until a test sets it.
    bool refuse = false;
    bool shouldSelectViewController(platform::TabBarController&, platform::ViewController&) override {
        return !refuse;
    }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come before anything is built, so no run-loop work or registered instance
        // from an earlier test reaches this one.
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        form = std::make_shared<FormScreen>();
        formStack = platform::NavigationController::withRoot(form);
        formStack->setTitle("登录");
        auto other = std::make_shared<platform::ViewController>();
        other->setTitle("收入");
        otherStack = platform::NavigationController::withRoot(other);
        otherStack->setTitle("收入");
        tabs = std::make_shared<platform::TabBarController>();
        // formStack becomes tab 0 and otherStack tab 1; the gate is installed before the window is
        // shown.
        tabs->setViewControllers({formStack, otherStack});
        gate = std::make_shared<GateDelegate>();
        tabs->setDelegate(gate);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        platform::RunLoop::main().settle();
    }
    // Clears the registry after the test as well, so instances made during it are not left behind.
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<FormScreen> form;
    std::shared_ptr<platform::NavigationController> formStack;
    std::shared_ptr<platform::NavigationController> otherStack;
    std::shared_ptr<platform::TabBarController> tabs;
    std::shared_ptr<GateDelegate> gate;
};

}  // namespace pelvar::shell::testing
