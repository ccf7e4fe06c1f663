/*
 * Checks the three card heights of NotificationModel against text heights measured with the
 * platform's system font. The screen is set to 375 by 667 before each test. Each card's text
 * height is the measured text plus 5, and the model keeps it in the matching typeNChangeHeight.
 * The card height adds a fixed amount to that text height, and the amount is 46 points larger when
 * the link starts with lowercase "http". The width used for measuring is the screen width less a
 * per-type margin, taken from the screen as it is when the height is asked for.
 */
#include <gtest/gtest.h>

#include "core/models/notification_model.h"
#include "platform/base/instance_registry.h"
#include "platform/ui/font.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_measure.h"

namespace pelvar {
namespace {

class CardHeightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting the shared instances here and in TearDown keeps each test's screen size,
        // including the 320-wide one set mid-test below, from leaking into the next test.
        platform::InstanceRegistry::resetAll();
        // 375 is the width every expected value below subtracts its margin from, e.g. 375 - 64 =
        // 311 for the text card.
        ASSERT_TRUE(platform::Screen::main().setSize({375, 667}));
    }
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    // Returns only the height of the box measureText reports for the text at that font size and
    // width, which is what the model is expected to add its fixed amounts to.
    static double measured(const std::string& text, double fontSize, double width) {
        return platform::measureText(text, platform::Font::system(fontSize),
                                     {width, 0})
            .height;
    }
    // Only content, link and footer are set; every other field keeps its default, so the heights
    // depend on these three alone.
    static NotificationModel card(std::string content, platform::Value link, platform::Value footer) {
        NotificationModel m;
        // GCC 12 at -O3 takes the moved-from Value as freeing storage it never
        // allocated (-Wfree-nonheap-object): a variant frees only what it holds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
        m.content = std::move(content);
#pragma GCC diagnostic pop
        m.link_url = std::move(link);
        m.footer = std::move(footer);
        return m;
    }
    // A short word, a 300-character run with no break and non-Latin text, long enough that its
    // thumb-card height exceeds 55 (asserted below) and so rises above the 60-point floor.
    const std::string longText = std::string(40, 'x') + " " + std::string(300, 'y') + " 多行的消息内容多行的消息内容多行的消息内容";
};

TEST_F(CardHeightTest, TextCardCountsOnlyHttpPrefixesAsLinks) {
    // Text card: font 16, width 375 - 64 = 311, plus 5.
    const double t = measured("hello", 16, 375 - 64) + 5;
    struct Case {
        const char* link;
        double extra;
    };
    const Case cases[] = {{"https://a.example/x", 120}, {"http://a", 120}, {"HTTP://a", 74},
                          {"www.example.org", 74},      {"", 74},         {" http://a", 74}};
    for (const auto& c : cases) {
        auto m = card("hello", c.link, "footer");
        EXPECT_DOUBLE_EQ(m.getType0HeightWithModel(), t + c.extra) << c.link;
        // The change height is the text part alone, whatever the link.
        EXPECT_DOUBLE_EQ(m.type0ChangeHeight, t);
    }
    auto noLink = card("hello", platform::Value(), "footer");
    // A null link value is treated like the empty string: 74.
    EXPECT_DOUBLE_EQ(noLink.getType0HeightWithModel(), t + 74);
}

TEST_F(CardHeightTest, EmptyFooterTakesFourteenPointsOffATextCard) {
    auto withFooter = card(longText, "http://a", "more");
    auto emptyFooter = card(longText, "http://a", "");
    auto noFooter = card(longText, "http://a", platform::Value());
    const double full = withFooter.getType0HeightWithModel();
    // An empty footer string takes 14 points off, while a null footer is counted like a non-empty
    // one.
    EXPECT_DOUBLE_EQ(emptyFooter.getType0HeightWithModel(), full - 14);
    EXPECT_DOUBLE_EQ(noFooter.getType0HeightWithModel(), full);
    EXPECT_DOUBLE_EQ(full, measured(longText, 16, 311) + 5 + 120);
}

TEST_F(CardHeightTest, ThumbCardHasAFloorOfSixtyForShortTexts) {
    auto shortLinked = card("one line", "http://a", "");
    // Short linked thumb card: the text part is raised to the floor of 60, and 60 + 106 gives 166;
    // without a link it is 60 + 60 = 120.
    EXPECT_DOUBLE_EQ(shortLinked.getType1HeightWithModel(), 166);
    EXPECT_DOUBLE_EQ(shortLinked.type1ChangeHeight, 60);
    auto shortPlain = card("one line", "", "");
    EXPECT_DOUBLE_EQ(shortPlain.getType1HeightWithModel(), 120);

    auto tall = card(longText, "", "");
    // Thumb card: font 14, width 375 - 120 = 255, plus 5.
    const double t = measured(longText, 14, 375 - 120) + 5;
    ASSERT_GT(t, 55);
    EXPECT_DOUBLE_EQ(tall.getType1HeightWithModel(), t + 60);
    EXPECT_DOUBLE_EQ(tall.type1ChangeHeight, t);
}

TEST_F(CardHeightTest, BigImageCardAddsItsImageSpace) {
    // Big image card: font 14, width 375 - 70 = 305, plus 5; a link adds 266 and no link adds 220,
    // the same 46-point difference.
    const double t = measured(longText, 14, 375 - 70) + 5;
    auto linked = card(longText, "http://a", "");
    // "mailto:" does not start with "http", so it counts as no link.
    auto plain = card(longText, "mailto:a", "");
    EXPECT_DOUBLE_EQ(linked.getType2HeightWithModel(), t + 266);
    EXPECT_DOUBLE_EQ(plain.getType2HeightWithModel(), t + 220);
    EXPECT_DOUBLE_EQ(plain.type2ChangeHeight, t);
}

TEST_F(CardHeightTest, TheWidthFollowsTheScreen) {
    auto m = card(longText, "", platform::Value());
    const double on375 = m.getType0HeightWithModel();
    // The same model is asked again after the resize, so the expected height is measured at 320 -
    // 64 = 256, and narrower text wraps taller.
    ASSERT_TRUE(platform::Screen::main().setSize({320, 568}));
    const double on320 = m.getType0HeightWithModel();
    EXPECT_DOUBLE_EQ(on320, measured(longText, 16, 320 - 64) + 5 + 74);
    EXPECT_GT(on320, on375);
}

}  // namespace
}  // namespace pelvar
