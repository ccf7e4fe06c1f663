/*
 * Tests of CollectionView's flow layout, cell reuse, tap selection and a data source that has
 * gone. Grid acts as both data source and delegate: it tags each cell with section * 100 + row and
 * gives items a width of one seventh of the bounds less 0.1. When `sized` is false it returns no
 * size, and the view's own item size is used. The fixture builds a 280 by 200 view with zero
 * spacing and a cell factory that counts the cells it makes.
 */
#include "platform/ui/collection_view.h"

#include <gtest/gtest.h>

#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// A grid of numbered items in one or more sections.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    long numberOfSections(CollectionView&) override { return static_cast<long>(counts.size()); }
    // `counts` holds one item count per section.
    long numberOfItems(CollectionView&, long s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath p) override {
        auto cell = view.dequeueReusableCell("item", p);
        if (!cell) return nullptr;
        // Section 1, row 2 would be tagged 102.
        cell->setTag(static_cast<int>(p.section * 100 + p.row));
        return cell;
    }
    std::optional<Size> sizeForItem(CollectionView& view, IndexPath) override {
        if (!sized) return std::nullopt;
        // 280 / 7 = 40, less 0.1 gives 39.9, so seven items use 279.3 of a 280 line.
        return Size{view.bounds().width() / 7 - 0.1, 30};
    }
    void didSelectItem(CollectionView&, IndexPath p) override { selected.push_back(p); }

    std::vector<long> counts{10};
    bool sized = true;
    std::vector<IndexPath> selected;
};

// 39.9 and its multiples are not exact in binary floating point, so each edge is compared within
// 1e-9.
void expectNear(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

class CollectionViewTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        grid = std::make_shared<Grid>();
        view = std::make_shared<CollectionView>(Rect{0, 0, 280, 200});
        // Counting the cells made lets the reuse test see how many were new.
        view->registerCell("item", [this] {
            ++made;
            return std::make_shared<CollectionViewCell>("item");
        });
        view->setMinimumInteritemSpacing(0);
        view->setMinimumLineSpacing(0);
        view->setDataSource(grid);
        view->setDelegate(grid);
    }
    std::shared_ptr<Grid> grid;
    std::shared_ptr<CollectionView> view;
    int made = 0;
};

TEST_F(CollectionViewTest, ItemsFlowInLinesOfAsManyAsFit) {
    view->reloadData();
    ASSERT_EQ(view->numberOfItems(0), 10);
    // Seven items of 39.9 fit a line of 280; the eighth starts the next line.
    expectNear(view->frameForItem({0, 6}), {6 * 39.9, 0, 39.9, 30});
    expectNear(view->frameForItem({0, 7}), {0, 30, 39.9, 30});
    expectNear(view->frameForItem({0, 9}), {2 * 39.9, 30, 39.9, 30});
    // Two lines of 30 give a height of 60; the width is the view's width.
    EXPECT_EQ(view->contentSize(), (Size{280, 60}));
    EXPECT_EQ(view->visibleCells().size(), 10u);
    ASSERT_TRUE(view->cellForItem({0, 9}));
    EXPECT_EQ(view->cellForItem({0, 9})->frame(), view->frameForItem({0, 9}));
    expectNear(view->cellForItem({0, 9})->contentViewPtr()->frame(), {0, 0, 39.9, 30});
    // Item 10 is past the ten items, and section 1 does not exist, so it gives an empty rect.
    EXPECT_FALSE(view->cellForItem({0, 10}));
    EXPECT_EQ(view->frameForItem({1, 0}), Rect{});
}

TEST_F(CollectionViewTest, SpacingInsetsAndSectionsFollowTheSettings) {
    grid->sized = false;
    grid->counts = {3, 2};
    view->setItemSize({100, 40});
    view->setMinimumInteritemSpacing(10);
    view->setMinimumLineSpacing(5);
    // The frames below read this inset as top 8, left 20, bottom 4, right 20, leaving lines from x
    // 20 to 260.
    view->setSectionInset({8, 20, 4, 20});
    view->reloadData();
    // 20 + 100 + 10 + 100 = 230; a third item would end at 340 > 260.
    EXPECT_EQ(view->frameForItem({0, 1}), (Rect{130, 8, 100, 40}));
    // The second line starts at 8 + 40 + 5 = 53.
    EXPECT_EQ(view->frameForItem({0, 2}), (Rect{20, 53, 100, 40}));
    // Section 0 ends at 53 + 40 = 93; its bottom inset 4 and section 1's top inset 8 give 105.
    EXPECT_EQ(view->frameForItem({1, 0}), (Rect{20, 93 + 4 + 8, 100, 40}));
    // 105 + 40, plus section 1's bottom inset of 4.
    EXPECT_DOUBLE_EQ(view->contentSize().height, 105 + 40 + 4);
}

TEST_F(CollectionViewTest, AReloadReusesTheCellsOfTheLastLoad) {
    view->reloadData();
    EXPECT_EQ(made, 10);
    grid->counts = {12};
    view->reloadData();
    // Only two new cells are made: the ten from the first load are used again.
    EXPECT_EQ(made, 12);
    EXPECT_EQ(view->cellForItem({0, 11})->tag(), 11);
    // Twelve subviews: none of the first load's cells are left over.
    EXPECT_EQ(view->subviews().size(), 12u);
}

TEST_F(CollectionViewTest, AFingerOnAnItemTellsTheDelegate) {
    window->addSubview(view);
    // Being added to a window loads the view without a reloadData call.
    EXPECT_TRUE(view->isLoaded());
    ASSERT_TRUE(Finger::tap(*view->cellForItem({0, 8})));
    ASSERT_EQ(grid->selected.size(), 1u);
    EXPECT_EQ(grid->selected[0], (IndexPath{0, 8}));
    // An item past the end cannot be tapped.
    EXPECT_FALSE(view->tapItem({0, 10}));
}

TEST_F(CollectionViewTest, ADataSourceThatHasGoneGivesAnEmptyGrid) {
    view->reloadData();
    // The test's only pointer to the grid is dropped, and the reload then finds no data source:
    // the view does not keep it alive.
    grid.reset();
    view->reloadData();
    EXPECT_EQ(view->numberOfSections(), 0);
    EXPECT_TRUE(view->visibleCells().empty());
}

}  // namespace
}  // namespace platform
