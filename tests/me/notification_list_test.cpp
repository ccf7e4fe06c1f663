// The notification list against the demo account's messages: its cards in
// order with their times, the three card kinds, links opening in the web
// page template, the empty list, the stored list before and without a
// fetch, and leaving the list.
#include <limits>

#include "core/messages/message_data_base_manager.h"
#include "core/messages/message_screens.h"
#include "core/messages/unread_message_manager.h"
#include "core/qh_common_util.h"
#include "core/scene_names.h"
#include "core/ui_util.h"
#include "core/web/common_web_view_controller_template.h"
#include "me_fixture.h"
#include "personal/notifications/message_notification_view_controller.h"
#include "personal/notifications/notification_cards.h"
#include "personal/notifications/notification_header_view.h"
#include "platform/base/text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/screen.h"
#include "services/faults.h"
#include "services/message_store.h"
#include "tests/support/loop_waits.h"

namespace pelvar::me_testing {
namespace {

// Builds a message-type model with the given card type and link. The title and content carry the
// type, the time is fixed at 1800000000, and the footer keeps the model's default unless one is
// passed, so nullptr and "" are different inputs.
std::shared_ptr<NotificationModel> message(const std::string& msgtype, const std::string& link,
                                           const char* footer = nullptr) {
    auto m = std::make_shared<NotificationModel>();
    m->messageType = "message";
    m->msgtype = msgtype;
    m->title = "标题 " + msgtype;
    m->content = "内容 " + msgtype;
    m->link_url = link;
    m->addtime = "1800000000";
    if (footer) m->footer = footer;
    return m;
}

class NotificationListTest : public MeTabTest {
protected:
    // Logged in with the demo account, the list opened from its row.
    std::shared_ptr<MessageNotificationViewController> openList() {
        // The login comes first because, while logged out, the row presents the login instead of
        // the list.
        logInFromTopCell();
        tapRow(1, 0);
        pass();
        return std::dynamic_pointer_cast<MessageNotificationViewController>(topOfMe());
    }
    // Dereferences the list's weak table pointer without a check.
    static platform::TableView& listTable(MessageNotificationViewController& list) { return *list.tableView.lock(); }
    // Shows `messages` as if the store had given them.
    static void show(MessageNotificationViewController& list, std::vector<std::shared_ptr<NotificationModel>> messages) {
        // Updates the empty label before the reload, so the label and the table both reflect the
        // new messages.
        list.allMessage = std::move(messages);
        list.updateNoMessageLabel();
        listTable(list).reloadData();
    }
};

TEST_F(NotificationListTest, DemoNotificationsOldestFirstAtNewest) {
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    // While the list is open, it is the unread-message manager's delegate.
    EXPECT_EQ(UnReadMessageManager::shareManager().delegate(), list);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
    EXPECT_TRUE(list->noMessageLabel.lock()->isHidden());

    ASSERT_EQ(list->allMessage.size(), 3u);
    const char* titles[] = {"收益到账通知", "新活动上线", "本周热门文章"};
    // The demo messages are held oldest first.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list->allMessage[i]->title.textOr(), titles[i]);
    auto& table = listTable(*list);
    // Each message is its own section of one row, so three messages give three sections.
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRows(2), 1);
    EXPECT_EQ(table.rectForHeader(0).height(), 44);
    EXPECT_EQ(table.rectForFooter(0).height(), 17);
    // The newest card ends at the bottom of the list.
    const platform::Rect last = table.rectForRow({2, 0});
    // The content offset plus the visible height meets the last row's bottom within half a point,
    // which shows the list opens scrolled to its end.
    EXPECT_NEAR(table.contentOffset().y + table.bounds().height(), last.maxY(), 0.5);

    // The three kinds, each with its time above it.
    table.scrollToRow({0, 0}, platform::TableViewScrollPosition::Top, false);
    auto word = std::dynamic_pointer_cast<NotificationWordCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->theTitleLabel.lock()->text(), "收益到账通知");
    EXPECT_EQ(word->theComeFromLabel.lock()->text(), "查看详情");
    // A shown footer line takes 15 points.
    EXPECT_EQ(word->comefromLabelContentHeight, 15);
    // The cell's content height is the value computed and stored on its model.
    EXPECT_EQ(word->contentH, list->allMessage[0]->type0ChangeHeight);
    EXPECT_EQ(word->theDetailLabel.lock()->font().size, 16);
    EXPECT_EQ(word->theDetailLabel.lock()->numberOfLines(), 0);
    // The second demo message becomes a thumbnail card.
    EXPECT_TRUE(std::dynamic_pointer_cast<NotificationLittleImageCell>(table.cellForRow({1, 0})));
    // Scrolling to the bottom brings the third row's cell into existence before it is read.
    table.scrollToRow({2, 0}, platform::TableViewScrollPosition::Bottom, false);
    auto big = std::dynamic_pointer_cast<NotificationBigImageCell>(table.cellForRow({2, 0}));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->theTextHeightConstraint, list->allMessage[2]->type2ChangeHeight);
    EXPECT_EQ(big->theBackgroundView.lock()->layer().borderColor(), platform::Color::rgb(209, 209, 209));

    auto header = std::dynamic_pointer_cast<NotificationHeaderView>(table.headerView(2));
    ASSERT_TRUE(header);
    const std::string time =
        QHCommonUtil::showTime(platform::leadingDouble(list->allMessage[2]->addtime.textOr()));
    EXPECT_EQ(header->theTimeLabel.lock()->text(), time);
    // The header width is the text's width at the 11 point system font, limited by the screen
    // width with unlimited height, plus 20 points of padding.
    const double width = UIUtil::getTextCGSize(time, platform::Font::system(11),
                                               {platform::Screen::main().size().width,
                                                std::numeric_limits<double>::max()})
                             .width;
    EXPECT_EQ(header->theChangeWidth, width + 20);
    EXPECT_EQ(header->theTimeLabel.lock()->layer().cornerRadius(), 8);
}

TEST_F(NotificationListTest, CardKindsFollowTheMessageTypeExactly) {
    // Only the exact lowercase strings "txt" and "thumb" choose the word and little image cards.
    // Every other value, including an empty string, other case or a trailing space, falls to the
    // big image card.
    const std::pair<const char*, NotificationCardKind> cases[] = {
        {"txt", NotificationCardKind::Word},        {"thumb", NotificationCardKind::LittleImage},
        {"image", NotificationCardKind::BigImage},  {"", NotificationCardKind::BigImage},
        {"TXT", NotificationCardKind::BigImage},    {"thumb ", NotificationCardKind::BigImage},
    };
    for (const auto& [kind, expected] : cases) EXPECT_EQ(cardKindOf(*message(kind, "")), expected) << kind;
    NotificationModel noKind;
    // A default model with no type set also gets the big image card.
    EXPECT_EQ(cardKindOf(noKind), NotificationCardKind::BigImage);
}

TEST_F(NotificationListTest, AnEmptyFooterCollapsesTheComeFromLine) {
    auto list = openList();
    ASSERT_TRUE(list);
    // The first message has an empty footer and the second a non-empty one.
    show(*list, {message("txt", "", ""), message("txt", "", "来自 Pelvar")});
    auto& table = listTable(*list);
    auto collapsed = std::dynamic_pointer_cast<NotificationWordCell>(table.cellForRow({0, 0}));
    auto shown = std::dynamic_pointer_cast<NotificationWordCell>(table.cellForRow({1, 0}));
    ASSERT_TRUE(collapsed && shown);
    // The collapsed line keeps 1 point, not 0; 15 minus 1 is the 14 points checked below.
    EXPECT_EQ(collapsed->comefromLabelContentHeight, 1);
    EXPECT_EQ(shown->comefromLabelContentHeight, 15);
    // The empty footer also takes 14 points off the card.
    EXPECT_EQ(table.rectForRow({1, 0}).height() - table.rectForRow({0, 0}).height(), 14);
}

TEST_F(NotificationListTest, OnlyHttpLinksOpenInTheWebPageTemplate) {
    auto list = openList();
    ASSERT_TRUE(list);
    const std::string base = Settings::current().contentService;
    // The check on the link's start is case-sensitive. An uppercase scheme, a missing scheme and
    // an empty link all leave the list on top.
    const struct {
        std::string link;
        bool opens;
    } cases[] = {
        {base + "/statement/make_money", true},
        {"https://example.invalid/page", true},
        {"HTTP://EXAMPLE.INVALID/PAGE", false},
        {"example.invalid/page", false},
        {"", false},
    };
    // Each case shows a single message carrying the link and taps it. Then either the web page or
    // the list itself must be on top.
    for (const auto& c : cases) {
        show(*list, {message("txt", c.link, "")});
        listTable(*list).tapRow({0, 0});
        pass();
        auto page = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(topOfMe());
        EXPECT_EQ(static_cast<bool>(page), c.opens) << c.link;
        if (!page) {
            EXPECT_EQ(topOfMe(), list);
            continue;
        }
        EXPECT_EQ(page->url, c.link);
        // A page opened from a notification has no title, unlike pages opened from the rows of the
        // "me" page.
        EXPECT_TRUE(page->title().empty());
        EXPECT_TRUE(page->hidesBottomBarWhenPushed());
        // Pops back, so the next case taps from the list.
        meNavigation()->popViewController(false);
        settle();
    }
}

TEST_F(NotificationListTest, EmptyStoreShowsTheEmptyLabel) {
    auto list = openList();
    ASSERT_TRUE(list);
    // An account without notifications.
    GlobalInfo::getInstance().loginInformationModel()->id = "77777";
    list->getNewMessage();
    EXPECT_TRUE(list->allMessage.empty());
    EXPECT_FALSE(list->noMessageLabel.lock()->isHidden());
    // Not reloaded: the table still shows what it had.
    EXPECT_EQ(listTable(*list).numberOfSections(), 3);
}

TEST_F(NotificationListTest, StoredNotificationsShowBeforeTheFetch) {
    logInFromTopCell();
    // hold(1) keeps one request to the new-message path from being answered until it is released.
    stand.control().setFault("/api/msg/newmsg", services::Fault::hold(1));
    // Not settled: the list's fetch stays held until released below.
    table().tapRow({1, 0});
    // Runs the loop until that request is held, by which point the list has been pushed and has
    // read its store.
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), "/api/msg/newmsg"));
    auto list = std::dynamic_pointer_cast<MessageNotificationViewController>(topOfMe());
    ASSERT_TRUE(list);
    // The three stored messages and the busy indicator show while the fetch is still unanswered.
    EXPECT_EQ(list->allMessage.size(), 3u);
    EXPECT_EQ(listTable(*list).numberOfSections(), 3);
    EXPECT_TRUE(list->noMessageLabel.lock()->isHidden());
    EXPECT_TRUE(platform::BusyIndicator::shared().isShown());
    stand.control().releaseHeld("/api/msg/newmsg");
    pass();
    // After the release the count is still 3, so the fetched messages do not double the stored
    // ones.
    EXPECT_EQ(list->allMessage.size(), 3u);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
}

TEST_F(NotificationListTest, AFailedFetchShowsWhatIsStored) {
    logInFromTopCell();
    // After the demo login, the local database holds three messages, which the list falls back on.
    ASSERT_EQ(MessageDataBaseManager::shareManager().getMessageModels()->size(), 3u);
    struct Case {
        services::Fault fault;
        const char* shownText;  // what the busy indicator shows after it ("" gone)
    };
    const Case cases[] = {
        {services::Fault::httpStatus(500), ""},
        {services::Fault::drop(), ""},
        {services::Fault::nonJson(), ""},
        {services::Fault::replyCode(503, "维护中"), "维护中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownText);
        stand.control().setFault("/api/msg/newmsg", c.fault);
        tapRow(1, 0);
        pass(0);
        auto list = std::dynamic_pointer_cast<MessageNotificationViewController>(topOfMe());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->allMessage.size(), 3u);
        EXPECT_EQ(listTable(*list).numberOfSections(), 3);
        EXPECT_TRUE(list->noMessageLabel.lock()->isHidden());
        auto& indicator = platform::BusyIndicator::shared();
        // Only a reply that carries its own code and message leaves text on the indicator. HTTP
        // status, dropped and non-JSON failures leave none.
        EXPECT_EQ(indicator.isShown() ? indicator.text() : "", c.shownText);
        meNavigation()->popViewController(false);
        pass(6);
    }
    // An account without stored notifications: the empty-list label.
    stand.control().clearFaults();
    // With the faults cleared, an id with no stored messages gives an empty list, zero sections,
    // the empty label and no indicator.
    GlobalInfo::getInstance().loginInformationModel()->id = "77777";
    tapRow(1, 0);
    pass();
    auto list = std::dynamic_pointer_cast<MessageNotificationViewController>(topOfMe());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->allMessage.empty());
    EXPECT_EQ(listTable(*list).numberOfSections(), 0);
    EXPECT_FALSE(list->noMessageLabel.lock()->isHidden());
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
}

TEST_F(NotificationListTest, NewNotificationWhileOpenRebuildsList) {
    auto list = openList();
    ASSERT_TRUE(list);
    // Queues a new message for the demo user. loadData fetches it, and the open list, as the
    // manager's delegate, rebuilds.
    services::MessageSpec spec;
    spec.userId = services::demo::kFirstUserId;
    spec.title = "又一条通知";
    spec.content = "新的内容";
    spec.footer = "";
    ASSERT_TRUE(stand.control().queueMessage(spec));
    UnReadMessageManager::shareManager().loadData();
    settle();
    // The new message is appended last and becomes a fourth section whose cell exists.
    ASSERT_EQ(list->allMessage.size(), 4u);
    EXPECT_EQ(list->allMessage.back()->title.textOr(), "又一条通知");
    EXPECT_EQ(listTable(*list).numberOfSections(), 4);
    EXPECT_TRUE(listTable(*list).cellForRow({3, 0}));
}

TEST_F(NotificationListTest, LeavingClearsTheFlagAndTheRowsDot) {
    auto list = openList();
    ASSERT_TRUE(list);
    // The flag is set while the list is open; leaving the list must clear it and the page's dot.
    flags().setMessageBadge(true);
    meNavigation()->popViewController(false);
    settle();
    EXPECT_FALSE(flags().messageBadge);
    EXPECT_EQ(dotsIn(1, 0), 0);
}

TEST_F(NotificationListTest, ATappedNotificationPushOpensTheList) {
    // The notification scene yields the list controller, with its storyboard identifier set to the
    // scene's.
    auto screen = instantiateMessageScreen(kMessageNotificationScene);
    EXPECT_TRUE(std::dynamic_pointer_cast<MessageNotificationViewController>(screen));
    EXPECT_EQ(screen->storyboardIdentifier(), kMessageNotificationScene.identifier);
}

}  // namespace
}  // namespace pelvar::me_testing
