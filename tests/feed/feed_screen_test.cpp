// The feed screen against the stand-in content service (demo columns of
// 45, 30, 5 and 0 articles), in this process on a free loopback port.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/settings.h"
#include "earning/article_page/earn_money_web_view.h"
#include "earning/feed/article_feed_cache.h"
#include "earning/feed/article_table_view.h"
#include "earning/feed/earn_money_view_controller.h"
#include "feed_test_support.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "services/faults.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "services/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/loop_waits.h"
#include "tests/support/one_clock.h"
#include "tests/support/stand_in_services.h"

using namespace pelvar;
using namespace pelvar::feed_testing;
using platform::Value;

namespace {

// The epoch-seconds time that setClocks gives both the services and the app before each test.
constexpr double kStart = 1'800'000'000.0;

class FeedScreenTest : public FeedStateTest {
protected:
    // The services must be running before the clocks are set and the settings are pointed at them;
    // every feed opened later requests from these settings.
    void SetUp() override {
        FeedStateTest::SetUp();
        ASSERT_TRUE(services_.running());
        test_support::setClocks(services_, kStart);
        Settings::setCurrent(services_.settings());
        window = device.show();
    }

    // Makes a new feed the root of a fresh navigation controller and settles, so its column and
    // first-page requests have finished before the test looks.
    std::shared_ptr<EarnMoneyViewController> openFeed() {
        auto feed = std::make_shared<EarnMoneyViewController>();
        window->setRootViewController(platform::NavigationController::withRoot(feed));
        settle();
        return feed;
    }
    // Fails the test, with the message, if queued work or requests have not finished when settle
    // gives up.
    static void settle() { EXPECT_TRUE(platform::RunLoop::main().settle(10)) << "work still under way"; }
    static std::string keyOf(const EarnMoneyViewController& feed, std::size_t index) {
        // The list key of the column at the given index, which is the key ArticleFeedCache stores
        // that column's articles under.
        return *ArticleFeedCache::columnKey(*feed.tags().at(index));
    }

    test_support::StandInServices services_;
    std::shared_ptr<platform::Window> window;
};

}  // namespace

TEST_F(FeedScreenTest, FirstStartShowsColumnsAndPageOneOfTheFirst) {
    auto feed = openFeed();
    // Each of the four columns gets one button in the bar.
    ASSERT_EQ(feed->tags().size(), 4u);
    EXPECT_EQ(feed->topScrollView()->subviews().size(), 4u);
    EXPECT_TRUE(ArticleFeedCache::hasColumnDate());
    EXPECT_TRUE(feed->errorLabel()->isHidden());
    auto first = feed->listWithTag(1);
    ASSERT_TRUE(first);
    // The first demo column holds more than 30 articles, so it shows one full page of 30, and the
    // footer stays for loading more.
    EXPECT_EQ(first->numberOfRows(0), 30);
    EXPECT_TRUE(first->hasFooter());
    EXPECT_EQ(ArticleFeedCache::articleCount(keyOf(*feed, 0)), 30u);
    // The other columns wait until they are visited.
    EXPECT_EQ(feed->listWithTag(2)->numberOfRows(0), 0);
    // The set holds column indexes as text; index "1", the second column, has not been loaded yet.
    EXPECT_EQ(feed->alreadyRefreshTableViewTags().count("1"), 0u);
}

TEST_F(FeedScreenTest, LoadMoreAppendsShortPageTwoAndDropsTheFooter) {
    auto feed = openFeed();
    feed->getMoreArticleListWithTag(1);
    settle();
    // Page two of that column brings 15 more (45 in all). Being shorter than 30, it removes the
    // footer.
    EXPECT_EQ(ArticleFeedCache::articleCount(keyOf(*feed, 0)), 45u);
    EXPECT_EQ(feed->listWithTag(1)->numberOfRows(0), 45);
    EXPECT_FALSE(feed->listWithTag(1)->hasFooter());
}

TEST_F(FeedScreenTest, ABarTapScrollsToTheColumnAndLoadsItOnce) {
    auto feed = openFeed();
    // Bar buttons are tagged from 1, so tag 3 is the third column, which is index "2" in
    // alreadyRefreshTableViewTags.
    auto button = std::dynamic_pointer_cast<platform::Button>(feed->topScrollView()->viewWithTag(3));
    ASSERT_TRUE(button);
    button->sendActions(platform::ControlEvent::TouchUpInside);
    // The one-second step lets the scroll to the column run before its load is settled.
    platform::RunLoop::main().advance(1);
    settle();
    EXPECT_EQ(feed->alreadyRefreshTableViewTags().count("2"), 1u);
    EXPECT_EQ(feed->listWithTag(3)->numberOfRows(0), 5);
    EXPECT_FALSE(feed->listWithTag(3)->hasFooter());
    // Reaching the end of the short list asks for nothing more.
    feed->getMoreArticleListWithTag(3);
    // A list that ended without a footer asks for no page, and footerState stays nullopt rather
    // than Loading.
    EXPECT_EQ(feed->listWithTag(3)->footerState(), std::nullopt);
}

TEST_F(FeedScreenTest, OfflineRestartShowsCachedFeedWithoutError) {
    openFeed();
    // The old feed is taken off the window before the services stop, so it sends nothing more.
    window->setRootViewController(nullptr);
    services_.stop();
    restart();
    // Two days make the stored columns stale. The failed request that follows must leave the
    // cached columns and the first list on screen, with the header idle.
    platform::RunLoop::main().advance(86400 * 2);
    auto feed = openFeed();
    ASSERT_EQ(feed->tags().size(), 4u);
    EXPECT_EQ(feed->listWithTag(1)->numberOfRows(0), 30);
    EXPECT_TRUE(feed->errorLabel()->isHidden());
    EXPECT_EQ(feed->listWithTag(1)->headerState(), ArticleTableView::HeaderState::Idle);
}

TEST_F(FeedScreenTest, OfflineStartShowsErrorLabelUntilReloadWorks) {
    auto settings = Settings::current();
    const std::string working = settings.contentService;
    // Port 1 on loopback refuses the connection, so the column request fails.
    settings.contentService = "http://127.0.0.1:1";
    Settings::setCurrent(settings);
    auto feed = openFeed();
    EXPECT_TRUE(feed->tags().empty());
    EXPECT_FALSE(feed->errorLabel()->isHidden());
    EXPECT_FALSE(feed->reloadBtn()->isHidden());
    settings.contentService = working;
    Settings::setCurrent(settings);
    // The reload button asks again with the working settings, and a success hides both the label
    // and the button.
    feed->reloadBtn()->sendActions(platform::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(feed->tags().size(), 4u);
    EXPECT_TRUE(feed->errorLabel()->isHidden());
    EXPECT_TRUE(feed->reloadBtn()->isHidden());
}

TEST_F(FeedScreenTest, ErrorLabelOnlyForAFailureBeforeAnySuccess) {
    // A "200" reply is a success whatever its list holds: the network is
    // fine, so no error label; a list without a usable column is not kept.
    struct Case {
        const char* name;
        services::Fault fault;
        bool failed;
    };
    // Only the last three cases fail (another code, a body that is not JSON, a dropped
    // connection). A "200" reply of any shape counts as a success, though none of these first four
    // leaves a column or a date stored.
    const std::vector<Case> cases = {
        {"an empty list", services::Fault::envelope(R"({"code":200,"data":[]})"), false},
        {"no list", services::Fault::envelope(R"({"code":200})"), false},
        {"a text for a list", services::Fault::envelope(R"({"code":200,"data":"x"})"), false},
        {"columns without ids",
         services::Fault::envelope(R"({"code":200,"data":[{"name":"无编号"},{"id":"","name":"空编号"},7]})"), false},
        {"another code", services::Fault::envelope(R"({"code":500,"data":[{"id":"1","name":"推荐"}]})"), true},
        {"a body that is not JSON", services::Fault::nonJson(), true},
        {"a dropped connection", services::Fault::drop(), true},
    };
    auto& columns = *GlobalInfo::getInstance().earnMoneyArticleTypeListModel();
    // First start: nothing is stored; only a failure shows the label and the button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services_.control().setFault("/api/article/column", c.fault);
        auto feed = openFeed();
        EXPECT_TRUE(feed->tags().empty());
        EXPECT_EQ(columns.lastUpDateTimeString.textOr(), "");
        EXPECT_EQ(feed->errorLabel()->isHidden(), !c.failed);
        EXPECT_EQ(feed->reloadBtn()->isHidden(), !c.failed);
    }
    // Without a stored date every opening asked again.
    EXPECT_EQ(services_.control().requests("/api/article/column").size(), cases.size());
    services_.control().clearFaults();
    openFeed();
    ASSERT_EQ(columns.articleTypeList.size(), 4u);
    // The date of the successful load; every faulty reply after it must leave this date as it is.
    const platform::Value loaded = columns.lastUpDateTimeString;

    // A day later: the cached columns and their date stay, without the label.
    platform::RunLoop::main().advance(86400 * 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services_.control().setFault("/api/article/column", c.fault);
        auto feed = openFeed();
        EXPECT_EQ(feed->tags().size(), 4u);
        EXPECT_EQ(columns.articleTypeList.size(), 4u);
        EXPECT_EQ(columns.lastUpDateTimeString, loaded);
        EXPECT_TRUE(feed->errorLabel()->isHidden());
    }
    // The count adds up as 7 first-start requests, plus 1 successful load, plus 7 after the clock
    // step: 2 × 7 + 1 = 15.
    EXPECT_EQ(services_.control().requests("/api/article/column").size(), 2 * cases.size() + 1);
}

TEST_F(FeedScreenTest, AnEmptyColumnListHidesTheErrorLabel) {
    services_.control().setFault("/api/article/column", services::Fault::drop());
    auto feed = openFeed();
    ASSERT_FALSE(feed->errorLabel()->isHidden());
    services_.control().setFault("/api/article/column", services::Fault::envelope(R"({"code":200,"data":[]})"));
    // A tap through Finger goes through the real touch path, not just sendActions.
    platform::Finger::tap(*feed->reloadBtn());
    settle();
    EXPECT_TRUE(feed->errorLabel()->isHidden());
    EXPECT_TRUE(feed->reloadBtn()->isHidden());
    // An empty successful reply hides the error, even though no column is shown.
    EXPECT_TRUE(feed->tags().empty());
}

TEST_F(FeedScreenTest, TheBarFollowsTheSwipeHalfwayBetweenTwoColumns) {
    auto feed = openFeed();
    const double W = platform::Screen::main().size().width;
    // Half a screen width puts the pager halfway between the first and second column.
    feed->changeView(W / 2);
    auto first = std::dynamic_pointer_cast<platform::Button>(feed->topScrollView()->viewWithTag(1));
    auto second = std::dynamic_pointer_cast<platform::Button>(feed->topScrollView()->viewWithTag(2));
    EXPECT_DOUBLE_EQ(first->titleLabel().font().size, 18);
    EXPECT_DOUBLE_EQ(second->titleLabel().font().size, 18);
    // The title colour of the first column is checked per channel on the 0–255 scale, within 1e-3.
    EXPECT_NEAR(first->currentTitleColor().red * 255, 174, 1e-3);
    EXPECT_NEAR(first->currentTitleColor().green * 255, 81.5, 1e-3);
    EXPECT_NEAR(first->currentTitleColor().blue * 255, 88, 1e-3);
}

TEST_F(FeedScreenTest, LoadMoreWithoutSuccessCodeEndsFooterLoading) {
    auto feed = openFeed();
    auto list = feed->listWithTag(1);
    ASSERT_TRUE(list && list->hasFooter());
    // Resolved as a success by the client, yet its code is not "200".
    services_.control().setFault("/api/article", services::Fault::envelope(R"({"err_code":0,"msg":"","data":{"list":[]}})", 1));
    // Scrolling to the bottom and dragging 60 points upward sets off load-more through the footer,
    // which is Loading before the reply comes in.
    list->setContentOffset({0, list->maximumOffset().y});
    platform::Finger::drag(*list, {0, -60}, 4);
    EXPECT_EQ(list->footerState(), ArticleTableView::FooterState::Loading);
    settle();
    // Even a reply that is not "200" has to return the footer to Idle, or no further page could be
    // asked for.
    EXPECT_EQ(list->footerState(), ArticleTableView::FooterState::Idle);
    EXPECT_EQ(ArticleFeedCache::articleCount(keyOf(*feed, 0)), 30u);
    // The next try loads the second page.
    feed->getMoreArticleListWithTag(1);
    settle();
    EXPECT_EQ(ArticleFeedCache::articleCount(keyOf(*feed, 0)), 45u);
}

TEST_F(FeedScreenTest, FirstPageWithoutSuccessCodeKeepsTheStoredList) {
    // One refusal with code "0" and no data, one with code "0" and an empty list, and one with no
    // code but one article. None of them may replace the stored 30.
    const char* refusals[] = {
        R"({"err_code":0,"code":"0","msg":"busy"})",
        R"({"err_code":0,"code":"0","msg":"busy","data":{"list":[]}})",
        R"({"err_code":0,"msg":"busy","data":{"list":[{"id":"1"}]}})",
    };
    auto feed = openFeed();
    const std::string key = keyOf(*feed, 0);
    ASSERT_EQ(ArticleFeedCache::articleCount(key), 30u);
    const auto archive = GlobalInfo::archivePath("EarnMoneyArticleListViewModel");
    for (const char* refusal : refusals) {
        SCOPED_TRACE(refusal);
        services_.control().setFault("/api/article", services::Fault::envelope(refusal, 1));
        feed->getArticleListWithTag(1);
        settle();
        auto list = feed->listWithTag(1);
        EXPECT_EQ(ArticleFeedCache::articleCount(key), 30u);
        EXPECT_EQ(list->numberOfRows(0), 30);
        EXPECT_TRUE(list->hasFooter());
        // The header shows the failure text, and the indicator shows the reply's msg.
        EXPECT_EQ(list->headerText(), "刷新失败");
        EXPECT_TRUE(platform::BusyIndicator::shared().isError());
        EXPECT_EQ(platform::BusyIndicator::shared().text(), "busy");
        // Reads the archive file directly, to check that the stored list on disk was not
        // overwritten either.
        auto saved = platform::KeyedUnarchiver::unarchiveFile<EarnMoneyArticleListViewModel>(archive);
        ASSERT_TRUE(saved && saved->articlesOfColumn(key));
        EXPECT_EQ(saved->articlesOfColumn(key)->size(), 30u);
        // The clock moves on so that each case starts after the previous one's indicator has been
        // shown.
        platform::RunLoop::main().advance(5);
    }
}

TEST_F(FeedScreenTest, FirstPageOfWrongTypesStoresAnEmptyList) {
    auto feed = openFeed();
    // A "200" reply whose list is a text counts as a successful empty page: an empty list is
    // stored, the footer goes and the header reports success.
    services_.control().setFault("/api/article", services::Fault::envelope(R"({"code":"200","data":{"list":"x","count":[1]}})", 1));
    feed->getArticleListWithTag(1);
    settle();
    ASSERT_NE(ArticleFeedCache::articles(keyOf(*feed, 0)), nullptr);
    EXPECT_EQ(feed->listWithTag(1)->numberOfRows(0), 0);
    EXPECT_FALSE(feed->listWithTag(1)->hasFooter());
    EXPECT_EQ(feed->listWithTag(1)->headerText(), "刷新成功");
}

TEST_F(FeedScreenTest, AFailedPageShowsTheFailuresDescription) {
    auto feed = openFeed();
    auto& indicator = platform::BusyIndicator::shared();
    const struct {
        const char* what;
        services::Fault fault;
        bool nextPage;
        const char* shown;
    } cases[] = {
        {"a dropped first page", services::Fault::drop(1), false, "网络连接已中断。"},
        {"a dropped next page", services::Fault::drop(1), true, "网络连接已中断。"},
        {"an unreadable first page", services::Fault::nonJson(R"({"code":200,"data":{"count":1e999}})", 1), false,
         "未能完成该操作。"},
        {"a next page with an error status", services::Fault::httpStatus(502, 1), true, "未能完成该操作。"},
        {"a refused first page", services::Fault::replyCode(500, "稍后再试", 1), false, "稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Captures log lines of info level and above while each case runs.
        test_support::LogCapture log(platform::log::Level::info);
        services_.control().setFault("/api/article", c.fault);
        if (c.nextPage) {
            feed->getMoreArticleListWithTag(1);
        } else {
            feed->getArticleListWithTag(1);
        }
        settle();
        EXPECT_TRUE(indicator.isError());
        EXPECT_EQ(indicator.text(), c.shown);
        EXPECT_EQ(ArticleFeedCache::articleCount(keyOf(*feed, 0)), 30u);
        // Six seconds pass between cases so each one starts with a fresh indicator state.
        platform::RunLoop::main().advance(6);
    }
}

TEST_F(FeedScreenTest, TappingARowOpensTheArticlePageWithoutTabBar) {
    auto feed = openFeed();
    auto list = feed->listWithTag(1);
    ASSERT_TRUE(list);
    const ArticleList* stored = ArticleFeedCache::articles(keyOf(*feed, 0));
    ASSERT_TRUE(stored && !stored->empty());
    // Row 0 of section 0 is the first stored article, and its link becomes the page URL.
    list->tapRow({0, 0});
    platform::RunLoop::main().advance(1);
    auto navigation = feed->navigationController();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<EarnMoneyWebView>(navigation->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, *stored->front()->link.text());
    EXPECT_EQ(page->title(), "文章详情");
    // The pushed page hides the tab bar.
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

TEST_F(FeedScreenTest, ANextPageAnsweredAfterAPullIsNotAdded) {
    auto feed = openFeed();
    const std::string key = keyOf(*feed, 0);
    auto list = feed->listWithTag(1);
    // Two pages stored: the service's first and thirty older articles.
    ArticleList older;
    for (int n = 0; n < 30; ++n) older.push_back(makeArticle(key, n));
    // Thirty older articles bring the stored count to 60, so the held request is for page 3.
    ArticleFeedCache::appendPage(key, &older);
    ASSERT_EQ(ArticleFeedCache::articleCount(key), 60u);
    // The third page is asked for and held; a pull brings the first page anew.
    services_.control().setFault("/api/article", services::Fault::hold(1));
    feed->getMoreArticleListWithTag(1);
    // Waits until the service holds the page-3 request, so the pull below is sure to be answered
    // first.
    ASSERT_TRUE(test_support::runUntilHeld(services_.control(), "/api/article"));
    feed->getArticleListWithTag(1);
    // The pull's answer replaces the 60 with the service's first 30 before the held page is
    // released.
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return ArticleFeedCache::articleCount(key) == 30u; }, 10));
    services_.control().releaseHeld();
    settle();
    // The third page followed the list before the pull: it is not added, and
    // its (empty) answer does not end the list.
    EXPECT_EQ(ArticleFeedCache::articleCount(key), 30u);
    EXPECT_EQ(list->footerState(), ArticleTableView::FooterState::Idle);
    feed->getMoreArticleListWithTag(1);
    settle();
    EXPECT_EQ(ArticleFeedCache::articleCount(key), 45u) << "the second page follows the pulled first";
    // The load after the pull counts from the new 30 stored, so it asks for page 2 and ends at 45.
    EXPECT_EQ(services_.control().requests("/api/article").back().params.at("page"), "2");
}
