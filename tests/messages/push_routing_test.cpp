/*
 * Tests how NotificationUtil routes a push received by the app that LaunchedAppFixture has
 * launched. Some payloads start a new-message fetch on the fixture's server, and some push a
 * screen onto the navigation stack after a one-second delay. route hands the payload over and
 * settles the run loop so the fetch completes. Tests then advance the clock to cross the delay and
 * count the screens on the stack.
 */
#include <gtest/gtest.h>

#include "core/messages/message_screens.h"
#include "core/push/notification_util.h"
#include "core/scene_names.h"
#include "tests/messages/launched_app_fixture.h"

namespace pelvar {
namespace {

using platform::Dictionary;

// Registered for the chat scene so the test can read the chat type the router sets on it.
class ChatScreen : public platform::ViewController, public ChatTypeScreen {
public:
    void setType(ChatType type) override { chatType = type; }
    ChatType chatType = ChatTypeFeedback;
};

class PushRoutingTest : public LaunchedAppFixture {
protected:
    void route(const platform::Value& payload) {
        NotificationUtil::getInstance().handelRemoteNoticication(payload);
        platform::RunLoop::main().settle(10);
    }
};

// At 0.9 s only the root screen is on the stack. At 1.0 s the message notification scene has been
// pushed, so the push waits one full second.
TEST_F(PushRoutingTest, TappedPushFetchesThenOpensTheList) {
    const int launched = server->requests();
    route(Dictionary{{"type", 3}, {"isPush", "YES"}, {"aps", Dictionary{{"alert", "新消息"}}}});
    EXPECT_EQ(server->requests(), launched + 1);
    platform::RunLoop::main().advance(0.9);
    EXPECT_EQ(stackSize(), 1u);
    platform::RunLoop::main().advance(0.1);
    ASSERT_EQ(stackSize(), 2u);
    EXPECT_EQ(top()->storyboardName(), kMessageNotificationScene.storyboard);
    EXPECT_EQ(top()->storyboardIdentifier(), kMessageNotificationScene.identifier);
}

// The type given as the text "2" still reads as 2, and the opened chat screen is set to the
// service type.
TEST_F(PushRoutingTest, TappedServicePushOpensCustomerServiceChat) {
    platform::Storyboard::registerScene(kChatScene, [] { return std::make_shared<ChatScreen>(); });
    const int launched = server->requests();
    route(Dictionary{{"type", "2"}, {"isPush", "YES"}});
    EXPECT_EQ(server->requests(), launched + 1);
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
    // Types 1 to 3 each fetch, whether or not the push was tapped. Type 3 opens a screen only when
    // tapped, and "3abc" reads as 3, so it opens too. Types 4 and 0, a list type, a missing type
    // and payloads that are not dictionaries neither fetch nor open.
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
    int expectedFetches = server->requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.description());
        const std::size_t before = stackSize();
        route(c.payload);
        expectedFetches += c.fetches;
        EXPECT_EQ(server->requests(), expectedFetches);
        // 1.5 s is past the one-second delay, so any screen the push schedules is on the stack by
        // now.
        platform::RunLoop::main().advance(1.5);
        EXPECT_EQ(stackSize(), before + (c.opens ? 1u : 0u));
        // The opened notification list starts a fetch of its own.
        platform::RunLoop::main().settle(10);
        expectedFetches += c.opens ? 1 : 0;
        EXPECT_EQ(server->requests(), expectedFetches);
    }
}

// With nobody logged in, even a tapped push neither fetches nor opens a screen.
TEST_F(PushRoutingTest, LoggedOutATappedPushNeitherFetchesNorOpens) {
    logOut();
    const int launched = server->requests();
    route(Dictionary{{"type", 2}, {"isPush", "YES"}});
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(server->requests(), launched);
    EXPECT_EQ(stackSize(), 1u);
}

// The logout happens after routing but before the delay ends. The screen stays closed, so the
// login is checked again when the delay fires.
TEST_F(PushRoutingTest, LogoutWithinTheSecondKeepsTheScreenClosed) {
    route(Dictionary{{"type", 3}, {"isPush", "YES"}});
    logOut();
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(stackSize(), 1u);
}

// Pushing the controller that is already on top is skipped, so the stack stays at the root plus
// this one screen.
TEST_F(PushRoutingTest, TheScreenAlreadyOnTopIsNotPushedAgain) {
    auto screen = std::make_shared<platform::ViewController>();
    NotificationUtil::getInstance().delayPushViewController(screen);
    settle();
    ASSERT_EQ(top(), screen);
    NotificationUtil::getInstance().delayPushViewController(screen);
    settle();
    EXPECT_EQ(stackSize(), 2u);
}

// Without the tab bar controller there is nothing to push onto, and the stack keeps only its root.
TEST_F(PushRoutingTest, BeforeTheTabBarExistsNothingIsPushed) {
    app->mainTabbarController.reset();
    route(Dictionary{{"type", 3}, {"isPush", "YES"}});
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(stackSize(), 1u);
}

}  // namespace
}  // namespace pelvar
