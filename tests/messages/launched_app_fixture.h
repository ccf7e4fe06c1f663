#pragma once
// The whole application launched on an installation that passed the guide,
// with account 42 logged in and a content service answering new messages.

#include <memory>

#include "core/app_delegate.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "tests/messages/message_store_fixture.h"
#include "tests/messages/new_message_server.h"

namespace pelvar {

class LaunchedAppFixture : public MessageStoreFixture {
protected:
    void SetUp() override {
        MessageStoreFixture::SetUp();
        ASSERT_TRUE(platform::Screen::main().setSize({375, 667}));
        server = std::make_unique<NewMessageServer>();
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        GlobalInfo::getInstance().deviceInfoModel()->isEverStart = true;
        GlobalInfo::getInstance().persistModels();
        app = launchApplication();
        platform::RunLoop::main().settle(10);
        window = platform::Application::shared().keyWindow();
        ASSERT_TRUE(window);
        tabs = std::dynamic_pointer_cast<platform::TabBarController>(window->rootViewController());
        ASSERT_TRUE(tabs);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
        server.reset();
        app.reset();
        window.reset();
        tabs.reset();
        MessageStoreFixture::TearDown();
        platform::Storyboard::unregisterAll();
    }

    std::shared_ptr<platform::NavigationController> selectedStack() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }
    std::shared_ptr<platform::ViewController> top() const { return selectedStack()->topViewController(); }
    std::size_t stackSize() const { return selectedStack()->viewControllers().size(); }

    std::unique_ptr<NewMessageServer> server;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar
