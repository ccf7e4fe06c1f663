/*
 * Tests PostListTableViewCell: fixCellWithModel fills the title, age and reads, prices and
 * thumbnail from an ArticleModel, and the share button passes that model to the delegate that was
 * set.
 */
#include <gtest/gtest.h>

#include "earning/feed/post_list_table_view_cell.h"
#include "feed_test_support.h"
#include "platform/ui/screen.h"

using namespace pelvar;
using namespace pelvar::feed_testing;

namespace {

// Records each article that the cell passes when its share button is tapped, in tap order.
struct ShareTaps final : PostListTableViewCellDelegate {
    std::vector<std::shared_ptr<ArticleModel>> tapped;
    void clickShareBtnWithArticleModel(const std::shared_ptr<ArticleModel>& article) override { tapped.push_back(article); }
};

}  // namespace

using FeedCellTest = FeedStateTest;

TEST_F(FeedCellTest, FillShowsTitleAgeReadsAndPrices) {
    auto cell = std::make_shared<PostListTableViewCell>();
    auto article = makeArticle("7", 1);
    // addtime is epoch seconds as text; 1800 seconds before the run loop's now gives the age text
    // that is checked below.
    article->addtime = std::to_string(static_cast<long long>(platform::RunLoop::main().now() - 1800));
    article->read_num = "256";
    cell->fixCellWithModel(article);
    EXPECT_EQ(cell->title()->text(), "文章 7-1");
    EXPECT_EQ(cell->timeAndReadedCount()->text(), "1小时内      阅读:256");
    EXPECT_EQ(cell->shareAndReadedCountLabel()->text(), "分享: ￥0.1/次  |  被浏览: ￥0.06/次");
    EXPECT_EQ(cell->headView()->image()->name(), "headImage");
    const double W = platform::Screen::main().size().width;
    // The info view starts at x 126 and is W - 150 wide, so its right edge is 126 + (W - 150) = W
    // - 24 on any screen width.
    EXPECT_DOUBLE_EQ(cell->infoContentView()->frame().x(), 126);
    EXPECT_DOUBLE_EQ(cell->infoContentView()->frame().width(), W - 150);
}

TEST_F(FeedCellTest, ReuseShowsNewArticleAndWrongTypesShowNothing) {
    auto cell = std::make_shared<PostListTableViewCell>();
    cell->fixCellWithModel(makeArticle("7", 1));
    auto odd = std::make_shared<ArticleModel>();
    odd->title = platform::List{platform::Value(1)};
    odd->read_num = platform::Dictionary{{"a", 1}};
    odd->price_share = "0.2";
    odd->img_url = platform::Value(5);
    // Fields of the wrong type show as empty text, and an image URL that is not text falls back to
    // the placeholder image. The reused cell still takes on the new model.
    cell->fixCellWithModel(odd);
    EXPECT_EQ(cell->title()->text(), "");
    // price_read is never set on odd, so its place in the label stays empty while price_share
    // shows "0.2".
    EXPECT_EQ(cell->shareAndReadedCountLabel()->text(), "分享: ￥0.2/次  |  被浏览: ￥/次");
    EXPECT_EQ(cell->headView()->image()->name(), "headImage");
    EXPECT_EQ(cell->dataModel(), odd);
}

TEST_F(FeedCellTest, TheShareButtonHandsTheRowsArticleToTheDelegate) {
    auto cell = std::make_shared<PostListTableViewCell>();
    auto article = makeArticle("7", 3);
    cell->fixCellWithModel(article);
    // Tapping the button before any delegate is set must do nothing, and the later check that
    // exactly one tap was recorded proves it.
    cell->shareButton()->sendActions(platform::ControlEvent::TouchUpInside);  // no delegate: nothing
    auto taps = std::make_shared<ShareTaps>();
    cell->setDelegate(taps);
    cell->shareButton()->sendActions(platform::ControlEvent::TouchUpInside);
    ASSERT_EQ(taps->tapped.size(), 1u);
    EXPECT_EQ(taps->tapped[0], article);
}
