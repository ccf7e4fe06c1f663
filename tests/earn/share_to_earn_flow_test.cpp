// Share-to-earn from a screen: the login gate, the share information, the
// sheet and the tab bar, the confirmed share's call-back and the red packet.

#include <gtest/gtest.h>

#include "share_flow_fixture.h"

namespace pelvar::testing {
namespace {

TEST_F(ShareFlowTest, LoggedOutShareAsksForTheLoginAndSendsNothing) {
    // While logged out, the login screen is presented in a navigation controller over the tabs,
    // and neither a request nor a sheet follows.
    screen->flow->start("12");
    settle();
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->presentedViewController());
    ASSERT_TRUE(nav);
    ASSERT_FALSE(nav->viewControllers().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front()));
    EXPECT_TRUE(service.received(kShareInfoPath).empty());
    EXPECT_FALSE(screen->flow->sheet());
}

TEST_F(ShareFlowTest, SheetOfFivePlatformsHidesTheTabBar) {
    logIn();
    service.reply(kShareInfoPath, kShareInfoReply);
    screen->flow->start("12");
    // Busy indicator shown and touches blocked while the request is under way.
    EXPECT_TRUE(platform::BusyIndicator::shared().takesTouches());
    settle();
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());

    auto sent = service.received(kShareInfoPath);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the logged-in account's uid and the article id passed to `start`.
    EXPECT_EQ(sent[0]["uid"], kDemoUid);
    EXPECT_EQ(sent[0]["id"], "12");

    auto sheet = screen->flow->sheet();
    ASSERT_TRUE(sheet);
    // This share-information reply carries no platform flags, and the sheet offers all five
    // platforms.
    EXPECT_EQ(sheet->platformsParam(),
              (std::vector<std::string>{"微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博"}));
    EXPECT_EQ(sheet->dicParam(), (platform::Dictionary{{"title", "Spring tea"},
                                                       {"content", "Picked at dawn"},
                                                       {"link", "http://content.test/read/12?u=7"},
                                                       {"imgUrl", "http://content.test/img/12.jpg"}}));
    // The sheet is shown from the screen that started the flow.
    EXPECT_EQ(sheet->currentVC(), screen);
    EXPECT_TRUE(tabBarHidden());

    // Cancelling with any button closes the sheet and returns the tab bar.
    sheet->cancelShareBtn(*std::make_shared<platform::Button>());
    settle();
    EXPECT_FALSE(tabBarHidden());
}

TEST_F(ShareFlowTest, ConfirmedShareReportedRewardShowsRedPacket) {
    logIn();
    service.reply(kShareInfoPath, kShareInfoReply);
    service.reply(kShareCallbackPath, R"({"code":"200","msg":"ok","data":{"ret":"0.10"}})");
    screen->flow->start("12");
    settle();
    choose("微信朋友");
    // Choosing a platform closes the sheet, which brings the tab bar back.
    EXPECT_FALSE(tabBarHidden());  // the sheet closed after the choice
    confirmShare();

    auto sent = service.received(kShareCallbackPath);
    ASSERT_EQ(sent.size(), 1u);
    // The reported id is the one from the share-information reply.
    EXPECT_EQ(sent[0]["id"], "12");
    EXPECT_EQ(sent[0]["uid"], kDemoUid);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());

    // The packet appears between 0.7 s and 0.9 s after the call-back. It closes 5.1 s later, 6 s
    // after the confirmation in all.
    EXPECT_FALSE(redPacket());
    advance(0.7);
    EXPECT_FALSE(redPacket());
    advance(0.2);
    auto packet = redPacket();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->amountLabel()->text(), "+ 0.10");
    EXPECT_EQ(packet->parentVC().lock(), screen);
    advance(5.1);
    EXPECT_FALSE(popup().isShowing());
}

TEST_F(ShareFlowTest, AConfirmationIsReportedForTheAccountThatShared) {
    // The sharing app answers after the account that opened the sheet has
    // logged out (and perhaps another logged in): the share is reported for
    // the account that made it, and no red packet shows to anyone else.
    struct Case {
        const char* name;
        bool anotherLogsIn;
        bool sameAccountBack;
    };
    const Case cases[] = {
        {"after a logout", false, false},
        {"after another account logged in", true, false},
        {"after the same account logged in again", false, true},
    };
    // The cases run in one test, so `reportedBefore` counts earlier rounds' reports and each round
    // expects exactly one more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        service.reply(kShareInfoPath, kShareInfoReply);
        service.reply(kShareCallbackPath, R"({"code":"200","msg":"ok","data":{"ret":"0.10"}})");
        const std::size_t reportedBefore = service.received(kShareCallbackPath).size();
        screen->flow->start("12");
        settle();
        choose("微信朋友");
        auto& global = GlobalInfo::getInstance();
        // Logs the account out by hand, as the app's logout leaves it: not logged in and no
        // account details kept.
        global.userModel()->isLogin = false;
        global.loginInformationModel()->clearAccount();
        if (c.anotherLogsIn) {
            ASSERT_TRUE(test_support::logInThroughTheService(services::demo::kSecondPhone,
                                                             services::demo::kSecondPassword));
        }
        if (c.sameAccountBack) logIn();
        confirmShare();

        auto sent = service.received(kShareCallbackPath);
        ASSERT_EQ(sent.size(), reportedBefore + 1);
        // The share is still reported under the demo account's uid, even when the second account
        // is logged in by then.
        EXPECT_EQ(sent.back()["uid"], kDemoUid) << "never another account's";
        advance(1);
        // The packet shows only when the account that shared is logged in again.
        EXPECT_EQ(static_cast<bool>(redPacket()), c.sameAccountBack);
        // Clears the popup and lets all timers run out so the next round starts clean.
        popup().reset();
        advance(6);
    }
}

TEST_F(ShareFlowTest, RepliesWithoutAPositiveRewardShowNoRedPacket) {
    logIn();
    service.reply(kShareInfoPath, kShareInfoReply);
    screen->flow->start("12");
    settle();
    // Eight replies in turn, including one that is not JSON. Each is reported and none shows a
    // packet. The popup and busy indicator are reset between replies.
    for (const char* reply : {R"({"code":"200","data":{"ret":0}})", R"({"code":"200","data":{"ret":-1}})",
                              R"({"code":"200","data":{"ret":"none"}})", R"({"code":"200","data":{}})",
                              R"({"code":"200","data":"0.1"})", R"({"code":"400","msg":"请先登录","data":{"ret":1}})",
                              R"({"code":"201","data":{"ret":1}})", "not json"}) {
        service.reply(kShareCallbackPath, reply);
        screen->flow->shareSuccessMethod();
        settle();
        advance(1);
        EXPECT_FALSE(redPacket()) << reply;
        popup().reset();
        platform::BusyIndicator::shared().reset();
    }
    // One call-back per reply, so eight in all.
    EXPECT_EQ(service.received(kShareCallbackPath).size(), 8u);
}

TEST_F(ShareFlowTest, UnusableShareInformationOpensNoSheet) {
    logIn();
    // No data, text data, code 201 with data, and code 404 each open no sheet and leave the tab
    // bar shown.
    for (const char* reply : {R"({"code":"200","msg":""})", R"({"code":"200","data":"text"})",
                              R"({"code":"201","data":{"title":"t"}})", R"({"code":"404","msg":"文章不存在"})"}) {
        service.reply(kShareInfoPath, reply);
        screen->flow->start("12");
        settle();
        EXPECT_FALSE(screen->flow->sheet()) << reply;
        EXPECT_FALSE(tabBarHidden()) << reply;
    }
    // Before any share information, a confirmation reports nothing.
    screen->flow->shareSuccessMethod();
    settle();
    EXPECT_TRUE(service.received(kShareCallbackPath).empty());
}

TEST_F(ShareFlowTest, WeiboShareIsNeverReported) {
    logIn();
    service.reply(kShareInfoPath, kShareInfoReply);
    screen->flow->start("12");
    settle();
    // Choosing Weibo leaves no post waiting for an answer, and no call-back is ever sent.
    choose("微博");
    advance(1);
    EXPECT_FALSE(platform::SocialShareService::shared().hasPendingPost());
    EXPECT_TRUE(service.received(kShareCallbackPath).empty());
}

TEST_F(ShareFlowTest, TheScreenGoneBeforeTheReplyShowsNothing) {
    logIn();
    service.reply(kShareInfoPath, kShareInfoReply);
    service.reply(kShareCallbackPath, R"({"code":"200","data":{"ret":1}})");
    screen->flow->start("12");
    settle();
    // The local copy keeps the flow alive after the screen drops its own, so the confirmation
    // still reaches it.
    auto flow = screen->flow;
    choose("QQ好友");
    // The tabs, the window's root, the flow's owner and the screen are all released before the
    // sharing app answers.
    tabs.reset();
    window->setRootViewController(std::make_shared<platform::ViewController>());
    screen->flow.reset();
    screen.reset();
    confirmShare();
    advance(1);
    // With the screen gone, no packet is shown.
    EXPECT_FALSE(redPacket());
}

}  // namespace
}  // namespace pelvar::testing
