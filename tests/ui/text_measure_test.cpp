// Line breaking and a label's shrinking to its width: which text goes on
// which line, and the font a one-line label is drawn in.

#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/text_measure.h"

namespace platform {
namespace {

std::vector<std::string> lineTexts(const std::string& text, double width) {
    std::vector<std::string> out;
    for (const TextLine& line : wrapText(text, Font::system(10), width)) out.push_back(line.text);
    return out;
}

TEST(TextMeasureTest, NoLineStartsWithAClosingMark) {
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // Wide characters are 10 points each at 10 points.
    const Case cases[] = {
        {"中文中文，中文", 40, {"中文中", "文，中文"}},
        {"中文中文）中文", 40, {"中文中", "文）中文"}},
        {"中文中文。」好", 40, {"中文中", "文。」好"}},
        {"中文中文,中文", 40, {"中文中", "文,中文"}},
        {"中文中，中文", 40, {"中文中，", "中文"}},
        {"中文中文中文", 40, {"中文中文", "中文"}},
        {"（中文）", 0, {"（中文）"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lineTexts(c.text, c.width), c.lines) << c.text;
}

TEST(TextMeasureTest, AOneLineLabelShrinksToItsWidthDownToItsFloor) {
    struct Case {
        std::string text;
        bool adjusts;
        double minimumScale;
        int lines;
        double size;
    };
    // A frame 50 points wide; wide characters are one em each.
    const Case cases[] = {
        {"中文中", true, 0.5, 1, 10},          // fits: its own size
        {"中文中文中文", true, 0.5, 1, 50.0 / 6}, // shrinks to fit
        {"中文中文中文中文中文中文", true, 0.5, 1, 5},  // no smaller than half
        {"中文中文中文中文中文中文", true, 0, 1, 50.0 / 12},
        {"中文中文中文", false, 0.5, 1, 10},  // does not adjust
        {"中文中文中文", true, 0.5, 2, 10},   // more than one line wraps instead
    };
    for (const Case& c : cases) {
        Label label({0, 0, 50, 20});
        label.setFont(Font::system(10));
        label.setText(c.text);
        label.setAdjustsFontSizeToFitWidth(c.adjusts);
        label.setMinimumScaleFactor(c.minimumScale);
        label.setNumberOfLines(c.lines);
        EXPECT_NEAR(label.displayedFont().size, c.size, 1e-9) << c.text;
        EXPECT_EQ(label.font().size, 10) << "the label's own font stays";
    }
}

}  // namespace
}  // namespace platform
