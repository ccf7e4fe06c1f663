/*
 * Tests how system notifications added to the launched application's store become alerts, and how
 * notifications light the Me tab's red dot. A system message raises an alert titled "系统消息" on a
 * later loop turn, tagged with the numeric value of its id. It offers "查看" only for an http link,
 * and that link is kept in the store's tag dictionary under the id string. Tapping "查看" pushes a
 * web page that hides the bottom bar onto the selected tab's stack, or hands the screen to an
 * installed pusher, but only while logged in.
 */
#include <gtest/gtest.h>

#include "core/messages/message_screens.h"
#include "core/messages/unread_flags.h"
#include "core/web/common_web_view_controller_template.h"
#include "platform/ui/alert_view.h"
#include "tests/messages/launched_app_fixture.h"

namespace pelvar {
namespace {

// The store inside the launched application, its tab bar the window's root.
class SystemAlertTest : public LaunchedAppFixture {
protected:
    // Counts rather than finds, so a duplicate dot on item 3 would show up. The tag 3 + 888 is
    // item 3's dot tag, the same 891 the dot test below looks for.
    std::size_t meTabDots() const {
        std::size_t count = 0;
        for (const auto& v : tabs->tabBar().subviews()) count += v->tag() == 3 + 888;
        return count;
    }
    // The alert's message text is this content, so "31" gives "text of 31".
    static NotificationModel system(const std::string& id, const std::string& link) {
        auto m = message(id, "system");
        m.content = "text of " + id;
        m.link_url = link;
        return m;
    }

};

TEST_F(SystemAlertTest, ASystemMessageWithALinkOffersToOpenIt) {
    ASSERT_TRUE(store().addNotificationModel(system("31", server->url("/news/31"))));
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());  // shown on a later turn
    settle();
    auto alert = platform::AlertView::frontmost();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "系统消息");
    EXPECT_EQ(alert->message(), "text of 31");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"查看", "确定"}));
    // The id string "31" becomes the integer tag 31.
    EXPECT_EQ(alert->tag(), 31);
    EXPECT_EQ(store().tagDictionary().at("31"), server->url("/news/31"));

    // After the tap the page is not pushed at once; one second of loop time lets the push happen
    // before the stack is read.
    ASSERT_TRUE(alert->tapButton("查看"));
    platform::RunLoop::main().advance(1);
    auto stack = selectedStack();
    // Two controllers: the tab's root and the web page on top of it.
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, server->url("/news/31"));
    EXPECT_TRUE(stack->topViewController()->hidesBottomBarWhenPushed());
}

TEST_F(SystemAlertTest, EachAlertOpensItsOwnLinkWhateverItsIdSpells) {
    // "007" and "7" make the same tag; "abc" and "xyz" both make 0.
    for (const auto* id : {"007", "abc", "xyz", "7"}) {
        // Each id gets a link of its own path, so the page opened tells which alert was tapped.
        ASSERT_TRUE(store().addNotificationModel(system(id, server->url(std::string("/") + id))));
    }
    settle();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alerts[0]->tag(), 7);
    EXPECT_EQ(alerts[1]->tag(), 0);
    const std::vector<std::string> expected = {server->url("/007"), server->url("/abc"), server->url("/xyz"),
                                               server->url("/7")};
    // Alerts are tapped in the order they were added. "007" and "7" share tag 7, yet each opens
    // its own path, so the link is not chosen by tag alone.
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        ASSERT_TRUE(alerts[i]->tapButton("查看"));
        platform::RunLoop::main().advance(1);
        auto page = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url, expected[i]);
    }
}

TEST_F(SystemAlertTest, WithoutAnHttpLinkOnlyClosing) {
    for (const auto* link : {"", "ftp://example.org", "HTTP://example.org"}) {
        ASSERT_TRUE(store().addNotificationModel(system(std::string("id") + link, link)));
    }
    settle();
    const auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 3u);
    for (const auto& alert : alerts) EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定"}));
    // With no "查看" button no link is recorded, so the dictionary stays empty.
    EXPECT_TRUE(store().tagDictionary().empty());
    ASSERT_TRUE(alerts[0]->tapButton("确定"));
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(SystemAlertTest, ARepeatedSystemMessageShowsNoSecondAlert) {
    ASSERT_TRUE(store().addNotificationModel(system("8", "http://example.org/8")));
    settle();
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("确定"));
    // The repeat is still accepted by the store, yet shows no alert and pushes nothing.
    EXPECT_TRUE(store().addNotificationModel(system("8", "http://example.org/8")));
    settle();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(SystemAlertTest, TheLinkOpensOnlyWhileLoggedIn) {
    ASSERT_TRUE(store().addNotificationModel(system("9", "http://example.org/9")));
    settle();
    // Logging out after the alert is shown but before it is tapped is enough to stop the page from
    // opening.
    logOut();
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("查看"));
    settle();
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(SystemAlertTest, AnInstalledPusherAndLinkScreenTakeOver) {
    std::vector<std::shared_ptr<platform::ViewController>> pushed;
    setMessageScreenPusher([&](const auto& screen) { pushed.push_back(screen); });
    // The maker's screen does not set hidesBottomBarWhenPushed itself, so the check below shows
    // the application sets it on whatever screen the maker returns.
    setLinkScreenMaker([](const std::string& link) {
        auto screen = std::make_shared<platform::ViewController>();
        screen->setTitle("web " + link);
        return screen;
    });
    ASSERT_TRUE(store().addNotificationModel(system("10", "http://example.org/10")));
    settle();
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("查看"));
    // Unlike the default path, the pusher has been called by the time the tap returns, with no
    // loop turn in between.
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0]->title(), "web http://example.org/10");
    EXPECT_TRUE(pushed[0]->hidesBottomBarWhenPushed());
}

TEST_F(SystemAlertTest, RaisedFlagsShowTheMeTabDot) {
    // A feedback message raises no dot. A message and then a service notification leave exactly
    // one dot, not one per notification.
    ASSERT_TRUE(store().addNotificationModel(message("1", "feedback")));
    EXPECT_EQ(meTabDots(), 0u);
    ASSERT_TRUE(store().addNotificationModel(message("2", "message")));
    ASSERT_TRUE(store().addNotificationModel(message("3", "service")));
    EXPECT_EQ(meTabDots(), 1u);
    const auto dot = [&] {
        for (const auto& v : tabs->tabBar().subviews())
            if (v->tag() == 891) return v;
        return std::shared_ptr<platform::View>();
    }();
    // The same origin as the 375-wide bar's item 3 in the dot frame tests.
    EXPECT_EQ(dot->frame().origin, (platform::Point{338, 5}));
    EXPECT_TRUE(tabs->tabBar().isDotShown(3));
    EXPECT_FALSE(tabs->tabBar().isDotShown(2));
}

TEST_F(SystemAlertTest, UnderAnotherRootNotificationHasNoDot) {
    // Replacing the root leaves the fixture's tab bar out of the window. The reload notification
    // is still posted once, but no dot is added to that bar.
    window->setRootViewController(std::make_shared<platform::ViewController>());
    ASSERT_TRUE(store().addNotificationModel(message("1", "message")));
    EXPECT_EQ(postsOf(kReLoadPersonalViewNotification), 1u);
    EXPECT_EQ(meTabDots(), 0u);
    EXPECT_FALSE(tabs->tabBar().isDotShown(3));
}

}  // namespace
}  // namespace pelvar
