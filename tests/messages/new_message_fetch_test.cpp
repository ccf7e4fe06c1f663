/*
 * Tests how UnReadMessageManager fetches new messages from a NewMessageEndpoint whose reply each
 * test sets. Each test checks what lands in the message store, which badge flags go up, which
 * alerts appear, and how often the delegate is told of success or failure. SetUp installs a fresh
 * endpoint and a Waiter as the manager's delegate. fetch starts a load and settles the main run
 * loop, so the reply is handled before the assertions run. TearDown settles again and closes idle
 * HTTP connections before the endpoint is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/messages/unread_message_manager.h"
#include "platform/ui/alert_view.h"
#include "tests/messages/message_store_fixture.h"
#include "tests/messages/new_message_endpoint.h"

namespace pelvar {
namespace {

// Delegate that counts the two callbacks the manager makes, so tests can tell a handled reply from
// a failed fetch.
class Waiter : public UnReadMessageDelegate {
public:
    void getNewMessage() override {
        ++told;
        // Lets a test inspect the store and alerts at the moment the screen is told, not after the
        // fetch has settled.
        if (onTold) onTold();
    }
    void newMessageFetchFailed() override { ++failed; }
    int told = 0;
    int failed = 0;
    std::function<void()> onTold;
};

class NewMessageFetchTest : public MessageStoreFixture {
protected:
    void SetUp() override {
        MessageStoreFixture::SetUp();
        server = std::make_unique<NewMessageEndpoint>();
        waiter = std::make_shared<Waiter>();
        UnReadMessageManager::shareManager().setDelegate(waiter);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
        server.reset();
        MessageStoreFixture::TearDown();
    }
    static void fetch() {
        UnReadMessageManager::getInstance().loadData();
        platform::RunLoop::main().settle(10);
    }

    std::unique_ptr<NewMessageEndpoint> server;
    std::shared_ptr<Waiter> waiter;
};

// The reply mixes kinds: two "message" items (11, 14), one "service" item and one "system" item
// with a link.
TEST_F(NewMessageFetchTest, StoresMessagesInOrderBeforeTellingScreen) {
    server->answer(R"({"code": 200, "status": "1", "msg": "", "data": [
        {"id": "11", "type": "message", "msgtype": "txt", "title": "a", "content": "first"},
        {"id": "12", "type": "service", "content": "客服回复"},
        {"id": "13", "type": "system", "content": "系统通知", "link_url": "http://example.org/13"},
        {"id": "14", "type": "message", "msgtype": "thumb", "title": "b", "content": "second"}]})");
    // The checks run inside getNewMessage, so they prove that storing, badging and the alert all
    // happen before the delegate is called. getMessageModels returns only the two "message" items,
    // in reply order, even though Message_42 holds three rows.
    waiter->onTold = [&] {
        // Everything is on disk and the alert is up by the time the screen hears.
        EXPECT_EQ(rowsSeenOutside("Message_42"), 3);
        EXPECT_EQ(rowsSeenOutside("Chat_42"), 1);
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
        const auto list = store().getMessageModels();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[0]->id, "11");
        EXPECT_EQ((*list)[1]->id, "14");
    };
    fetch();
    EXPECT_EQ(server->requests(), 1);
    // "42" is the id of the account the fixture has logged in, and the fetch sends it as uid.
    EXPECT_EQ(server->lastUid(), "42");
    EXPECT_EQ(waiter->told, 1);
    EXPECT_TRUE(flags().messageBadge);
    EXPECT_TRUE(flags().chatBadge);
}

// With no account logged in, loadData sends no request and the delegate hears nothing.
TEST_F(NewMessageFetchTest, NobodyLoggedInSendsNothingAndTellsNobody) {
    logOut();
    fetch();
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(waiter->told, 0);
}

// A reply with an empty list, and one whose code is the text "200" with no data at all, both count
// as success.
TEST_F(NewMessageFetchTest, AnEmptyReplyStillTellsTheScreen) {
    server->answer(R"({"code": 200, "data": []})");
    fetch();
    EXPECT_EQ(waiter->told, 1);
    server->answer(R"({"code": "200"})");
    fetch();
    EXPECT_EQ(waiter->told, 2);
}

// The same system message (id 5) comes back on the second fetch but raises no second alert and
// adds no second row, while the delegate is still told both times.
TEST_F(NewMessageFetchTest, RepeatedSystemMessageAlertsOnce) {
    server->answer(R"({"code": 200, "data": [{"id": "5", "type": "system", "content": "once"}]})");
    fetch();
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    platform::AlertView::closeAll();
    fetch();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_EQ(waiter->told, 2);
    EXPECT_EQ(rowsSeenOutside("Message_42"), 1);
}

TEST_F(NewMessageFetchTest, FailedRequestStoresNothingAndSaysSo) {
    struct Case {
        const char* body;
        int status;
    };
    // The cases are an error code in the body with HTTP 200 (500 and 404), HTTP 502 with a success
    // body, and a body that is not JSON. Each must store nothing and count as one failure.
    const Case cases[] = {
        {R"({"code": 500, "data": [{"id": "1", "type": "message"}]})", 200},
        {R"({"code": 404, "msg": "无"})", 200},
        {R"({"code": 200, "data": [{"id": "1", "type": "message"}]})", 502},
        {"not json", 200},
    };
    int failures = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server->answer(c.body, c.status);
        fetch();
        EXPECT_EQ(waiter->told, 0);
        // failures is incremented inside the check, so after the n-th case the expected failure
        // count is n.
        EXPECT_EQ(waiter->failed, ++failures);
        EXPECT_FALSE(flags().messageBadge);
    }
    // With the server stopped the request cannot connect, and that is reported through the same
    // failure callback.
    server->stop();
    fetch();
    EXPECT_EQ(waiter->told, 0);
    EXPECT_EQ(waiter->failed, failures + 1);
}

// Elements that are not objects (the number, the text, null, the nested list) are dropped. A null
// content is stored as "", an object id as "", and the numeric title 7 as the text "7".
TEST_F(NewMessageFetchTest, DropsOddElementsStoresMissingFieldsEmpty) {
    server->answer(R"({"code": 200, "data": [1, "two", null, [3], {"type": "service", "content": null},
                       {"type": "feedback", "id": {"x": 1}, "title": 7}]})");
    fetch();
    EXPECT_EQ(waiter->told, 1);
    const auto chat = store().getChatModels();
    ASSERT_TRUE(chat);
    ASSERT_EQ(chat->size(), 1u);
    EXPECT_EQ((*chat)[0]->content, platform::Value(""));
    const auto feedback = store().getFeedbackModels();
    ASSERT_TRUE(feedback);
    ASSERT_EQ(feedback->size(), 1u);
    EXPECT_EQ((*feedback)[0]->id, platform::Value(""));
    EXPECT_EQ((*feedback)[0]->title, platform::Value("7"));
}

// When data is an object instead of a list, nothing is stored and no badge is set, but the fetch
// still counts as success.
TEST_F(NewMessageFetchTest, NonListDataStoresNothingButTellsScreen) {
    server->answer(R"({"code": 200, "data": {"id": "1", "type": "message"}})");
    fetch();
    EXPECT_EQ(waiter->told, 1);
    EXPECT_FALSE(flags().messageBadge);
}

// setDelegate replaces the earlier delegate. The manager does not keep its delegate alive: once
// the last shared_ptr is reset, delegate() is empty.
TEST_F(NewMessageFetchTest, LastScreenSetWinsAndAGoneScreenIsNotTold) {
    auto second = std::make_shared<Waiter>();
    UnReadMessageManager::shareManager().setDelegate(second);
    fetch();
    EXPECT_EQ(waiter->told, 0);
    EXPECT_EQ(second->told, 1);
    second.reset();
    EXPECT_FALSE(UnReadMessageManager::shareManager().delegate());
    fetch();  // nobody to tell: nothing happens
    EXPECT_EQ(waiter->told, 0);
}

// Both loads are started before the run loop settles, so two requests are in flight at once. Both
// replies are stored (two rows for id "1") and each one tells the delegate.
TEST_F(NewMessageFetchTest, TwoFetchesCloseTogetherEachStoreAndTell) {
    server->answer(R"({"code": 200, "data": [{"id": "1", "type": "message"}]})");
    UnReadMessageManager::getInstance().loadData();
    UnReadMessageManager::getInstance().loadData();
    platform::RunLoop::main().settle(10);
    EXPECT_EQ(server->requests(), 2);
    EXPECT_EQ(waiter->told, 2);
    EXPECT_EQ(rowsSeenOutside("Message_42"), 2);
}

}  // namespace
}  // namespace pelvar
