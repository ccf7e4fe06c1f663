// A web page laid out in a screen's width: a table as a grid whose columns
// line up from row to row, as wide as their text when the page has room,
// shrunk to fit it when not (the short columns kept whole, no word broken
// while room allows), every cell's text wrapped within its column, and the
// page's other pieces above and below it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/page_layout.h"

namespace platform {
namespace {

constexpr const char* kIncomeTable =
    "<p>余额：15.50 元</p><table>"
    "<tr><th>时间</th><th>类型</th><th>金额</th><th>说明</th></tr>"
    "<tr><td>2026-12-14 03:35</td><td>好友分成</td><td>0.08</td><td>小红的收益分成</td></tr>"
    "<tr><td>2026-12-08 04:05</td><td>签到红包</td><td>3.00</td><td>连续签到 7 天奖励</td></tr>"
    "</table><p>after</p>";
constexpr std::size_t kColumns = 4;

bool inside(Rect inner, Rect outer) {
    return inner.minX() >= outer.minX() - 1e-9 && inner.maxX() <= outer.maxX() + 1e-9 &&
           inner.minY() >= outer.minY() - 1e-9 && inner.maxY() <= outer.maxY() + 1e-9;
}

// The text drawn in `cell`; none when the cell shows no text.
const PageText* textIn(const PageLayout& layout, Rect cell) {
    for (const PageText& text : layout.texts)
        if (inside(text.frame, cell)) return &text;
    return nullptr;
}

std::vector<std::string> linesOf(const PageText& text) {
    std::vector<std::string> lines;
    for (const TextLine& line : text.lines) lines.push_back(line.text);
    return lines;
}

PageLayout laidOut(const char* html, double width) {
    return layoutPage(HtmlDocument::parse(html, "http://content.test/"), width, {});
}

TEST(PageLayoutTest, ATableIsAGridOfColumnsWithinThePage) {
    for (double width : {600.0, 320.0, 120.0}) {
        SCOPED_TRACE(width);
        const PageLayout layout = laidOut(kIncomeTable, width);
        ASSERT_EQ(layout.cells.size(), 3 * kColumns);
        const auto cell = [&](std::size_t row, std::size_t column) { return layout.cells[row * kColumns + column]; };
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < kColumns; ++column) {
                const Rect here = cell(row, column);
                EXPECT_DOUBLE_EQ(here.minX(), cell(0, column).minX()) << "columns line up";
                EXPECT_DOUBLE_EQ(here.width(), cell(0, column).width());
                EXPECT_GE(here.minX(), kPageMargin);
                EXPECT_LE(here.maxX(), width - kPageMargin + 1e-9) << "within the page";
                if (column > 0) {
                    EXPECT_LT(cell(row, column - 1).maxX(), here.minX()) << "cells apart";
                }
                if (row > 0) {
                    EXPECT_LT(cell(row - 1, column).maxY(), here.minY()) << "rows apart";
                }
                const PageText* text = textIn(layout, here);
                ASSERT_TRUE(text) << row << "," << column << " has its text inside it";
                // (A column narrower than one character holds one a line, drawn narrowed.)
                for (const TextLine& line : text->lines)
                    EXPECT_TRUE(line.width <= text->frame.width() + 1e-9 || decodeUtf8(line.text).size() == 1)
                        << line.text;
                EXPECT_EQ(text->alignment, row == 0 ? TextAlignment::Center : TextAlignment::Left);
                EXPECT_EQ(text->font.bold, row == 0) << "header cells bold";
            }
        }
        // The text before the table above it, the text after it below.
        ASSERT_EQ(layout.texts.front().text, "余额：15.50 元");
        EXPECT_LT(layout.texts.front().frame.maxY(), cell(0, 0).minY());
        ASSERT_EQ(layout.texts.back().text, "after");
        EXPECT_GT(layout.texts.back().frame.minY(), cell(2, 0).maxY());
        EXPECT_GE(layout.height, layout.texts.back().frame.maxY());
    }
}

TEST(PageLayoutTest, ColumnsTakeTheirTextsWidthAndShrinkToFit) {
    const auto cellText = [](const PageLayout& layout, std::size_t row, std::size_t column) {
        return linesOf(*textIn(layout, layout.cells.at(row * kColumns + column)));
    };
    // Room enough: each cell's text on one line, each column as wide as its widest.
    const PageLayout wide = laidOut(kIncomeTable, 600);
    for (std::size_t i = 0; i < wide.cells.size(); ++i) EXPECT_EQ(textIn(wide, wide.cells[i])->lines.size(), 1u) << i;
    EXPECT_LT(wide.cells[2].width(), wide.cells[0].width()) << "the amounts narrower than the times";
    EXPECT_LT(wide.cells.back().maxX(), 600 - kPageMargin) << "no wider than its content";

    // A phone's width: the short columns whole, the long ones wrapped at
    // their spaces and between Chinese characters.
    const PageLayout phone = laidOut(kIncomeTable, 320);
    EXPECT_EQ(cellText(phone, 1, 0), (std::vector<std::string>{"2026-12-14", "03:35"}));
    EXPECT_EQ(cellText(phone, 1, 1), (std::vector<std::string>{"好友分成"}));
    EXPECT_EQ(cellText(phone, 1, 2), (std::vector<std::string>{"0.08"}));
    EXPECT_GT(cellText(phone, 2, 3).size(), 1u);
    EXPECT_NEAR(phone.cells.back().maxX(), 320 - kPageMargin - 2, 1e-6) << "the whole width used";

    // A cell over two columns as wide as both and the space between them;
    // a picture in a cell under its text, no wider than its column.
    const PageLayout spanned = laidOut(
        "<table><tr><td colspan=2>合计</td></tr><tr><td>一</td><td>二<img src='/p.png' width='900' height='90'>"
        "</td></tr></table>",
        320);
    ASSERT_EQ(spanned.cells.size(), 3u);
    EXPECT_DOUBLE_EQ(spanned.cells[0].minX(), spanned.cells[1].minX());
    EXPECT_DOUBLE_EQ(spanned.cells[0].maxX(), spanned.cells[2].maxX());
    ASSERT_EQ(spanned.pictures.size(), 1u);
    const Rect picture = spanned.pictures[0].frame;
    EXPECT_TRUE(inside(picture, spanned.cells[2]));
    EXPECT_GT(picture.minY(), textIn(spanned, spanned.cells[2])->frame.maxY());
    EXPECT_NEAR(picture.width() / picture.height(), 10, 1e-9) << "scaled, not squeezed";
    EXPECT_LE(spanned.cells[2].maxX(), 320 - kPageMargin);
}

// Tables no page needs: very many cells, spans past any width, a cell of a
// million characters, a table in a table in a table: laid out within the
// page, at most a thousand columns drawn.
TEST(PageLayoutTest, HostileTablesStayWithinThePage) {
    std::string manyCells = "<table><tr>";
    for (int i = 0; i < 20000; ++i) manyCells += "<td>" + std::to_string(i) + "</td>";
    std::string wideSpans = "<table><tr>";
    for (int i = 0; i < 50; ++i) wideSpans += "<td colspan=1000>x</td>";
    wideSpans += "</tr><tr><td>a</td><td>b</td></tr></table>";
    const std::string longCell =
        "<table><tr><td>" + std::string(1'000'000, 'w') + "</td><td>" + std::string(300, 'v') + " 短</td></tr></table>";
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<table><tr><td>n";
    for (const std::string& html : {manyCells, wideSpans, longCell, nested}) {
        const PageLayout layout = laidOut(html.c_str(), 320);
        ASSERT_FALSE(layout.cells.empty());
        EXPECT_LE(layout.cells.size(), 20000u);
        for (const Rect& cell : layout.cells) {
            ASSERT_GE(cell.minX(), kPageMargin);
            ASSERT_LE(cell.maxX(), 320 - kPageMargin + 1e-6);
        }
        for (const PageText& text : layout.texts) ASSERT_LE(text.frame.maxX(), 320 - kPageMargin + 1e-6);
    }
    EXPECT_EQ(laidOut(manyCells.c_str(), 320).cells.size(), 1000u) << "cells past the thousandth column left out";
}

}  // namespace
}  // namespace platform
