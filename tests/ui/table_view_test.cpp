/*
 * Tests TableView's layout, cell reuse, selection, reloading and scrolling against Rows, which is
 * both data source and delegate over a vector of sections of strings. The first row of each
 * section is 120 tall, later rows fall back to the table's row height, and each section header is
 * 15 tall and tagged 1000 plus its section. Rows counts the cells asked for and the cells newly
 * built, so a test can tell reuse from creation. The fixture makes a grouped table 320 by 400 at y
 * 64 that loads rows only once it is added to the window.
 */
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include "platform/ui/finger.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// A list of sections of texts.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    long numberOfSections(TableView&) override { return static_cast<long>(data.size()); }
    // The section index is used unchecked, so the table must only ask for sections it was told
    // exist.
    long numberOfRows(TableView&, long s) override { return static_cast<long>(data[static_cast<std::size_t>(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
        ++asked;
        // Reuses a cell from the table's pool when one is free; made counts only the cells built
        // new.
        auto cell = table.dequeueReusableCell("cell");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "cell");
            ++made;
        }
        cell->textLabel().setText(data[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)]);
        return cell;
    }
    std::optional<double> heightForRow(TableView&, IndexPath p) override {
        // Null falls back to the table's row height, 44 by default, so row 1 in the first test
        // sits at 15 + 120 = 135.
        if (p.row == 0) return 120;
        return std::nullopt;
    }
    std::optional<double> heightForHeader(TableView&, long) override { return 15; }
    std::shared_ptr<View> viewForHeader(TableView&, long s) override {
        auto v = std::make_shared<View>();
        v->setTag(static_cast<int>(s) + 1000);
        return v;
    }
    // Deselecting at once means no row stays selected after a tap.
    void didSelectRow(TableView& table, IndexPath p) override {
        selected.push_back(p);
        table.deselectRow(p, true);
    }
    std::vector<std::vector<std::string>> data;
    std::vector<IndexPath> selected;
    int made = 0;
    int asked = 0;
};

class TableViewTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        rows = std::make_shared<Rows>();
        table = std::make_shared<TableView>(Rect{0, 64, 320, 400}, TableViewStyle::Grouped);
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    std::shared_ptr<Rows> rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndOldOnesAreReused) {
    rows->data = {std::vector<std::string>(30, "row")};
    rows->data[0][5] = "sixth";
    window->addSubview(table);  // loads when it comes into a window
    EXPECT_EQ(table->numberOfRows(0), 30);
    EXPECT_EQ(table->rowHeight(), 44);
    // Row 0 starts below the 15-high section header and is 120 tall.
    EXPECT_EQ(table->rectForRow({0, 0}), (Rect{0, 15, 320, 120}));
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 135, 320, 44}));
    // Content height is header 15, row 0 of 120, 29 rows of 44, and 18 after the last row.
    EXPECT_DOUBLE_EQ(table->contentSize().height, 15 + 120 + 29 * 44 + 18);
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    EXPECT_LT(visible.size(), 30u);
    EXPECT_EQ(table->cellForRow({0, 5})->textLabel().text(), "sixth");
    // Row 25 lies below the visible area, so it has no cell.
    EXPECT_EQ(table->cellForRow({0, 25}), nullptr);
    EXPECT_EQ(table->headerView(0)->tag(), 1000);
    table->scrollToRow({0, 29}, TableViewScrollPosition::Bottom, false);
    ASSERT_TRUE(table->cellForRow({0, 29}));
    EXPECT_TRUE(table->cellForRow({0, 29})->isVisible());
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    int made = rows->made;
    // Scrolling to the end builds few cells, far fewer than the 30 rows.
    EXPECT_LE(made, 12);
    table->scrollToRow({0, 0}, TableViewScrollPosition::Top, false);
    EXPECT_TRUE(table->cellForRow({0, 0}));
    // Scrolling back reuses the cells let go of, so no new cell is built.
    EXPECT_EQ(rows->made, made);  // all from the reuse pool
    EXPECT_FALSE(table->cellForRow({0, 29}));
}

TEST_F(TableViewTest, ATapSelectsTheRowAndTellsTheDelegate) {
    rows->data = {{"a", "b", "c"}};
    window->addSubview(table);
    auto cell = table->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(Finger::tap(*cell));
    EXPECT_EQ(rows->selected, std::vector<IndexPath>{(IndexPath{0, 1})});
    EXPECT_FALSE(table->indexPathForSelectedRow());  // the delegate deselected it
    // With selection off a tap no longer reaches the delegate.
    table->setAllowsSelection(false);
    Finger::tap(*cell);
    EXPECT_EQ(rows->selected.size(), 1u);
}

TEST_F(TableViewTest, ReloadRowsAsksOnlyThoseAndReloadDataAll) {
    rows->data = {{"a", "b"}, {"c"}};
    window->addSubview(table);
    EXPECT_EQ(table->numberOfSections(), 2);
    int asked = rows->asked;
    rows->data[0][1] = "B";
    // Reloading one row asks the data source for exactly one cell.
    table->reloadRows({{0, 1}});
    EXPECT_EQ(rows->asked, asked + 1);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel().text(), "B");
    rows->data = {};
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    // An empty table has no cells and zero content height.
    EXPECT_EQ(table->contentSize().height, 0);
}

TEST_F(TableViewTest, HeaderAndFooterViewsOfTheTableFrameTheRows) {
    rows->data = {{"a"}};
    auto footer = std::make_shared<View>(Rect{0, 0, 0, 0});
    table->setTableFooterView(footer);
    auto header = std::make_shared<View>(Rect{0, 0, 320, 50});
    table->setTableHeaderView(header);
    table->reloadData();
    // The 50-high table header pushes the section header and rows down by 50.
    EXPECT_EQ(table->rectForRow({0, 0}).y(), 50 + 15);
    EXPECT_EQ(header->superview(), table);
    // The footer follows the header, section header, the 120-high row and 18 more.
    EXPECT_EQ(footer->frame().y(), 50 + 15 + 120 + 18);
}

TEST_F(TableViewTest, ScrollToRowStaysWithinTheContent) {
    rows->data = {std::vector<std::string>(40, "x")};
    window->addSubview(table);
    table->scrollToRow({0, 10}, TableViewScrollPosition::Top, false);
    // Top alignment puts the row's y at the content offset.
    EXPECT_EQ(table->contentOffset().y, table->rectForRow({0, 10}).y());
    table->scrollToRow({0, 39}, TableViewScrollPosition::Top, false);
    // A row near the end cannot reach the top, so the offset is clamped to the maximum.
    EXPECT_EQ(table->contentOffset().y, table->maximumOffset().y);
    table->scrollToRow({3, 0}, TableViewScrollPosition::Top, false);  // no such row: nothing happens
    EXPECT_EQ(table->contentOffset().y, table->maximumOffset().y);
}

}  // namespace
}  // namespace platform
