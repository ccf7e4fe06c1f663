/*
 * Runs the application's message fetch end to end against StandInServices, with the demo account
 * logged in through the account service instead of a faked session. The tests check that seeded
 * demo messages reach the notification, chat and feedback tables, and that a second fetch brings
 * nothing new. They also check that a system message queued twice under one id alerts once, and
 * that a fully specified thumb message keeps every field. SetUp logs out whatever the fixture had
 * logged in and points settings at the running services. TearDown settles the run loop before
 * stopping the services.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/messages/unread_message_manager.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/net/http_client.h"
#include "platform/records/json_mapping.h"
#include "platform/ui/alert_view.h"
#include "services/message_store.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"
#include "tests/messages/message_store_fixture.h"

namespace pelvar {
namespace {

class Waiter : public UnReadMessageDelegate {
public:
    void getNewMessage() override { ++told; }
    int told = 0;
};

// The application's message fetch against the stand-in services.
class ServicesMessagesTest : public MessageStoreFixture {
protected:
    void SetUp() override {
        MessageStoreFixture::SetUp();
        // Each test starts logged out and logs in through the service with logInDemo, so the
        // session is the services' own.
        logOut();
        ASSERT_TRUE(running.running());
        Settings::setCurrent(running.settings());
        GlobalInfo::getInstance().deviceInfoModel()->uuid = "v8feedfacefeedfacefeedfacefeedf";
        waiter = std::make_shared<Waiter>();
        UnReadMessageManager::shareManager().setDelegate(waiter);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        running.stop();
        MessageStoreFixture::TearDown();
    }

    // Logs the demo account in on this device, as the login screen does.
    static void logInDemo() { ASSERT_TRUE(test_support::logInThroughTheService()); }

    void fetch() {
        UnReadMessageManager::getInstance().loadData();
        platform::RunLoop::main().settle(10);
    }

    test_support::StandInServices running;
    std::shared_ptr<Waiter> waiter;
};

// The demo login yields the first seeded user, and one fetch fills all three tables and both
// badges. Every alert raised carries the same title.
TEST_F(ServicesMessagesTest, DemoMessagesArriveOnceInTheirTables) {
    logInDemo();
    const auto account = GlobalInfo::getInstance().loginInformationModel()->id.textOr();
    EXPECT_EQ(account, std::to_string(services::demo::kFirstUserId));
    fetch();
    EXPECT_EQ(waiter->told, 1);
    const auto notifications = store().getMessageModels();
    const auto chat = store().getChatModels();
    const auto feedback = store().getFeedbackModels();
    ASSERT_TRUE(notifications && chat && feedback);
    EXPECT_FALSE(notifications->empty());
    EXPECT_FALSE(chat->empty());
    EXPECT_FALSE(feedback->empty());
    for (const auto& m : *notifications) EXPECT_EQ(m->messageType, "message");
    EXPECT_TRUE(flags().messageBadge);
    EXPECT_TRUE(flags().chatBadge);
    const auto alerts = platform::AlertView::visibleAlerts().size();
    EXPECT_GE(alerts, 1u);
    for (const auto& alert : platform::AlertView::visibleAlerts()) EXPECT_EQ(alert->title(), "系统消息");

    // Delivered once: the next fetch brings nothing new.
    platform::AlertView::closeAll();
    fetch();
    EXPECT_EQ(waiter->told, 2);
    // After the alerts are closed, a second fetch leaves the notification count unchanged, which
    // shows each message is delivered only once.
    EXPECT_EQ(store().getMessageModels()->size(), notifications->size());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
}

TEST_F(ServicesMessagesTest, SystemMessageQueuedAgainShowsOnce) {
    logInDemo();
    fetch();
    platform::AlertView::closeAll();
    services::MessageSpec repeat;
    repeat.id = "sys-repeat-1";
    repeat.userId = services::demo::kFirstUserId;
    repeat.type = "system";
    repeat.content = "维护通知";
    repeat.linkUrl = "http://example.org/notice";
    // The repeat is queued twice under the same id. The first fetch after queueing alerts and the
    // second does not. The delegate counts three, one per fetch.
    ASSERT_TRUE(running.control().queueMessage(repeat));
    fetch();
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    platform::AlertView::closeAll();
    ASSERT_TRUE(running.control().queueMessage(repeat));
    fetch();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_EQ(waiter->told, 3);
}

TEST_F(ServicesMessagesTest, MessagesOfEveryKindKeepTheirFields) {
    logInDemo();
    fetch();
    const auto before = store().getMessageModels()->size();
    services::MessageSpec thumb;
    thumb.userId = services::demo::kFirstUserId;
    thumb.type = "message";
    thumb.msgtype = "thumb";
    thumb.title = "小图";
    thumb.content = "带小图的通知";
    thumb.linkUrl = "http://example.org/t";
    thumb.imgUrl = "http://example.org/t.png";
    // The empty footer must come back as "" rather than null. The numeric addtime is stored as the
    // text "1700000123", and isMe defaults to 0.
    thumb.footer = "";
    thumb.addtime = 1700000123;
    thumb.ispicture = 1;
    ASSERT_TRUE(running.control().queueMessage(thumb));
    fetch();
    const auto list = store().getMessageModels();
    ASSERT_EQ(list->size(), before + 1);
    const auto& stored = *list->back();
    EXPECT_EQ(stored.msgtype, "thumb");
    EXPECT_EQ(stored.title, "小图");
    EXPECT_EQ(stored.link_url, "http://example.org/t");
    EXPECT_EQ(stored.img_url, "http://example.org/t.png");
    EXPECT_EQ(stored.addtime, "1700000123");
    EXPECT_EQ(stored.footer, "");
    EXPECT_EQ(stored.ispicture, 1);
    EXPECT_EQ(stored.isMe, 0);
}

}  // namespace
}  // namespace pelvar
