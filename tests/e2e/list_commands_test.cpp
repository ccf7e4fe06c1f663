// Lists through the shell: rows printed with their contents, a row tapped by
// its text, pulled down and scrolled to its end; a pager swiped.

#include <gtest/gtest.h>

#include "app/application_device.h"
#include "platform/ui/table_view.h"
#include "tests/e2e/device_fixture.h"

namespace pelvar::shell::testing {
namespace {

// Pushed over the form, it serves a 30-row table of subtitle cells, records each selected row, and
// keeps the lowest and highest vertical offsets seen, so a test can tell whether a gesture went
// past the top or reached the end.
class ArticleList : public platform::ViewController,
                    public platform::TableViewDataSource,
                    public platform::TableViewDelegate {
public:
    std::shared_ptr<platform::TableView> table;
    std::vector<long> selected;
    double lowestOffset = 0;
    double highestOffset = 0;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("文章");
        // Between the navigation bar and the tab bar.
        table = std::make_shared<platform::TableView>(platform::Rect{0, 0, 320, 455});
        // With 60-point rows in a 455-point table about eight rows are on screen at once; the 30
        // rows make content 1800 points high, so "文章 20" has no cell until scrolled to.
        table->setRowHeight(60);
        // Lets the list be dragged below its top even when its content would not need scrolling,
        // which the pull test relies on.
        table->setAlwaysBounceVertical(true);
        // Data source and delegate are held weakly, so the table does not keep its own controller
        // alive.
        auto self = std::static_pointer_cast<ArticleList>(shared_from_this());
        table->setDataSource(std::weak_ptr<platform::TableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<platform::TableViewDelegate>(self));
        view()->addSubview(table);
        table->reloadData();
    }
    long numberOfRows(platform::TableView&, long) override { return 30; }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& t, platform::IndexPath path) override {
        // A reused cell is taken when the table offers one; each row shows "文章 N" over "阅读 N*10",
        // so row 2 reads "文章 2" and "阅读 20".
        auto cell = t.dequeueReusableCell("article");
        if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Subtitle, "article");
        cell->textLabel().setText("文章 " + std::to_string(path.row));
        cell->detailTextLabel().setText("阅读 " + std::to_string(path.row * 10));
        return cell;
    }
    void didSelectRow(platform::TableView&, platform::IndexPath path) override { selected.push_back(path.row); }
    // Both start at 0, so lowestOffset goes negative only for a drag past the top and
    // highestOffset grows only when scrolled down.
    void scrollViewDidScroll(platform::ScrollView& s) override {
        lowestOffset = std::min(lowestOffset, s.contentOffset().y);
        highestOffset = std::max(highestOffset, s.contentOffset().y);
    }
};

class ListCommandsTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        list = std::make_shared<ArticleList>();
        formStack->pushViewController(list, false);
        platform::RunLoop::main().settle();
    }
    // A line that does not parse fails the test and is still returned, as a failed outcome
    // carrying the parser's error.
    Outcome run(const std::string& line) {
        ParsedLine parsed = parseShellLine(line);
        EXPECT_TRUE(parsed.command) << line;
        return parsed.command ? device.perform(*parsed.command) : Outcome::failed(parsed.error);
    }

    ApplicationDevice device{ApplicationDevice::Time::Virtual};
    std::shared_ptr<ArticleList> list;
};

// Rows print as "row SECTION.ROW: title | detail"; the taps select row 3 by title, row 2 by its
// detail "阅读 20", and row 1 by a quoted title, giving {3, 2, 1}.
TEST_F(ListCommandsTest, RowsArePrintedWithTheirTextsAndTappedByThem) {
    std::string screen = device.screen();
    EXPECT_NE(screen.find("  row 0.0: 文章 0 | 阅读 0\n  row 0.1: 文章 1 | 阅读 10\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("文章 20"), std::string::npos) << "rows out of view have no cells";
    EXPECT_TRUE(run("tap 文章 3").ok) << "a text ending in a number is taken whole when it is on screen";
    EXPECT_TRUE(run("tap 阅读 20").ok);
    EXPECT_TRUE(run("tap \"文章 1\"").ok);
    EXPECT_EQ(list->selected, (std::vector<long>{3, 2, 1}));
}

// "more" must scroll at least to the table's maximum offset, bringing row 29 on screen; from
// offset 0 "pull" must drag below -60, one row's height, and then settle back at 0.
TEST_F(ListCommandsTest, MoreScrollsToEndAndPullDragsFromTop) {
    Outcome more = run("more");
    ASSERT_TRUE(more.ok) << more.reason;
    EXPECT_GE(list->highestOffset, list->table->maximumOffset().y);
    EXPECT_NE(device.screen().find("文章 29"), std::string::npos) << device.screen();
    EXPECT_TRUE(run("expect 文章 29").ok);

    list->table->setContentOffset({0, 0});
    Outcome pull = run("pull");
    ASSERT_TRUE(pull.ok) << pull.reason;
    EXPECT_LT(list->lowestOffset, -60) << "the list was pulled past its top";
    EXPECT_EQ(list->table->contentOffset().y, 0) << "and came back to rest";
}

// A plain controller on top leaves neither a table nor a paging scroll view, and each gesture
// answers with its own reason.
TEST_F(ListCommandsTest, WithoutAListOrPagerTheGesturesSaySo) {
    formStack->pushViewController(std::make_shared<platform::ViewController>(), false);
    platform::RunLoop::main().settle();
    EXPECT_EQ(run("pull").reason, "no list on screen to pull");
    EXPECT_EQ(run("swipe left").reason, "nothing on screen pages sideways");
}

// A paging scroll view three 320-point pages wide with no table in it.
class Pager : public platform::ViewController, public platform::ScrollViewDelegate {
public:
    std::shared_ptr<platform::ScrollView> pages;
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        pages = std::make_shared<platform::ScrollView>(platform::Rect{0, 64, 320, 455});
        pages->setPagingEnabled(true);
        pages->setContentSize({320 * 3, 455});
        view()->addSubview(pages);
    }
};

// Each swipe moves exactly one page: left from 0 to 320, left again to 640, right back to 320.
TEST_F(ListCommandsTest, SwipePagesSideways) {
    auto pager = std::make_shared<Pager>();
    formStack->pushViewController(pager, false);
    platform::RunLoop::main().settle();
    ASSERT_TRUE(run("swipe left").ok);
    EXPECT_EQ(pager->pages->contentOffset().x, 320);
    ASSERT_TRUE(run("swipe left").ok);
    EXPECT_EQ(pager->pages->contentOffset().x, 640);
    ASSERT_TRUE(run("swipe right").ok);
    EXPECT_EQ(pager->pages->contentOffset().x, 320);
}

}  // namespace
}  // namespace pelvar::shell::testing
