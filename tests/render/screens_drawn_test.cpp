// Screens of the application drawn as pictures and read back where their
// views lie in the window: a background without artwork (the feed's price
// strip, a chat bubble) is a plain box, with no name to run under the text
// that stands on it.

#include <gtest/gtest.h>

#include <memory>

#include "earning/feed/post_list_table_view_cell.h"
#include "personal/chat/message_cell.h"
#include "platform/render/screen_renderer.h"
#include "tests/render/picture_reading.h"
#include "tests/screens/screens_fixture.h"

namespace pelvar {
namespace {

using platform::Rect;
using platform::render::inkIn;

class ScreensDrawnTest : public screens_testing::ScreensTest {
protected:
    platform::render::Picture draw() { return renderer.render(&window()); }
    // The topmost view on screen of type T.
    template <class T>
    std::shared_ptr<T> topmostShown() {
        std::shared_ptr<T> found;
        window().walk([&](platform::View& view) {
            if (!dynamic_cast<T*>(&view) || !view.isVisible()) return;
            if (!found || view.frameInWindow().y() < found->frameInWindow().y())
                found = std::static_pointer_cast<T>(view.shared_from_this());
        });
        return found;
    }
    platform::render::ScreenRenderer renderer;
};

TEST_F(ScreensDrawnTest, BackgroundsWithoutArtworkArePlainBoxes) {
    // The feed's strip behind the prices, left of the share button over its end.
    auto cell = topmostShown<PostListTableViewCell>();
    ASSERT_TRUE(cell);
    auto strip = cell->shareAndReadedCountBG();
    ASSERT_TRUE(strip && strip->image() && strip->image()->isPlaceholder());
    for (const auto& text : strip->subviews()) text->setHidden(true);
    const Rect stripArea = strip->frameInWindow();
    const double shareLeft = cell->shareButton()->frameInWindow().minX();
    const Rect inStrip{stripArea.x() + 1, stripArea.y() + 1, shareLeft - stripArea.x() - 2, stripArea.height() - 2};
    ASSERT_GT(inStrip.width(), 40);
    EXPECT_EQ(inkIn(draw(), inStrip), 0) << "the strip, its prices hidden";

    // The feedback chat's greeting bubble, its text hidden.
    ASSERT_TRUE(selectTab(3));
    ASSERT_TRUE(tap("意见反馈"));
    auto bubble = topmostShown<MessageCell>();
    ASSERT_TRUE(bubble && bubble->contentBtn);
    ASSERT_TRUE(bubble->contentBtn->currentBackgroundImage());
    bubble->contentBtn->titleLabel().setHidden(true);
    const Rect bubbleArea = bubble->contentBtn->frameInWindow();
    EXPECT_EQ(inkIn(draw(), {bubbleArea.x() + 1, bubbleArea.y() + 1, bubbleArea.width() - 2, bubbleArea.height() - 2}),
              0)
        << "the bubble, its text hidden";
}

}  // namespace
}  // namespace pelvar
