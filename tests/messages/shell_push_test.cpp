// The device shell's `token` and `push` commands reach push routing of the
// launched application.

#include <gtest/gtest.h>

#include "app/application_device.h"
#include "app/shell_command.h"
#include "core/app_delegate.h"
#include "core/global_info.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/push_service.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "tests/messages/new_message_server.h"

namespace pelvar {
namespace {

class ShellPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(folder.path());
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        server = std::make_unique<NewMessageServer>();
        // An installation that passed the guide, with account 42 logged in.
        auto& global = GlobalInfo::getInstance();
        global.initialPersistedModels();
        global.deviceInfoModel()->isEverStart = true;
        global.userModel()->isLogin = true;
        global.loginInformationModel()->id = "42";
        global.persistModels();
        app = launchApplication();
        platform::RunLoop::main().settle(10);
        device = std::make_unique<shell::ApplicationDevice>(shell::ApplicationDevice::Time::Virtual);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
        server.reset();
        device.reset();
        app.reset();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
    }
    shell::Outcome run(const std::string& line) {
        const auto parsed = shell::parseShellLine(line);
        EXPECT_TRUE(parsed.ok() && parsed.command) << line << ": " << parsed.error;
        return device->perform(*parsed.command);
    }
    std::shared_ptr<platform::ViewController> topOfSelectedTab() const {
        const auto window = platform::Application::shared().keyWindow();
        const auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(window->rootViewController());
        if (!tabs) return nullptr;
        const auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        return stack ? stack->topViewController() : nullptr;
    }

    platform::TemporaryDirectory folder{"pelvar-shell-push"};
    std::unique_ptr<NewMessageServer> server;
    std::shared_ptr<AppDelegate> app;
    std::unique_ptr<shell::ApplicationDevice> device;
};

TEST_F(ShellPushTest, TheTokenCommandStoresTheTokenTextAndNamesTheAccount) {
    const std::string hex = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
    ASSERT_TRUE(run("token " + hex).ok);
    EXPECT_EQ(GlobalInfo::getInstance().deviceInfoModel()->driversToken, hex);
    EXPECT_EQ(platform::PushService::shared().account(), "alias/uid42");
}

TEST_F(ShellPushTest, ATappedPushFetchesAndOpensTheNotificationListASecondLater) {
    server->answer(R"({"code": 200, "data": [{"id": "1", "type": "message", "title": "新通知", "content": "内容"}]})");
    const int before = server->requests();
    ASSERT_TRUE(run(R"(push --tapped {"type": 3, "aps": {"alert": "您有新消息"}})").ok);
    EXPECT_GT(server->requests(), before);
    ASSERT_TRUE(run("wait 1").ok);
    const auto top = topOfSelectedTab();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->storyboardIdentifier(), "MessageNotificationViewController");
    EXPECT_NE(device->screen().find("(red dot)"), std::string::npos) << device->screen();
}

TEST_F(ShellPushTest, APushWhileActiveOnlyFetches) {
    const auto before = topOfSelectedTab();
    const int requests = server->requests();
    ASSERT_TRUE(run(R"(push {"type": "2"})").ok);
    EXPECT_EQ(server->requests(), requests + 1);
    ASSERT_TRUE(run("wait 2").ok);
    EXPECT_EQ(topOfSelectedTab(), before);
}

}  // namespace
}  // namespace pelvar
