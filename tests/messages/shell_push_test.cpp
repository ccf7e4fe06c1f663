// The device shell's `token` and `push` commands reach push routing of the
// launched application.

#include <gtest/gtest.h>

#include "app/application_device.h"
#include "app/shell_command.h"
#include "core/global_info.h"
#include "core/models/notification_view_model.h"
#include "core/scene_names.h"
#include "platform/sdk/push_service.h"
#include "tests/messages/launched_app_fixture.h"

namespace pelvar {
namespace {

// Adds a shell device, made in its Virtual time mode, on top of the launched application, so each
// test drives the app with the same text commands a shell takes.
class ShellPushTest : public LaunchedAppFixture {
protected:
    void SetUp() override {
        LaunchedAppFixture::SetUp();
        device = std::make_unique<shell::ApplicationDevice>(shell::ApplicationDevice::Time::Virtual);
    }
    void TearDown() override {
        // The device is released before the base teardown, the reverse of the order SetUp builds
        // them in.
        device.reset();
        LaunchedAppFixture::TearDown();
    }
    // Parses one shell line and performs it on the device. A line the parser rejects is reported
    // with the line and the parser's error text.
    shell::Outcome run(const std::string& line) {
        const auto parsed = shell::parseShellLine(line);
        EXPECT_TRUE(parsed.ok() && parsed.command) << line << ": " << parsed.error;
        return device->perform(*parsed.command);
    }

    std::unique_ptr<shell::ApplicationDevice> device;
};

TEST_F(ShellPushTest, TokenCommandStoresTheTokenAndNamesTheAccount) {
    const std::string hex = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
    ASSERT_TRUE(run("token " + hex).ok);
    EXPECT_EQ(GlobalInfo::getInstance().deviceInfoModel()->driversToken, hex);
    EXPECT_EQ(platform::PushService::shared().account(), "alias/uid42");
}

TEST_F(ShellPushTest, TappedPushFetchesAndOpensListASecondLater) {
    // The answer is queued before the push, so the fetch the push starts receives this one-item
    // list.
    server->answer(R"({"code": 200, "data": [{"id": "1", "type": "message", "title": "新通知", "content": "内容"}]})");
    const int before = server->requests();
    ASSERT_TRUE(run(R"(push --tapped {"type": 3, "aps": {"alert": "您有新消息"}})").ok);
    EXPECT_GT(server->requests(), before);
    // The fetch starts during the push command, but the list scene is on top only after one second
    // has been waited.
    ASSERT_TRUE(run("wait 1").ok);
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->storyboardIdentifier(), kMessageNotificationScene.identifier);
    // The list shows what the fetch stored, without the tab bar.
    EXPECT_NE(device->screen().find("新通知"), std::string::npos) << device->screen();
    EXPECT_TRUE(GlobalInfo::getInstance().notificationViewModel()->messageBadge);
}

TEST_F(ShellPushTest, APushWhileActiveOnlyFetches) {
    const auto before = top();
    const int requests = server->requests();
    // Without --tapped the push makes exactly one request, and even two seconds later the top
    // screen is unchanged.
    ASSERT_TRUE(run(R"(push {"type": "2"})").ok);
    EXPECT_EQ(server->requests(), requests + 1);
    ASSERT_TRUE(run("wait 2").ok);
    EXPECT_EQ(top(), before);
}

}  // namespace
}  // namespace pelvar
