// The "me" page logged out and logged in: its rows, the account in the top
// row, the red dots of the unread flags and where each row leads.
#include <limits>

#include "core/messages/message_screens.h"
#include "core/messages/unread_flags.h"
#include "core/register/register_view_controller.h"
#include "core/scene_names.h"
#include "core/ui/greys.h"
#include "core/ui/tab_bar_red_badge.h"
#include "core/web/common_web_view_controller_template.h"
#include "me_fixture.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/tab_bar.h"

namespace pelvar::me_testing {
namespace {

// Logged out, the table has four sections with 1, 3, 3 and 1 rows.
TEST_F(MeTabTest, LoggedOutRowsInviteToLogInAndToRegister) {
    EXPECT_EQ(table().numberOfSections(), 4);
    const long rows[] = {1, 3, 3, 1};
    for (long s = 0; s < 4; ++s) EXPECT_EQ(table().numberOfRows(s), rows[s]) << s;
    EXPECT_EQ(table().rectForRow({0, 0}).height(), 78);
    EXPECT_EQ(table().rectForRow({1, 0}).height(), 45);
    // Section 0's header is the smallest positive double, so it takes no visible space.
    EXPECT_EQ(table().rectForHeader(0).height(), std::numeric_limits<double>::min());
    EXPECT_EQ(table().rectForHeader(2).height(), 16);

    auto top = topCell();
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->theNOLoginLabel.lock()->isHidden());
    EXPECT_TRUE(top->theNameLabel.lock()->isHidden());
    EXPECT_TRUE(top->theNumberLabel.lock()->isHidden());
    // Logged out, the top row shows the no-login label and face image and hides the name and the
    // number.
    EXPECT_EQ(top->theImageView.lock()->image()->name(), kNoLoginFaceImage);
    EXPECT_EQ(rowText(3, 0), kRegisterRowText);
    // Logged out, the bottom row holds the centred register text.
    EXPECT_EQ(cell(3, 0)->textLabel().textAlignment(), platform::TextAlignment::Center);

    // Sections 1 and 2 share the same three-row layout, so both arrays are indexed by section
    // minus one.
    const char* texts[2][3] = {{"消息通知", "意见反馈", "赚钱攻略"}, {"联系客服", "清除缓存", "关于我们"}};
    const char* images[2][3] = {{"notification_Icon", "feedback_icon", "getmoney_icon"},
                                {"helpchat_coin", "clearmemery_icon", "aboutus_icon"}};
    for (long s = 1; s <= 2; ++s) {
        for (long r = 0; r < 3; ++r) {
            EXPECT_EQ(rowText(s, r), texts[s - 1][r]);
            EXPECT_EQ(cell(s, r)->imageView().image()->name(), images[s - 1][r]);
            EXPECT_EQ(cell(s, r)->textLabel().font().size, 16);
            EXPECT_EQ(cell(s, r)->textLabel().textColor(), kDarkGrey);
            // No unread flag is set while logged out, so no row has a dot.
            EXPECT_EQ(dotsIn(s, r), 0);
        }
    }
}

TEST_F(MeTabTest, TopRowLoginShowsAccountAndDemoMessageDots) {
    // Logging in loads the demo account's data. Its unread flags put dots on the notifications row
    // (1,0) and the service row (2,0) only.
    logInFromTopCell();
    auto top = topCell();
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->theNOLoginLabel.lock()->isHidden());
    EXPECT_FALSE(top->theNameLabel.lock()->isHidden());
    EXPECT_EQ(top->theNameLabel.lock()->text(), "小明");
    EXPECT_EQ(top->theNumberLabel.lock()->text(), services::demo::kFirstPhone);
    EXPECT_EQ(rowText(3, 0), kLogoutRowText);
    // The demo account has notifications and a customer-service message.
    EXPECT_TRUE(flags().messageBadge);
    EXPECT_TRUE(flags().chatBadge);
    EXPECT_EQ(dotsIn(1, 0), 1);
    EXPECT_EQ(dotsIn(2, 0), 1);
    for (auto [s, r] : {std::pair{1L, 1L}, {1L, 2L}, {2L, 1L}, {2L, 2L}}) EXPECT_EQ(dotsIn(s, r), 0);
    auto dot = cell(1, 0)->contentView().viewWithTag(kPersonalRedBadgeTag);
    ASSERT_TRUE(dot);
    // The dot is a 10 by 10 square at x 120, y 17 in the content view, with corners rounded by
    // half its width, which makes a circle.
    EXPECT_EQ(dot->frame(), platform::Rect(120, 17, 10, 10));
    EXPECT_EQ(dot->layer().cornerRadius(), 5);

    // The tab's own dot goes whenever the page comes on screen; the row dots stay.
    ASSERT_TRUE(tabs()->tapTab(0));
    // The tab's dot is set while another tab shows, then checked again after returning to tab 3.
    showBadgeOnItemIndex(tabs()->tabBar(), 3);
    EXPECT_TRUE(tabs()->tabBar().isDotShown(3));
    ASSERT_TRUE(tabs()->tapTab(3));
    settle();
    EXPECT_FALSE(tabs()->tabBar().isDotShown(3));
    EXPECT_EQ(dotsIn(1, 0), 1);
}

TEST_F(MeTabTest, TheDotsFollowTheFlagsAndAReloadNeverDoublesThem) {
    struct Case {
        bool message, chat;
    };
    // Each case sets both flags, posts the reload notification and also reloads the table
    // directly. Finding exactly one dot or none afterwards shows that a second reload replaces a
    // dot rather than adding one.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        flags().setMessageBadge(c.message);
        flags().setChatBadge(c.chat);
        platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
        page()->reLoadTableView();
        EXPECT_EQ(dotsIn(1, 0), c.message ? 1 : 0);
        EXPECT_EQ(dotsIn(2, 0), c.chat ? 1 : 0);
    }
}

TEST_F(MeTabTest, NotificationsRowLoggedOutAsksLogin) {
    // The flag is set and the table reloaded so the row starts with a dot.
    flags().setMessageBadge(true);
    page()->reLoadTableView();
    ASSERT_EQ(dotsIn(1, 0), 1);
    tapRow(1, 0);
    // The tap clears the flag and its dot even while logged out, when only the login is presented.
    EXPECT_FALSE(flags().messageBadge);
    EXPECT_EQ(dotsIn(1, 0), 0);
    ASSERT_TRUE(presentedLogin());
    // The row is not left selected after the tap.
    EXPECT_FALSE(table().indexPathForSelectedRow());

    logInOnPresentedLogin();
    // Reloaded by the login, not taken to the list.
    EXPECT_EQ(meNavigation()->viewControllers().size(), 1u);
    EXPECT_EQ(rowText(3, 0), kLogoutRowText);
}

TEST_F(MeTabTest, NotificationsRowLoggedInOpensTheList) {
    logInFromTopCell();
    tapRow(1, 0);
    // pass() lets the push of the list finish before the top of the stack is read.
    pass();
    EXPECT_FALSE(flags().messageBadge);
    auto list = topOfMe();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->storyboardIdentifier(), kMessageNotificationScene.identifier);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

TEST_F(MeTabTest, FeedbackNeedsNoLoginButServiceChatDoes) {
    // The feedback row, row 1 of section 1, opens the chat without a login and sets the page's
    // chat type to feedback.
    tapRow(1, 1);
    pass();
    EXPECT_EQ(page()->chatType, ChatTypeFeedback);
    ASSERT_EQ(meNavigation()->viewControllers().size(), 2u);
    EXPECT_EQ(topOfMe()->storyboardIdentifier(), kChatScene.identifier);
    // Pops without animation, so the next tap starts from the page.
    meNavigation()->popViewController(false);
    settle();

    flags().setChatBadge(true);
    // Even while logged out, the service row clears its flag and sets the chat type; only the
    // login is presented and nothing is pushed.
    tapRow(2, 0);
    EXPECT_FALSE(flags().chatBadge);
    EXPECT_EQ(page()->chatType, ChatTypeService);
    EXPECT_TRUE(presentedLogin());
    EXPECT_EQ(meNavigation()->viewControllers().size(), 1u);
}

TEST_F(MeTabTest, ServiceRowLoggedInOpensTheServiceChat) {
    logInFromTopCell();
    tapRow(2, 0);
    pass();
    EXPECT_FALSE(flags().chatBadge);
    EXPECT_EQ(page()->chatType, ChatTypeService);
    EXPECT_EQ(topOfMe()->storyboardIdentifier(), kChatScene.identifier);
}

TEST_F(MeTabTest, TheMoneyGuideOpensInTheWebPageTemplate) {
    // The money guide row opens without a login.
    tapRow(1, 2);
    pass();
    auto guide = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(topOfMe());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->title(), "赚钱攻略");
    EXPECT_EQ(guide->url, Settings::current().contentAddress("/statement/make_money"));
    EXPECT_TRUE(guide->hidesBottomBarWhenPushed());
}

TEST_F(MeTabTest, BottomRowLogoutAsksFirstAndLeavesLoggedOut) {
    logInFromTopCell();
    // Clearing the recorded requests makes the logout request checked at the end the only one
    // counted.
    stand.control().clearRequests();
    tapRow(3, 0);
    auto alert = platform::AlertView::frontmost();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Pelvar");
    EXPECT_EQ(alert->message(), "确定退出当前账号吗？");
    EXPECT_EQ(alert->tag(), kLogoutAlertTag);
    // Cancelling leaves the account logged in and the bottom row unchanged.
    ASSERT_TRUE(alert->tapButton("取消"));
    settle();
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    EXPECT_EQ(rowText(3, 0), kLogoutRowText);

    tapRow(3, 0);
    ASSERT_TRUE(platform::AlertView::frontmost());
    // Confirming logs out. The top row returns to its logged-out look, both flags and their dots
    // are cleared, and a request is made to the logout path.
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("确定"));
    settle();
    EXPECT_FALSE(LoginManager::shareManager().isLogin());
    EXPECT_EQ(rowText(3, 0), kRegisterRowText);
    auto top = topCell();
    EXPECT_EQ(top->theImageView.lock()->image()->name(), kNoLoginFaceImage);
    EXPECT_FALSE(top->theNOLoginLabel.lock()->isHidden());
    EXPECT_TRUE(top->theNameLabel.lock()->isHidden());
    // The flags go with the account, and their dots with them.
    EXPECT_FALSE(flags().messageBadge);
    EXPECT_FALSE(flags().chatBadge);
    EXPECT_EQ(dotsIn(1, 0), 0);
    EXPECT_EQ(dotsIn(2, 0), 0);
    EXPECT_TRUE(stand.control().waitForRequests("/api/user/logout", 1));
}

TEST_F(MeTabTest, LoggedOutBottomRowPresentsRegistration) {
    // Logged out, the bottom row shows no alert. Instead it presents a navigation controller over
    // the tabs with the registration screen at its root.
    tapRow(3, 0);
    EXPECT_FALSE(platform::AlertView::frontmost());
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
    ASSERT_TRUE(nav);
    auto registration = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers().front());
    ASSERT_TRUE(registration);
    EXPECT_TRUE(registration->noLoginView());
    // The registration screen is told no one is logged in and is given the page.
    EXPECT_EQ(registration->personalViewController(), page());
}

TEST_F(MeTabTest, AnEmptyNicknameShowsItIsNotSet) {
    logInFromTopCell();
    // Empties the nickname of the logged-in account. The reload notification alone then refreshes
    // the top cell to show the not-set text.
    GlobalInfo::getInstance().loginInformationModel()->nickname = "";
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
    EXPECT_EQ(topCell()->theNameLabel.lock()->text(), kNoNicknameText);
}

TEST_F(MeTabTest, TheSignInButtonLoggedOutAsksForALoginInstead) {
    auto sign = topCell()->theSignButton.lock();
    ASSERT_TRUE(sign);
    // The sign-in segue is refused while logged out and a login is presented instead. Other
    // segues, such as the one to the about page, go ahead without a login.
    EXPECT_FALSE(page()->shouldPerformSegue(kGotoSignSegue, {}));
    EXPECT_TRUE(presentedLogin());
    // Dismisses the login, so the second check starts with nothing presented.
    tabs()->dismissViewController(false);
    settle();
    EXPECT_TRUE(page()->shouldPerformSegue(kGotoAboutUsSegue, {}));
    EXPECT_FALSE(presentedLogin());
}

TEST_F(MeTabTest, PageObservesReloadOnlyWhileItExists) {
    // The weak pointer watches the page without keeping it alive.
    std::weak_ptr<PersonalViewController> weak = page();
    // Dropping the tabs' controllers and the window's root releases the page's owners, so the weak
    // pointer must expire.
    tabs()->setViewControllers({});
    window().setRootViewController(nullptr);
    settle();
    EXPECT_TRUE(weak.expired());
    // Nothing left to call.
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
}

}  // namespace
}  // namespace pelvar::me_testing
