/*
 * Checks ArticleFeedCache, the static layer over the column model and the per-column article lists
 * that GlobalInfo holds, with the virtual main run loop as the clock. Tests store columns or pages
 * and then often call restart(), so the assertions read values that were loaded back from the
 * archive rather than kept in memory. Whether columns are stale depends on lastUpDateTimeString
 * compared with the run loop's now. Paging depends only on how many articles a column holds,
 * counted in steps of 30.
 */
#include <gtest/gtest.h>

#include "earning/feed/article_feed_cache.h"
#include "feed_test_support.h"
#include "platform/foundation/file_io.h"

using namespace pelvar;
using namespace pelvar::feed_testing;
using platform::Value;

namespace {

// 2015-06-01 12:00:00 in Shanghai.
constexpr double kNoon = 1433131200;

// Builds count articles for one column with indexes from, from+1, and so on; makeArticle's ids
// come out as "column-index", so page("7", 100, 30) starts at "7-100".
ArticleList page(const std::string& column, int from, int count) {
    ArticleList list;
    for (int i = 0; i < count; ++i) list.push_back(makeArticle(column, from + i));
    return list;
}

}  // namespace

using FeedCacheTest = FeedStateTest;

// The cases pin down the fresh window: a well-formed date is fresh only when its age is at least 0
// and strictly below 86400 seconds. Wrong types, a date without a time, exactly one day old and
// any time ahead of the clock all count as stale.
TEST_F(FeedCacheTest, ColumnsAskedAgainOnlyForBadOldOrFutureDate) {
    struct Case {
        Value text;
        bool stale;
    };
    // Each case's text is written straight into the shared column model, so the cases run one
    // after another against the same record.
    const Case cases[] = {
        {Value(""), true},                         // first start
        {Value(), true},                           // no value at all
        {Value(12), true},                         // a number where the date text belongs
        {Value("2015-06-01"), true},               // the date alone
        {Value("2015-05-31 13:00:00"), false},     // 23 hours back
        {Value("2015-05-31 11:00:00"), true},      // 25 hours back
        {Value("2015-05-31 12:00:00"), true},      // exactly one day
        {Value("2015-06-01 12:00:00"), false},     // now
        {Value("2015-06-01 12:00:01"), true},      // a second ahead of the clock
        {Value("2016-01-01 00:00:00"), true},      // far ahead
    };
    // The clock is pinned to kNoon so the case ages (23 hours, 25 hours, one second ahead) are
    // exact.
    platform::RunLoop::resetMainVirtual(kNoon);
    auto cache = GlobalInfo::getInstance().earnMoneyArticleTypeListModel();
    for (const Case& c : cases) {
        cache->lastUpDateTimeString = c.text;
        EXPECT_EQ(ArticleFeedCache::columnsAreStale(), c.stale) << c.text.description();
        // hasColumnDate only checks the shape: any text of exactly 19 bytes, which is the length
        // of "YYYY-MM-DD HH:MM:SS", counts as a date, whether it is stale or not.
        EXPECT_EQ(ArticleFeedCache::hasColumnDate(), c.text.isText() && c.text.text()->size() == 19) << c.text.description();
    }
}

TEST_F(FeedCacheTest, StoredColumnsReplaceOldOnesAndSurviveRestart) {
    platform::RunLoop::resetMainVirtual(kNoon);
    ArticleFeedCache::storeColumns({makeColumn("1", "a"), makeColumn("2", "b")});
    // The 60-second step makes the second store's date differ from the first, which shows that the
    // date is taken at each store.
    platform::RunLoop::main().advance(60);
    ArticleFeedCache::storeColumns({makeColumn("3", "c")});
    restart();
    auto columns = ArticleFeedCache::columns();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0]->id, Value("3"));
    // The stored date reads one minute past kNoon's time, which is the moment of the second store,
    // in the same 19-character form that hasColumnDate expects.
    EXPECT_EQ(GlobalInfo::getInstance().earnMoneyArticleTypeListModel()->lastUpDateTimeString, Value("2015-06-01 12:01:00"));
    EXPECT_FALSE(ArticleFeedCache::columnsAreStale());
}

// Only a non-empty text id survives. A missing, empty, list or dictionary id is dropped, and so is
// a null entry, while a column with a list for its name is kept.
TEST_F(FeedCacheTest, ColumnsWithoutAUsableIdAreLeftOut) {
    ArticleFeedCache::storeColumns({makeColumn(Value(), "no id"), makeColumn("", "empty id"),
                                    makeColumn(platform::List{Value(1)}, "list id"),
                                    makeColumn(platform::Dictionary{{"a", 1}}, "object id"), nullptr,
                                    makeColumn("5", platform::List{}), makeColumn("6", "ok")});
    auto columns = ArticleFeedCache::columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->id, Value("5"));
    EXPECT_EQ(columns[1]->id, Value("6"));
    // An empty column reply is a valid answer too.
    ArticleFeedCache::storeColumns({});
    EXPECT_TRUE(ArticleFeedCache::columns().empty());
    EXPECT_TRUE(ArticleFeedCache::hasColumnDate());
}

// With 30 stored the next page is 2, and with 60 it is 3. A later storeFirstPage then replaces the
// whole list instead of merging it.
TEST_F(FeedCacheTest, FirstPageReplacesAndNextPagesAppend) {
    ArticleList first = page("7", 0, 30);
    ArticleFeedCache::storeFirstPage("7", &first);
    EXPECT_EQ(ArticleFeedCache::nextPage("7"), 2u);
    ArticleList second = page("7", 30, 30);
    ArticleFeedCache::appendPage("7", &second);
    EXPECT_EQ(ArticleFeedCache::articleCount("7"), 60u);
    EXPECT_EQ(ArticleFeedCache::nextPage("7"), 3u);

    ArticleList pulled = page("7", 100, 30);
    ArticleFeedCache::storeFirstPage("7", &pulled);
    restart();
    const ArticleList* stored = ArticleFeedCache::articles("7");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), 30u);
    EXPECT_EQ(stored->front()->id, Value("7-100"));
}

// A null page pointer stores an empty list rather than removing the column, so articles() stays
// non-null. That holds for appendPage on a column never seen before, which then asks for page 1.
TEST_F(FeedCacheTest, APageWithoutAListStoresAnEmptyList) {
    ArticleList some = page("7", 0, 3);
    ArticleFeedCache::storeFirstPage("7", &some);
    ArticleFeedCache::storeFirstPage("7", nullptr);
    ASSERT_NE(ArticleFeedCache::articles("7"), nullptr);
    EXPECT_TRUE(ArticleFeedCache::articles("7")->empty());
    ArticleFeedCache::appendPage("8", nullptr);
    ASSERT_NE(ArticleFeedCache::articles("8"), nullptr);
    EXPECT_EQ(ArticleFeedCache::nextPage("8"), 1u);
}

// nextPage gives stored / 30 + 1 only when the count is an exact multiple of 30 (0 → 1, 30 → 2, 90
// → 4). Any other count means the last page was short, so there is nothing more to ask for.
TEST_F(FeedCacheTest, PagesOfEverySizeDecideWhatComesNext) {
    struct Case {
        int stored;
        std::optional<std::size_t> next;
    };
    const Case cases[] = {{0, 1u}, {12, std::nullopt}, {29, std::nullopt}, {30, 2u}, {31, std::nullopt}, {42, std::nullopt}, {45, std::nullopt}, {90, 4u}};
    for (const Case& c : cases) {
        ArticleList list = page("9", 0, c.stored);
        ArticleFeedCache::storeFirstPage("9", &list);
        EXPECT_EQ(ArticleFeedCache::nextPage("9"), c.next) << c.stored;
    }
    ArticleList thirty = page("9", 0, 30), longer = page("9", 0, 31), shorter = page("9", 0, 29);
    // mayHaveMore looks at one reply. At least 30 articles, even 31, may mean more pages; fewer
    // than 30, or no list, means the end.
    EXPECT_TRUE(ArticleFeedCache::mayHaveMore(&thirty));
    EXPECT_TRUE(ArticleFeedCache::mayHaveMore(&longer));
    EXPECT_FALSE(ArticleFeedCache::mayHaveMore(&shorter));
    EXPECT_FALSE(ArticleFeedCache::mayHaveMore(nullptr));
}

// The ten pages of column 7 and the page of column 8 are queued for saving one after another.
// Reading back 300 articles from "7-0" to "7-299" shows that every save was kept in order and that
// no earlier write replaced a later one.
TEST_F(FeedCacheTest, BackgroundSavedPagesReachTheArchiveInOrder) {
    ArticleList first = page("7", 0, 30);
    ArticleFeedCache::storeFirstPage("7", &first);
    for (int n = 1; n < 10; ++n) {
        ArticleList next = page("7", n * 30, 30);
        ArticleFeedCache::appendPage("7", &next);
    }
    ArticleList other = page("8", 0, 5);
    ArticleFeedCache::storeFirstPage("8", &other);
    // The process ends once the saves queued so far are done.
    restart();
    const ArticleList* stored = ArticleFeedCache::articles("7");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), 300u);
    EXPECT_EQ(stored->front()->id, Value("7-0"));
    EXPECT_EQ(stored->back()->id, Value("7-299"));
    EXPECT_EQ(ArticleFeedCache::articleCount("8"), 5u);
}

TEST_F(FeedCacheTest, DamagedArchiveGivesEmptyListsThatRefill) {
    ArticleList some = page("7", 0, 3);
    ArticleFeedCache::storeFirstPage("7", &some);
    // Waiting for the background write first keeps a pending save from overwriting the garbage
    // file afterwards.
    ASSERT_TRUE(platform::RunLoop::main().settle());  // the lists are written in the background
    platform::writeFileAtomically(GlobalInfo::archivePath("EarnMoneyArticleListViewModel"), "garbage");
    restart();
    // An unreadable archive gives no list at all instead of failing. The next store writes a
    // readable archive again, as the second restart shows.
    EXPECT_EQ(ArticleFeedCache::articles("7"), nullptr);
    ArticleFeedCache::storeFirstPage("7", &some);
    restart();
    EXPECT_EQ(ArticleFeedCache::articleCount("7"), 3u);
}
