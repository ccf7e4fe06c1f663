#include "platform/render/alert_painter.h"

#include <algorithm>

#include "platform/ui/text_measure.h"

namespace platform::render {
namespace {

const Color kDim = Color::black().withAlpha(0.4);
const Color kBox = Color::white(0.97);
const Color kSeparator = Color::white(0.8);
const Color kSheetTitle = Color::white(0.45);
const Color kDestructive = Color::redColor();
constexpr double kRadius = 13;
constexpr double kAlertWidth = 270;
constexpr double kPadding = 16;
constexpr double kAlertRow = 44;
constexpr double kSheetRow = 57;
constexpr double kSheetMargin = 8;

struct Block {
    std::vector<TextLine> lines;
    Font font;
    Color color;
};

Block wrapped(const std::string& text, Font font, Color color, double width, double maxHeight) {
    Block block{wrapText(text, font, width), font, color};
    const auto fit = static_cast<std::size_t>(std::max(0.0, maxHeight / font.lineHeight()));
    if (block.lines.size() > fit) block.lines.resize(fit);
    return block;
}

double height(const Block& block) { return block.font.lineHeight() * static_cast<double>(block.lines.size()); }

double drawBlock(PaintContext& paint, const Block& block, double x, double y, double width) {
    for (const auto& line : block.lines) {
        paint.text.drawLine(paint.cr, singleLine(line.text, block.font, width, LineBreakMode::Clip), block.font,
                            block.color, {x, y, width, block.font.lineHeight()}, TextAlignment::Center);
        y += block.font.lineHeight();
    }
    return y;
}

void fillBox(cairo_t* cr, Rect box) {
    roundedRect(cr, box, kRadius);
    setColor(cr, kBox);
    cairo_fill(cr);
}

void separator(cairo_t* cr, double x, double y, double width, double height) {
    cairo_rectangle(cr, x, y, width, height);
    setColor(cr, kSeparator);
    cairo_fill(cr);
}

void button(PaintContext& paint, const std::string& title, Font font, Color color, Rect row) {
    paint.text.drawLine(paint.cr, singleLine(title, font, row.width() - 2 * kSheetMargin, LineBreakMode::TruncateTail),
                        font, color, {row.x() + kSheetMargin, row.y(), row.width() - 2 * kSheetMargin, row.height()},
                        TextAlignment::Center);
}

void paintAlertBox(const AlertView& alert, Size screen, PaintContext& paint) {
    const auto& titles = alert.buttonTitles();
    const double width = std::min(kAlertWidth, screen.width - 2 * kSheetMargin);
    const double textWidth = width - 2 * kPadding;
    const bool sideBySide = titles.size() == 2;
    const double rows = titles.empty() ? 0 : sideBySide ? kAlertRow : kAlertRow * static_cast<double>(titles.size());
    const double roomForText = std::max(0.0, screen.height - 2 * kPadding - rows - 2 * kPadding);
    const Block title = wrapped(alert.title(), Font::boldSystem(17), Color::black(), textWidth, roomForText);
    const Block message = wrapped(alert.message(), Font::system(13), Color::black(), textWidth, roomForText - height(title));
    const double textHeight = height(title) + height(message) + (title.lines.empty() || message.lines.empty() ? 0 : 4);
    const double boxHeight = kPadding + textHeight + kPadding + rows;
    const Rect box{(screen.width - width) / 2, (screen.height - boxHeight) / 2, width, boxHeight};

    cairo_t* cr = paint.cr;
    fillBox(cr, box);
    double y = drawBlock(paint, title, box.x() + kPadding, box.y() + kPadding, textWidth);
    if (!title.lines.empty()) y += 4;
    y = drawBlock(paint, message, box.x() + kPadding, y, textWidth) + kPadding;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const bool cancel = static_cast<long>(i) == alert.cancelButtonIndex();
        const Font font = cancel ? Font::boldSystem(17) : Font::system(17);
        Rect row{box.x(), y, width, kAlertRow};
        if (sideBySide) row = {box.x() + (i == 0 ? 0 : width / 2), y, width / 2, kAlertRow};
        separator(cr, row.x(), row.y(), row.width(), 0.5);
        if (sideBySide && i == 1) separator(cr, row.x(), row.y(), 0.5, row.height());
        button(paint, titles[i], font, Color::systemBlue(), row);
        if (!sideBySide) y += kAlertRow;
    }
}

void paintSheet(const AlertView& alert, Size screen, PaintContext& paint) {
    const auto& titles = alert.buttonTitles();
    const double width = screen.width - 2 * kSheetMargin;
    const long cancelIndex = alert.cancelButtonIndex();
    const bool hasCancel = cancelIndex >= 0 && static_cast<std::size_t>(cancelIndex) < titles.size();
    const Block title = wrapped(alert.title(), Font::system(13), kSheetTitle, width - 2 * kPadding, screen.height / 3);
    const double titleHeight = title.lines.empty() ? 0 : height(title) + 2 * kPadding;
    const double others = static_cast<double>(titles.size() - (hasCancel ? 1 : 0));
    const double groupHeight = titleHeight + kSheetRow * others;
    double bottom = screen.height - kSheetMargin;

    cairo_t* cr = paint.cr;
    if (hasCancel) {
        const Rect cancelBox{kSheetMargin, bottom - kSheetRow, width, kSheetRow};
        fillBox(cr, cancelBox);
        button(paint, titles[static_cast<std::size_t>(cancelIndex)], Font::boldSystem(20), Color::systemBlue(), cancelBox);
        bottom = cancelBox.y() - kSheetMargin;
    }
    if (groupHeight <= 0) return;
    const Rect group{kSheetMargin, bottom - groupHeight, width, groupHeight};
    fillBox(cr, group);
    double y = drawBlock(paint, title, group.x() + kPadding, group.y() + kPadding, width - 2 * kPadding);
    if (!title.lines.empty()) y += kPadding;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (hasCancel && i == static_cast<std::size_t>(cancelIndex)) continue;
        const Rect row{group.x(), y, width, kSheetRow};
        if (y > group.y()) separator(cr, row.x(), row.y(), row.width(), 0.5);
        const bool destructive = static_cast<long>(i) == alert.destructiveButtonIndex();
        button(paint, titles[i], Font::system(20), destructive ? kDestructive : Color::systemBlue(), row);
        y += kSheetRow;
    }
}

}  // namespace

void paintAlert(const AlertView& alert, Size screen, PaintContext& paint) {
    cairo_t* cr = paint.cr;
    SavedState saved(cr);
    setColor(cr, kDim);
    cairo_paint(cr);
    if (alert.style() == AlertView::Style::ActionSheet) paintSheet(alert, screen, paint);
    else paintAlertBox(alert, screen, paint);
}

}  // namespace platform::render
