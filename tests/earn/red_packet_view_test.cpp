// The red packet: its look, its presentation over the screen, its own
// closing after 5 s and the tap beside it.

#include <gtest/gtest.h>

#include "earn_fixture.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "platform/ui/finger.h"

namespace pelvar::testing {
namespace {

// Shows a plain screen in a tab so a red packet has a parent to present from.
class RedPacketViewTest : public EarnTest {
protected:
    void SetUp() override {
        EarnTest::SetUp();
        screen = std::make_shared<platform::ViewController>();
        showInTab(screen);
    }
    // Null when the popup shows nothing or something other than a red packet.
    std::shared_ptr<RedPacketView> shown() const { return std::dynamic_pointer_cast<RedPacketView>(popup().content()); }

    std::shared_ptr<platform::ViewController> screen;
};

TEST_F(RedPacketViewTest, ShareAndSigninPacketsShowPictureAndAmount) {
    struct Case {
        std::shared_ptr<RedPacketView> packet;
        const char* image;
    };
    // The share and sign-in factories build the same layout and differ only in their background
    // image.
    for (const auto& c : {Case{RedPacketView::defaultPopupViewWithPrice(platform::Value(0.1)), "RedPacketViewBG"},
                          Case{RedPacketView::signInPopupViewWithPrice(platform::Value("0.50")), "SigninRedPacketViewBG"}}) {
        const auto& packet = c.packet;
        EXPECT_EQ(packet->frame(), (platform::Rect{0, 0, 126.5, 115.5}));
        ASSERT_TRUE(packet->innerView());
        EXPECT_EQ(packet->innerView()->frame(), (platform::Rect{0, 0, 126.5, 115.5}));
        ASSERT_TRUE(packet->backgroundView() && packet->backgroundView()->image());
        EXPECT_EQ(packet->backgroundView()->image()->name(), c.image);
        auto label = packet->amountLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->frame(), (platform::Rect{0, 80.5, 126.5, 35}));
        EXPECT_EQ(label->font(), platform::Font::system(19));
        EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center);
        EXPECT_EQ(label->textColor(), platform::Color::rgb(243, 235, 54, 1));
        // The picture lies under the amount.
        EXPECT_EQ(packet->innerView()->subviews().front(), packet->backgroundView());
    }
    // The amount reads "+ " followed by the value as given: the number 0.1 gives "+ 0.1", while
    // the text "0.50" keeps its trailing zero.
    EXPECT_EQ(RedPacketView::defaultPopupViewWithPrice(platform::Value(0.1))->amountLabel()->text(), "+ 0.1");
    EXPECT_EQ(RedPacketView::signInPopupViewWithPrice(platform::Value("0.50"))->amountLabel()->text(), "+ 0.50");
}

TEST_F(RedPacketViewTest, CentredAndClosesItselfAfterFiveSeconds) {
    showRedPacketViewWithPrice(screen, platform::Value("0.10"));
    auto packet = shown();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->parentVC().lock(), screen);
    // Centred in the window, with the screen as its parent.
    EXPECT_EQ(packet->center(), window->bounds().center());
    EXPECT_TRUE(packet->isDescendantOf(*window));
    // The packet still shows at 4.9 s and is gone from the popup at 5.1 s. It leaves the window
    // only after a further 0.3 s of closing animation.
    advance(4.9);
    EXPECT_EQ(shown(), packet);
    advance(0.2);
    EXPECT_FALSE(popup().isShowing());
    advance(0.3);  // the closing animation
    EXPECT_FALSE(packet->isDescendantOf(*window));
}

TEST_F(RedPacketViewTest, TapBesideClosesAtOnceLaterCloseIsHarmless) {
    showRedPacketViewWithPrice(screen, platform::Value("0.10"));
    advance(1);
    ASSERT_TRUE(shown());
    // A tap at (10, 10), beside the centred packet, closes it at once.
    ASSERT_TRUE(platform::Finger::tapAt(*window, {10, 10}));
    settle();
    EXPECT_FALSE(popup().isShowing());

    // Another popup shown before the first packet's 5 s are over stays.
    auto other = std::make_shared<platform::View>(platform::Rect{0, 0, 50, 50});
    popup().present(other);
    // When the first packet's 5 s run out, the popup now holds another view and is left alone.
    advance(5);
    EXPECT_EQ(popup().content(), other);
}

TEST_F(RedPacketViewTest, PacketOfAScreenThatWentIsNotClosedByIt) {
    auto packet = RedPacketView::defaultPopupViewWithPrice(platform::Value(1));
    {
        // The parent is destroyed at the end of the block, so the packet's weak parent can no
        // longer be locked.
        auto gone = std::make_shared<platform::ViewController>();
        packet->setParentVC(gone);
    }
    popup().present(packet);
    // Six seconds on, the packet still shows.
    advance(6);
    EXPECT_EQ(popup().content(), packet);
}

TEST_F(RedPacketViewTest, ANewerPacketIsNotClosedByTheOlderOnesTimer) {
    showRedPacketViewWithPrice(screen, platform::Value(1));
    advance(3);
    // The second packet opens at 3 s. The first one's timer, due at 5 s, leaves it alone, and it
    // closes only on its own timer, which is past due at 8.5 s.
    showRedPacketViewWithPrice(screen, platform::Value(2));
    auto second = shown();
    ASSERT_TRUE(second);
    advance(2.5);
    EXPECT_EQ(shown(), second);
    advance(3);
    EXPECT_FALSE(popup().isShowing());
}

}  // namespace
}  // namespace pelvar::testing
