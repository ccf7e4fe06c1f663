/*
 * Launches the whole application on MessageStoreFixture's installation and logged-in account, with
 * the screen at 375 by 667 and a NewMessageEndpoint started before launch. SetUp then finds the
 * tab bar controller at the root of the key window. The helpers below reach the navigation stack
 * of the selected tab and its top controller.
 */
#pragma once
// The whole application launched on the test support's installation, past
// the guide, with account 42 logged in and the stand-in's new-message
// endpoint answering what the test sets.

#include <memory>

#include "core/app_delegate.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "tests/messages/message_store_fixture.h"
#include "tests/messages/new_message_endpoint.h"

namespace pelvar {

class LaunchedAppFixture : public MessageStoreFixture {
protected:
    void SetUp() override {
        MessageStoreFixture::SetUp();
        ASSERT_TRUE(platform::Screen::main().setSize({375, 667}));
        server = std::make_unique<NewMessageEndpoint>();
        // The flag is set and persisted before launch() is called.
        GlobalInfo::getInstance().deviceInfoModel()->isEverStart = true;
        GlobalInfo::getInstance().persistModels();
        app = installation.launch();
        window = platform::Application::shared().keyWindow();
        ASSERT_TRUE(window);
        tabs = std::dynamic_pointer_cast<platform::TabBarController>(window->rootViewController());
        ASSERT_TRUE(tabs);
    }
    // Pending work is settled first, then the endpoint, the application and the held controllers
    // are released in that order.
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        server.reset();
        app.reset();
        window.reset();
        tabs.reset();
    }

    // Returns null when the selected tab is not a navigation controller; top() and stackSize()
    // dereference it unchecked, so they need a navigation stack in the selected tab.
    std::shared_ptr<platform::NavigationController> selectedStack() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }
    std::shared_ptr<platform::ViewController> top() const { return selectedStack()->topViewController(); }
    std::size_t stackSize() const { return selectedStack()->viewControllers().size(); }

    std::unique_ptr<NewMessageEndpoint> server;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar
