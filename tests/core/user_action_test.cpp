// One request per user's action: the list of actions, their tickets per
// account, and the API client's part: a request to an action's path goes out
// only with a ticket of an action sending there, and the action stays under
// way until the reply has been handled, whatever its outcome.
#include "core/user_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/global_info.h"
#include "core/models/common_model.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "services/seed.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/log_capture.h"
#include "tests/support/loop_waits.h"
#include "tests/support/stand_in_services.h"

namespace pelvar {
namespace {

using test_support::LogCapture;

TEST(UserActionList, NamesAndPathsAreDeclaredOnce) {
    std::set<std::string> names;
    for (UserAction action : allUserActions()) {
        EXPECT_TRUE(names.insert(userActionName(action)).second) << userActionName(action);
        for (const char* path : userActionPaths(action)) {
            EXPECT_TRUE(std::string(path).starts_with("/api/")) << path;
            const auto senders = userActionsSendingTo(path);
            EXPECT_NE(std::find(senders.begin(), senders.end(), action), senders.end()) << path;
        }
    }
    EXPECT_EQ(names.size(), allUserActions().size());
    EXPECT_EQ(userActionsSendingTo("/api/user/get_code"),
              (std::vector<UserAction>{UserAction::registrationCode, UserAction::resetCode, UserAction::phoneCode}));
    // A registration logs the new account in as part of its action.
    EXPECT_EQ(userActionsSendingTo("/api/user/login"),
              (std::vector<UserAction>{UserAction::login, UserAction::registration}));
    EXPECT_TRUE(userActionsSendingTo("/api/article").empty());
    EXPECT_TRUE(userActionPaths(UserAction::invitationShare).empty());
}

class UserActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.show();
        ASSERT_TRUE(test_support::logInThroughTheService());
    }

    // The account `id` logged in, as far as whose a reply is goes (while a
    // request is held, a login through the services would wait for it).
    static void logInAs(std::int64_t id) {
        auto& global = GlobalInfo::getInstance();
        auto account = std::make_shared<LoginInformationModel>(*global.loginInformationModel());
        account->id = platform::Value(std::to_string(id));
        global.setLoginInformationModel(account);
    }
    // A wake message sent with `rules`; `outcomes` counts the callbacks that ran.
    void sendWake(ReplyRules rules) {
        RequestParameters parameters{{"uid", std::to_string(services::demo::kFirstUserId)}, {"msg", "醒醒"}};
        NetworkUtil::httpRequest<CommonModel>(
            "POST", Settings::current().contentAddress(kWake), &parameters, false, false, false,
            [this](std::shared_ptr<CommonModel>) { ++outcomes; }, [this](const NetworkFailure&) { ++outcomes; },
            std::move(rules));
    }

    static constexpr const char* kWake = "/api/msg/wake";
    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    int outcomes = 0;
};

TEST_F(UserActionTest, OneTicketPerActionAndAccount) {
    auto withdrawal = UserActions::begin(UserAction::withdrawal);
    ASSERT_TRUE(withdrawal);
    EXPECT_EQ(withdrawal->account(), std::to_string(services::demo::kFirstUserId));
    EXPECT_TRUE(UserActions::isUnderWay(UserAction::withdrawal));
    EXPECT_FALSE(UserActions::begin(UserAction::withdrawal));
    // Another action, or the same one about another subject, is free.
    EXPECT_TRUE(UserActions::begin(UserAction::signIn));
    auto first = UserActions::begin(UserAction::shareCallback, "article 1");
    EXPECT_TRUE(first);
    EXPECT_FALSE(UserActions::begin(UserAction::shareCallback, "article 1"));
    EXPECT_TRUE(UserActions::begin(UserAction::shareCallback, "article 2"));

    // Another account has actions of its own.
    ASSERT_TRUE(test_support::logInThroughTheService(services::demo::kSecondPhone, services::demo::kSecondPassword));
    EXPECT_FALSE(UserActions::isUnderWay(UserAction::withdrawal));
    EXPECT_TRUE(UserActions::begin(UserAction::withdrawal));

    ASSERT_TRUE(test_support::logInThroughTheService());
    int ended = 0;
    UserActions::whenEnded(UserAction::withdrawal, [&ended] { ++ended; });
    withdrawal.reset();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(UserActions::begin(UserAction::withdrawal));
}

TEST_F(UserActionTest, RequestWithoutItsActionsTicketIsNotSent) {
    LogCapture log(platform::log::Level::error);
    sendWake({});
    // A ticket of an action that sends elsewhere does not do either.
    sendWake(ReplyRules::forAction(UserActions::begin(UserAction::signIn)));
    test_support::AppDevice::settle();
    EXPECT_EQ(stand.count(kWake), 0u);
    EXPECT_EQ(outcomes, 0);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].message.find("/api/msg/wake not sent"), std::string::npos) << log.lines()[0].message;
    EXPECT_NE(log.lines()[0].message.find("wakeFriends"), std::string::npos) << log.lines()[0].message;
    EXPECT_FALSE(UserActions::isUnderWay(UserAction::signIn));

    sendWake(ReplyRules::forAction(UserActions::begin(UserAction::wakeFriends)));
    test_support::AppDevice::settle();
    EXPECT_EQ(stand.count(kWake), 1u);
    EXPECT_EQ(outcomes, 1);
}

TEST_F(UserActionTest, ActionIsUnderWayUntilItsReplyIsHandled) {
    struct Case {
        const char* name;
        services::Fault fault;
        int outcomes;
    };
    const Case cases[] = {
        {"answered", services::Fault::hold(1), 1},
        {"refused", services::Fault::replyCode(503, "维护中", 1), 1},
        {"not JSON", services::Fault::nonJson("<html/>", 1), 1},
        {"connection dropped", services::Fault::drop(1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes = 0;
        stand.control().setFault(kWake, c.fault);
        sendWake(ReplyRules::forAction(UserActions::begin(UserAction::wakeFriends)));
        EXPECT_TRUE(UserActions::isUnderWay(UserAction::wakeFriends));
        test_support::runUntilHeld(stand.control(), kWake);
        stand.release();
        test_support::AppDevice::settle();
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_FALSE(UserActions::isUnderWay(UserAction::wakeFriends));
        stand.control().clearFaults();
    }
}

TEST_F(UserActionTest, ReplyDroppedForAnotherAccountEndsTheAction) {
    stand.hold(kWake);
    sendWake(ReplyRules::forAction(UserActions::begin(UserAction::wakeFriends)));
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), kWake));
    logInAs(services::demo::kSecondUserId);
    EXPECT_FALSE(UserActions::isUnderWay(UserAction::wakeFriends));
    logInAs(services::demo::kFirstUserId);
    EXPECT_TRUE(UserActions::isUnderWay(UserAction::wakeFriends));
    logInAs(services::demo::kSecondUserId);
    stand.release();
    test_support::AppDevice::settle();
    EXPECT_EQ(outcomes, 0);
    logInAs(services::demo::kFirstUserId);
    EXPECT_FALSE(UserActions::isUnderWay(UserAction::wakeFriends));
}

}  // namespace
}  // namespace pelvar
