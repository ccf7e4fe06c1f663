#include "platform/ui/page_layout.h"

#include <algorithm>
#include <numeric>

#include "platform/base/text.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

// Between a table's cells and around them, and between a cell's edge and
// its content (left and right, top and bottom).
constexpr double kCellSpacing = 2;
constexpr double kCellPaddingX = 4;
constexpr double kCellPaddingY = 2;
// Between a cell's text and a picture under it.
constexpr double kCellGap = 2;
// The width text is wrapped in where it has none: a character a line.
constexpr double kNarrowestWrap = 0.01;
// A table's cells past this column are not drawn (their text stays in the
// page's text).
constexpr std::size_t kMaxColumns = HtmlTable::kMaxColumnSpan;

Font headingFont(int level) {
    static constexpr double kSizes[] = {20, 18, 16};
    return Font::boldSystem(level >= 1 && level <= 3 ? kSizes[level - 1] : kPageTextSize);
}

// The size a picture of a page takes: the size the page gives it (a side it
// leaves out follows the picture's shape), else the picture's own once it
// has loaded, else a box that holds its alternative text; never wider than
// `room`.
Size pictureSize(const HtmlImage& picture, const std::optional<Size>& loaded, double room) {
    const Size natural = loaded.value_or(Size{});
    const bool shaped = natural.width > 0 && natural.height > 0;
    double w = picture.width.value_or(0), h = picture.height.value_or(0);
    if (w <= 0 && h <= 0) {
        w = natural.width;
        h = natural.height;
    } else if (w <= 0) {
        w = shaped ? h * natural.width / natural.height : h;
    } else if (h <= 0) {
        h = shaped ? w * natural.height / natural.width : w;
    }
    if (!(w > 0 && h > 0)) {
        w = std::max(Image::kPlaceholderSize.width, textWidth(picture.alt, Font::system(kPagePictureNameSize)) + 8);
        h = Image::kPlaceholderSize.height;
    }
    if (w > room && room > 0) {
        h *= room / w;
        w = room;
    }
    return {w, h};
}

// What a table's cell holds, and where it stands in the grid.
struct GridCell {
    const HtmlTableCell* cell;
    std::size_t block;
    std::string text;
    std::size_t column;
    std::size_t span;
    std::vector<std::pair<std::size_t, Size>> pictures;  // image index, size at most the page's width
    Font font;
    // The narrowest the cell can be without breaking a word or cutting a
    // picture, and the width its text takes on one line; padding included.
    double least = 0;
    double most = 0;
};

// Widths for columns that want `most` and can do with `least` (each at
// most its `most`), within `room`: all they want when it fits; else the
// widest are narrowed first, to one width, none below its least; and when
// even the least do not fit, each its least in proportion.
std::vector<double> fitColumns(const std::vector<double>& least, const std::vector<double>& most, double room) {
    const double sumLeast = std::accumulate(least.begin(), least.end(), 0.0);
    const double sumMost = std::accumulate(most.begin(), most.end(), 0.0);
    if (sumMost <= room) return most;
    std::vector<double> widths(least.size());
    if (sumLeast >= room) {
        for (std::size_t i = 0; i < least.size(); ++i)
            widths[i] = sumLeast > 0 ? least[i] * room / sumLeast : room / static_cast<double>(least.size());
        return widths;
    }
    // The one width the narrowed columns share: the widths grow with it.
    double low = 0, high = *std::max_element(most.begin(), most.end());
    const auto widthsAt = [&](double cap) {
        double sum = 0;
        for (std::size_t i = 0; i < least.size(); ++i) sum += widths[i] = std::clamp(cap, least[i], most[i]);
        return sum;
    };
    for (int step = 0; step < 60; ++step) {
        const double cap = (low + high) / 2;
        (widthsAt(cap) > room ? high : low) = cap;
    }
    widthsAt(low);
    return widths;
}

class PageLayouter {
public:
    PageLayouter(const HtmlDocument& page, double width, const LoadedPictureSize& loadedSize)
        : page_(page), loadedSize_(loadedSize), room_(std::max(0.0, width - 2 * kPageMargin)) {}

    PageLayout run() {
        for (const HtmlPiece& piece : page_.pieces()) {
            switch (piece.kind) {
                case HtmlPiece::Kind::Text: {
                    const Font font = piece.heading > 0 ? headingFont(piece.heading) : Font::system(kPageTextSize);
                    const std::string& text = page_.textBlocks()[piece.index];
                    y_ = addText(piece.index, 0, text, font, TextAlignment::Left, {kPageMargin, y_, room_, 0},
                                 piece.heading)
                             .maxY() +
                         kPageGap;
                    break;
                }
                case HtmlPiece::Kind::Image: {
                    const Size size = pictureOf(piece.index, room_);
                    layout_.pictures.push_back({piece.index, {kPageMargin, y_, size.width, size.height}});
                    y_ += size.height + kPageGap;
                    break;
                }
                case HtmlPiece::Kind::Table:
                    y_ = table(page_.tables()[piece.index]) + kPageGap;
                    break;
            }
        }
        layout_.height = page_.pieces().empty() ? 0 : y_ - kPageGap + kPageMargin;
        return std::move(layout_);
    }

private:
    Size pictureOf(std::size_t image, double room) const {
        const HtmlImage& picture = page_.images()[image];
        return pictureSize(picture, loadedSize_ ? loadedSize_(picture) : std::nullopt, room);
    }

    // Places `text` wrapped within `frame`'s width from its top; the frame it takes.
    Rect addText(std::size_t block, std::size_t location, const std::string& text, const Font& font,
                 TextAlignment alignment, Rect frame, int heading) {
        // Wrapped within the frame even where it has no width (0 would not wrap at all).
        const double wrapWidth = std::max(frame.width(), kNarrowestWrap);
        PageText placed{block, location, text, wrapText(text, font, wrapWidth), font, alignment, frame, heading};
        placed.frame.size.height = font.lineHeight() * static_cast<double>(placed.lines.size());
        const Rect taken = placed.frame;
        if (!placed.lines.empty()) layout_.texts.push_back(std::move(placed));
        return taken;
    }

    // The cells of `table` in their grid columns, with what each holds.
    std::vector<std::vector<GridCell>> gridOf(const HtmlTable& table, std::size_t& columns) const {
        std::vector<std::vector<GridCell>> rows;
        columns = 0;
        for (const HtmlTableRow& row : table.rows) {
            const std::u32string rowText = row.block ? decodeUtf8(page_.textBlocks()[*row.block]) : std::u32string();
            std::vector<GridCell> cells;
            std::size_t column = 0;
            for (const HtmlTableCell& cell : row.cells) {
                if (column >= kMaxColumns) break;
                const std::size_t span = std::min(static_cast<std::size_t>(cell.columnSpan), kMaxColumns - column);
                const std::size_t from = std::min(cell.location, rowText.size());
                GridCell placed{&cell, row.block.value_or(0),
                                encodeUtf8(std::u32string_view(rowText).substr(from, cell.length)), column, span, {},
                                cell.header ? Font::boldSystem(kPageTextSize) : Font::system(kPageTextSize)};
                double pictures = 0;
                for (std::size_t image : cell.images) {
                    const Size size = pictureOf(image, room_);
                    placed.pictures.push_back({image, size});
                    pictures = std::max(pictures, size.width);
                }
                placed.least = std::max(narrowestTextWidth(placed.text, placed.font), pictures) + 2 * kCellPaddingX;
                placed.most = std::max(textWidth(placed.text, placed.font), pictures) + 2 * kCellPaddingX;
                cells.push_back(std::move(placed));
                column += span;
            }
            columns = std::max(columns, column);
            rows.push_back(std::move(cells));
        }
        return rows;
    }

    // Lays out `table` from y_; the y under it.
    double table(const HtmlTable& table) {
        std::size_t columns = 0;
        const std::vector<std::vector<GridCell>> rows = gridOf(table, columns);
        if (columns == 0) return y_;

        // What each column wants: its single cells', then what cells over
        // several columns want more, shared evenly among their columns.
        std::vector<double> least(columns, 0), most(columns, 0);
        for (const auto& row : rows)
            for (const GridCell& cell : row)
                if (cell.span == 1) {
                    least[cell.column] = std::max(least[cell.column], cell.least);
                    most[cell.column] = std::max(most[cell.column], cell.most);
                }
        const auto widen = [&](std::vector<double>& wants, const GridCell& cell, double want) {
            const auto first = wants.begin() + static_cast<std::ptrdiff_t>(cell.column);
            const double has = std::accumulate(first, first + static_cast<std::ptrdiff_t>(cell.span), 0.0) +
                               kCellSpacing * static_cast<double>(cell.span - 1);
            if (want <= has) return;
            for (auto it = first; it != first + static_cast<std::ptrdiff_t>(cell.span); ++it)
                *it += (want - has) / static_cast<double>(cell.span);
        };
        for (const auto& row : rows)
            for (const GridCell& cell : row)
                if (cell.span > 1) {
                    widen(least, cell, cell.least);
                    widen(most, cell, cell.most);
                }
        for (std::size_t i = 0; i < columns; ++i) most[i] = std::max(most[i], least[i]);
        // So many columns that their spacing does not fit narrow it too.
        const double spacing = std::min(kCellSpacing, room_ / static_cast<double>(columns + 1));
        const double room = std::max(0.0, room_ - spacing * static_cast<double>(columns + 1));
        const std::vector<double> widths = fitColumns(least, most, room);
        std::vector<double> lefts(columns + 1, kPageMargin + spacing);
        for (std::size_t i = 0; i < columns; ++i) lefts[i + 1] = lefts[i] + widths[i] + spacing;

        double top = y_ + kCellSpacing;
        for (const auto& row : rows) {
            // Each cell's content first at the row's top, then all moved to
            // the middle of the row once its height is known.
            struct Placed {
                Rect frame;
                // Its text and pictures in the layout's lists, [first, end).
                std::pair<std::size_t, std::size_t> texts, pictures;
                double height;  // of its content
            };
            std::vector<Placed> placed;
            double rowHeight = 0;
            for (const GridCell& cell : row) {
                const double left = lefts[cell.column];
                const double width = lefts[cell.column + cell.span] - spacing - left;
                const double padding = std::min(kCellPaddingX, width / 2);
                const double inner = width - 2 * padding;
                const double contentTop = top + kCellPaddingY;
                Placed p{{left, top, width, 0}, {layout_.texts.size(), 0}, {layout_.pictures.size(), 0}, 0};
                const Rect text = addText(cell.block, cell.cell->location, cell.text, cell.font,
                                          cell.cell->header ? TextAlignment::Center : TextAlignment::Left,
                                          {left + padding, contentTop, inner, 0}, 0);
                double y = text.maxY();
                for (const auto& [image, size] : cell.pictures) {
                    if (y > contentTop) y += kCellGap;
                    const double scale = size.width > inner ? inner / size.width : 1;
                    layout_.pictures.push_back(
                        {image, {left + padding, y, size.width * scale, size.height * scale}});
                    y += size.height * scale;
                }
                p.texts.second = layout_.texts.size();
                p.pictures.second = layout_.pictures.size();
                p.height = y - contentTop;
                rowHeight = std::max(rowHeight, p.height + 2 * kCellPaddingY);
                placed.push_back(p);
            }
            for (Placed& p : placed) {
                p.frame.size.height = rowHeight;
                const double down = (rowHeight - 2 * kCellPaddingY - p.height) / 2;
                for (std::size_t i = p.texts.first; i < p.texts.second; ++i) layout_.texts[i].frame.origin.y += down;
                for (std::size_t i = p.pictures.first; i < p.pictures.second; ++i)
                    layout_.pictures[i].frame.origin.y += down;
                layout_.cells.push_back(p.frame);
            }
            top += rowHeight + kCellSpacing;
        }
        return top;
    }

    const HtmlDocument& page_;
    const LoadedPictureSize& loadedSize_;
    double room_;
    double y_ = kPageMargin;
    PageLayout layout_;
};

}  // namespace

PageLayout layoutPage(const HtmlDocument& page, double width, const LoadedPictureSize& loadedSize) {
    return PageLayouter(page, width, loadedSize).run();
}

}  // namespace platform
