// A new-message fetch whose reply lands after its account logged out (and
// perhaps another logged in) shows nothing and changes nothing of the
// account logged in now; the messages, which the services will not send
// again, are kept in the tables of the account that asked.
#include <gtest/gtest.h>

#include "core/global_info.h"
#include "core/messages/message_data_base_manager.h"
#include "core/messages/unread_message_manager.h"
#include "platform/ui/alert_view.h"
#include "services/seed.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"

namespace pelvar {
namespace {

constexpr const char* kNewMessagePath = "/api/msg/newmsg";

// Counts delegate calls: told for each new-message report and stoppedWaiting for each failed
// fetch, so a test can check that a late reply reaches the waiting screen as a failure rather than
// as news.
class Waiter : public UnReadMessageDelegate {
public:
    void getNewMessage() override { ++told; }
    void newMessageFetchFailed() override { ++stoppedWaiting; }
    int told = 0;
    int stoppedWaiting = 0;
};

// Clears the login flag and id in the global models without asking the services, so the account
// that started the fetch is gone while its request is still open.
void logOutLocally() {
    auto& global = GlobalInfo::getInstance();
    global.userModel()->isLogin = false;
    global.loginInformationModel()->id = "";
}

class LateFetchReplyTest : public ::testing::Test {
protected:
    // The services must be running before the device is shown and an account is logged in through
    // them. The delegate is set only after that login.
    void SetUp() override {
        ASSERT_TRUE(stand.running());
        device.show();
        ASSERT_TRUE(test_support::logInThroughTheService());
        waiter = std::make_shared<Waiter>();
        UnReadMessageManager::shareManager().setDelegate(waiter);
    }

    // The first account's fetch, held at the services until `landHeldFetch`.
    void startHeldFetch() {
        stand.hold(kNewMessagePath);
        UnReadMessageManager::shareManager().loadData();
        // Waits until exactly one request, the fetch started just above, sits held at the services
        // before the test goes on to log out.
        ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return stand.control().heldCount() == 1; }, 10));
        stand.control().clearFaults();
    }
    void landHeldFetch() {
        // release() answers how many held requests it let go; exactly one is expected. settle then
        // lets the reply be handled before any check.
        ASSERT_EQ(stand.release(), 1);
        platform::RunLoop::main().settle(10);
    }
    // A list the store refuses to give (nullopt) counts as zero rows, the same as an empty one.
    static std::size_t stored(std::optional<MessageDataBaseManager::MessageList> list) {
        return list ? list->size() : 0;
    }

    test_support::StandInServices stand;
    // Declared after stand, so it is constructed after the services it takes its settings from.
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<Waiter> waiter;
};

TEST_F(LateFetchReplyTest, AfterAnotherLoginItLandsInItsOwnTables) {
    startHeldFetch();
    logOutLocally();
    ASSERT_TRUE(test_support::logInThroughTheService(services::demo::kSecondPhone, services::demo::kSecondPassword));
    landHeldFetch();
    auto& store = MessageDataBaseManager::shareManager();
    // The store now reads the second account's tables, which must hold none of the first account's
    // messages.
    EXPECT_EQ(stored(store.getChatModels()), 0u) << "the first account's chat is not the second's";
    EXPECT_EQ(stored(store.getFeedbackModels()), 0u);
    EXPECT_EQ(stored(store.getMessageModels()), 0u);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty()) << "no system alert of the first account";
    auto flags = GlobalInfo::getInstance().notificationViewModel();
    EXPECT_FALSE(flags->chatBadge);
    EXPECT_FALSE(flags->messageBadge);
    EXPECT_EQ(waiter->told, 0);
    // The late reply is reported to the waiter as one failed fetch and never as new messages.
    EXPECT_EQ(waiter->stoppedWaiting, 1) << "the waiting screen stops waiting";

    // The first account back: what the services delivered is in its tables.
    logOutLocally();
    // Logging the first account back in switches the store to its tables: one chat, one feedback
    // and at least one message, stored without any alert.
    ASSERT_TRUE(test_support::logInThroughTheService());
    EXPECT_EQ(stored(store.getChatModels()), 1u);
    EXPECT_EQ(stored(store.getFeedbackModels()), 1u);
    EXPECT_GE(stored(store.getMessageModels()), 1u);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty()) << "kept, not announced";
}

TEST_F(LateFetchReplyTest, AfterALogoutItIsKeptForItsNextLogin) {
    startHeldFetch();
    logOutLocally();
    // With nobody logged in when the reply lands, no alert or badge may appear, yet the messages
    // must be there at the next login.
    landHeldFetch();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(GlobalInfo::getInstance().notificationViewModel()->chatBadge);
    EXPECT_FALSE(GlobalInfo::getInstance().notificationViewModel()->messageBadge);
    ASSERT_TRUE(test_support::logInThroughTheService());
    EXPECT_EQ(stored(MessageDataBaseManager::shareManager().getChatModels()), 1u);
    EXPECT_GE(stored(MessageDataBaseManager::shareManager().getMessageModels()), 1u);
}

TEST_F(LateFetchReplyTest, TheSameAccountBackInTimeGetsItsMessages) {
    startHeldFetch();
    logOutLocally();
    // The same account is logged in again before the reply lands, so the reply is treated as the
    // current account's: an alert shows and the waiter is told once.
    ASSERT_TRUE(test_support::logInThroughTheService());
    landHeldFetch();
    EXPECT_EQ(stored(MessageDataBaseManager::shareManager().getChatModels()), 1u);
    EXPECT_FALSE(platform::AlertView::visibleAlerts().empty());
    EXPECT_EQ(waiter->told, 1);
}

}  // namespace
}  // namespace pelvar
