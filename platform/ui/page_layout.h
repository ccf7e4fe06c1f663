#pragma once
// Where a web page's pieces stand when it is shown in a given width, as a
// phone's web view lays them out: text blocks wrapped within the page's
// margins one under the other, pictures at the size the page gives them
// (never wider than the page), and a table as a grid: each column as wide as
// its cells' text wants on one line, the columns shrunk to fit the page when
// they do not (the widest first, none narrower than its longest word while
// room allows), each cell's text wrapped within its column and a row as high
// as its highest cell. Positions are in points from the page's top left; the
// web view's painter draws what this places.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/html_document.h"
#include "platform/ui/label.h"
#include "platform/ui/text_measure.h"

namespace platform {

// Text of a block (a whole one, or the part a table's cell shows).
struct PageText {
    std::size_t block = 0;     // in the document's textBlocks()
    std::size_t location = 0;  // where `text` begins in the block, in Unicode characters
    std::string text;
    // Its lines, each one line of `font` high from the frame's top, placed
    // within the frame's width by `alignment`.
    std::vector<TextLine> lines;
    Font font;
    TextAlignment alignment = TextAlignment::Left;
    Rect frame;
    int heading = 0;  // 1 to 6 for a heading's block, else 0
};

struct PagePicture {
    std::size_t image = 0;  // in the document's images()
    Rect frame;
};

struct PageLayout {
    std::vector<PageText> texts;
    std::vector<PagePicture> pictures;
    // The table cells' frames, for a check that each stays in its place.
    std::vector<Rect> cells;
    // The height of all of it, the bottom margin included.
    double height = 0;
};

// The size of a picture's pixels once it has loaded; none before.
using LoadedPictureSize = std::function<std::optional<Size>(const HtmlImage&)>;

inline constexpr double kPageMargin = 8;
inline constexpr double kPageGap = 6;
inline constexpr double kPageTextSize = 15;
// The size the name of a picture that has not loaded is written in.
inline constexpr double kPagePictureNameSize = 11;

PageLayout layoutPage(const HtmlDocument& page, double width, const LoadedPictureSize& loadedSize);

}  // namespace platform
