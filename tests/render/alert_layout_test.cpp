// Where an alert's and an action sheet's parts stand: every button a whole
// row inside its box, the rows of a sheet's group one under the other from
// its top (or from under its title) to its bottom, the cancel button apart
// below, and an alert's title, message and buttons in its box in that order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/alert_layout.h"
#include "platform/ui/screen.h"

namespace platform::render {
namespace {

// The 1e-9 slack absorbs floating-point rounding in computed edges.
bool inside(Rect inner, Rect outer) {
    return inner.minX() >= outer.minX() - 1e-9 && inner.maxX() <= outer.maxX() + 1e-9 &&
           inner.minY() >= outer.minY() - 1e-9 && inner.maxY() <= outer.maxY() + 1e-9;
}

// The box that holds all of `rect`; none when no box does.
std::optional<Rect> boxOf(const AlertLayout& layout, Rect rect) {
    for (const Rect& box : layout.boxes)
        if (inside(rect, box)) return box;
    return std::nullopt;
}

// The layouts are computed for a 320 by 568 point screen.
const Size kScreen{320, 568};

TEST(AlertLayoutTest, SheetRowsAreWholeUnderTheTitleOrFromTheTop) {
    struct Case {
        const char* what;
        std::string title;
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
    };
    const Case cases[] = {
        {"withdrawal choices", "", "取消", std::nullopt, {"微信红包提现", "支付宝提现（手续费1元）"}},
        {"photo source", "", "取消", std::nullopt, {"拍照", "从手机相册选取"}},
        {"titled", "选择提现方式", "取消", std::nullopt, {"微信红包提现", "支付宝提现（手续费1元）"}},
        {"long title", std::string(12, 'x') + " 这是一个要折成好几行的很长很长的标题，说明这个选择的后果", "取消",
         "删除", {"保存"}},
        {"destructive, no cancel", "", std::nullopt, "退出登录", {"一", "二", "三"}},
        {"cancel alone", "", "取消", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionSheet sheet(c.title, {}, c.cancel, c.destructive, c.others);
        const AlertLayout layout = layoutAlert(sheet, kScreen);
        // The number of button titles, which must equal the number of placed buttons.
        const long count = static_cast<long>(sheet.buttonTitles().size());
        ASSERT_EQ(static_cast<long>(layout.buttons.size()), count);
        for (const Rect& box : layout.boxes) EXPECT_TRUE(inside(box, {0, 0, kScreen.width, kScreen.height}));

        // The choices: a group whose rows follow each other from its top (or
        // the title's) to its bottom, each one whole.
        std::vector<AlertButtonPlace> choices;
        for (const AlertButtonPlace& place : layout.buttons) {
            // Each button's index equals its position in the vector.
            EXPECT_EQ(place.index, &place - layout.buttons.data()) << "in index order";
            ASSERT_TRUE(boxOf(layout, place.frame)) << "button " << place.index << " whole in a box";
            // Every button except cancel counts as a choice, including a destructive button.
            if (place.index != sheet.cancelButtonIndex()) choices.push_back(place);
        }
        const bool titled = !layout.title.lines.empty();
        EXPECT_EQ(titled, !c.title.empty());
        // With only a cancel button, the layout holds a single box.
        if (choices.empty()) {
            EXPECT_EQ(layout.boxes.size(), 1u) << "the cancel button's box alone";
            continue;
        }
        // The group is the box that holds the first choice.
        const Rect group = *boxOf(layout, choices.front().frame);
        double top = group.minY();
        if (titled) {
            EXPECT_TRUE(inside(layout.title.frame, group));
            // The title lies strictly below the group's top edge, leaving a margin.
            EXPECT_GT(layout.title.frame.minY(), group.minY());
            top = layout.title.frame.maxY();
            EXPECT_GT(choices.front().frame.minY(), top) << "below the title";
        } else {
            EXPECT_DOUBLE_EQ(choices.front().frame.minY(), group.minY()) << "no band above the first";
        }
        // Only a title puts a rule above the first row; each later row has one and starts exactly
        // where the previous row ends.
        EXPECT_EQ(choices.front().ruleAbove, titled);
        for (std::size_t i = 1; i < choices.size(); ++i) {
            EXPECT_DOUBLE_EQ(choices[i].frame.minY(), choices[i - 1].frame.maxY());
            EXPECT_TRUE(choices[i].ruleAbove);
        }
        EXPECT_DOUBLE_EQ(choices.back().frame.maxY(), group.maxY()) << "the last row ends with the group";

        // The cancel button in its own box below the group, at the screen's foot.
        if (c.cancel) {
            const AlertButtonPlace& cancel = layout.buttons.at(static_cast<std::size_t>(sheet.cancelButtonIndex()));
            const Rect box = *boxOf(layout, cancel.frame);
            // The cancel box is exactly the button's frame, and it lies strictly below the group,
            // so a gap separates them.
            EXPECT_EQ(box, cancel.frame);
            EXPECT_GT(box.minY(), group.maxY());
            EXPECT_FALSE(cancel.ruleAbove);
        }
    }
}

TEST(AlertLayoutTest, AlertBoxHoldsTitleMessageAndButtonsInOrder) {
    struct Case {
        std::string title;
        std::string message;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
    };
    const Case cases[] = {
        {"提示", "无法连接网络", "确定", {}},
        {"", "只有内容", "取消", {"确定"}},
        {"只有标题", "", std::nullopt, {"一", "二", "三"}},
        {"", "", "知道了", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + "|" + c.message);
        AlertView alert(c.title, c.message, {}, c.cancel, c.others);
        const AlertLayout layout = layoutAlert(alert, kScreen);
        // An alert has one box, centred vertically; on the 568-point screen its mid point is at
        // 284.
        ASSERT_EQ(layout.boxes.size(), 1u);
        const Rect box = layout.boxes[0];
        EXPECT_TRUE(inside(box, {0, 0, kScreen.width, kScreen.height}));
        EXPECT_NEAR(box.midY(), kScreen.height / 2, 1e-9);
        EXPECT_EQ(layout.title.lines.empty(), c.title.empty());
        EXPECT_EQ(layout.message.lines.empty(), c.message.empty());
        // The title and message frames must lie in the box in that order even when their text is
        // empty.
        EXPECT_TRUE(inside(layout.title.frame, box));
        EXPECT_TRUE(inside(layout.message.frame, box));
        EXPECT_LE(layout.title.frame.maxY(), layout.message.frame.minY());
        ASSERT_EQ(layout.buttons.size(), alert.buttonTitles().size());
        double below = layout.message.frame.maxY();
        for (const AlertButtonPlace& place : layout.buttons) {
            EXPECT_TRUE(inside(place.frame, box)) << "button " << place.index;
            // Every button lies strictly below the message and has a rule above it.
            EXPECT_GT(place.frame.minY(), below) << "under the texts";
            EXPECT_TRUE(place.ruleAbove);
        }
        // Two buttons share a row, and the second has a rule on its left; three buttons get no
        // side-by-side check.
        if (layout.buttons.size() == 2) {
            EXPECT_EQ(layout.buttons[0].frame.minY(), layout.buttons[1].frame.minY()) << "side by side";
            EXPECT_TRUE(layout.buttons[1].ruleLeft);
        }
        // The last button ends at the bottom of the box.
        EXPECT_DOUBLE_EQ(layout.buttons.back().frame.maxY(), box.maxY());
    }
}

}  // namespace
}  // namespace platform::render
