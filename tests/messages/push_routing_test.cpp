#include <gtest/gtest.h>

#include "core/messages/message_screens.h"
#include "core/push/notification_util.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "tests/messages/message_store_fixture.h"
#include "tests/messages/new_message_server.h"

namespace pelvar {
namespace {

using platform::Dictionary;

class ChatScreen : public platform::ViewController, public ChatTypeScreen {
public:
    void setType(ChatType type) override { chatType = type; }
    ChatType chatType = ChatTypeFeedback;
};

class PushRoutingTest : public MessageStoreFixture {
protected:
    void SetUp() override {
        MessageStoreFixture::SetUp();
        server = std::make_unique<NewMessageServer>();
        window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
        tabs = std::make_shared<platform::TabBarController>();
        std::vector<std::shared_ptr<platform::ViewController>> roots;
        for (int i = 0; i < 4; ++i)
            roots.push_back(platform::NavigationController::withRoot(std::make_shared<platform::ViewController>()));
        tabs->setViewControllers(roots);
        tabs->setSelectedIndex(1);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
        server.reset();
        platform::Storyboard::unregisterAll();
        MessageStoreFixture::TearDown();
    }
    void route(const platform::Value& payload) {
        NotificationUtil::getInstance().handelRemoteNoticication(payload);
        platform::RunLoop::main().settle(10);
    }
    std::shared_ptr<platform::ViewController> top() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
            ->topViewController();
    }
    std::size_t stackSize() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
            ->viewControllers()
            .size();
    }

    std::unique_ptr<NewMessageServer> server;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

TEST_F(PushRoutingTest, ATappedNotificationPushFetchesAndOpensTheListASecondLater) {
    route(Dictionary{{"type", 3}, {"isPush", "YES"}, {"aps", Dictionary{{"alert", "新消息"}}}});
    EXPECT_EQ(server->requests(), 1);
    platform::RunLoop::main().advance(0.9);
    EXPECT_EQ(stackSize(), 1u);
    platform::RunLoop::main().advance(0.1);
    ASSERT_EQ(stackSize(), 2u);
    EXPECT_EQ(top()->storyboardName(), "Personal");
    EXPECT_EQ(top()->storyboardIdentifier(), "MessageNotificationViewController");
}

TEST_F(PushRoutingTest, ATappedServicePushOpensTheCustomerServiceChat) {
    platform::Storyboard::registerScene("Personal", "ChatViewController", [] { return std::make_shared<ChatScreen>(); });
    route(Dictionary{{"type", "2"}, {"isPush", "YES"}});
    EXPECT_EQ(server->requests(), 1);
    platform::RunLoop::main().advance(1.0);
    auto chat = std::dynamic_pointer_cast<ChatScreen>(top());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->chatType, ChatTypeService);
}

TEST_F(PushRoutingTest, WhichPushesFetchAndWhichOpenAScreen) {
    struct Case {
        platform::Value payload;
        int fetches;
        bool opens;
    };
    const Case cases[] = {
        {Dictionary{{"type", 3}}, 1, false},
        {Dictionary{{"type", 2}, {"isPush", "NO"}}, 1, false},
        {Dictionary{{"type", 1}, {"isPush", "YES"}}, 1, false},
        {Dictionary{{"type", 4}, {"isPush", "YES"}}, 0, false},
        {Dictionary{{"type", 0}, {"isPush", "YES"}}, 0, false},
        {Dictionary{{"type", "3abc"}, {"isPush", "YES"}}, 1, true},
        {Dictionary{{"type", platform::List{3}}, {"isPush", "YES"}}, 0, false},
        {Dictionary{{"isPush", "YES"}}, 0, false},
        {platform::Value("type=3"), 0, false},
        {platform::Value(), 0, false},
    };
    int expectedFetches = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.description());
        const std::size_t before = stackSize();
        route(c.payload);
        expectedFetches += c.fetches;
        EXPECT_EQ(server->requests(), expectedFetches);
        platform::RunLoop::main().advance(1.5);
        EXPECT_EQ(stackSize(), before + (c.opens ? 1u : 0u));
    }
}

TEST_F(PushRoutingTest, LoggedOutATappedPushNeitherFetchesNorOpens) {
    logOut();
    route(Dictionary{{"type", 2}, {"isPush", "YES"}});
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PushRoutingTest, LoggingOutWithinTheSecondKeepsTheScreenClosed) {
    route(Dictionary{{"type", 3}, {"isPush", "YES"}});
    logOut();
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PushRoutingTest, TheScreenAlreadyOnTopIsNotPushedAgain) {
    auto screen = std::make_shared<platform::ViewController>();
    NotificationUtil::getInstance().delayPushViewController(screen);
    settle();
    ASSERT_EQ(top(), screen);
    NotificationUtil::getInstance().delayPushViewController(screen);
    settle();
    EXPECT_EQ(stackSize(), 2u);
}

TEST_F(PushRoutingTest, WithoutTheTabBarAsRootNothingIsPushed) {
    window->setRootViewController(std::make_shared<platform::ViewController>());
    route(Dictionary{{"type", 3}, {"isPush", "YES"}});
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(stackSize(), 1u);
}

}  // namespace
}  // namespace pelvar
