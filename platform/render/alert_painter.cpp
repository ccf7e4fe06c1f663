/*
 * Paints one open alert or action sheet over what is already drawn. It dims the whole drawing
 * first, then asks layoutAlert where the parts go and fills them in: each rounded box, then the
 * title and message lines, then each button row with its hairlines and title. Colours and fonts
 * are chosen here, while the layout only supplies frames, lines and which hairlines to draw. The
 * caller's Cairo state is restored on return, so the dim colour and the paths do not leak into
 * later drawing.
 */
#include "platform/render/alert_painter.h"

#include "platform/render/alert_layout.h"

namespace platform::render {
namespace {

// Black at 40% alpha, painted over everything beneath so the alert stands out against the dimmed
// screen.
const Color kDim = Color::black().withAlpha(0.4);
const Color kBox = Color::white(0.97);
const Color kSeparator = Color::white(0.8);
const Color kSheetTitle = Color::white(0.45);
const Color kDestructive = Color::redColor();

// Each line gets its own row, one font line height below the last, starting at the frame's top and
// centred across its width. A line still too wide is clipped, not given an ellipsis. A text with
// no lines draws nothing.
void drawText(PaintContext& paint, const AlertText& text, Color color) {
    double y = text.frame.minY();
    for (const auto& line : text.lines) {
        paint.text.drawLine(paint.cr, singleLine(line.text, text.font, text.frame.width(), LineBreakMode::Clip),
                            text.font, color, {text.frame.minX(), y, text.frame.width(), text.font.lineHeight()},
                            TextAlignment::Center);
        y += text.font.lineHeight();
    }
}

void fillBox(cairo_t* cr, Rect box) {
    roundedRect(cr, box, kAlertCornerRadius);
    setColor(cr, kBox);
    cairo_fill(cr);
}

// A filled rectangle rather than a stroked line, so a 0.5-point hairline covers exactly its half
// point along the row's edge.
void separator(cairo_t* cr, double x, double y, double width, double height) {
    cairo_rectangle(cr, x, y, width, height);
    setColor(cr, kSeparator);
    cairo_fill(cr);
}

void drawButton(PaintContext& paint, const std::string& title, Font font, Color color, Rect row) {
    // The title keeps kAlertButtonInset clear on each side of the row, so a long title is cut with
    // a trailing ellipsis before it reaches the box's edge.
    const Rect room{row.minX() + kAlertButtonInset, row.minY(), row.width() - 2 * kAlertButtonInset, row.height()};
    paint.text.drawLine(paint.cr, singleLine(title, font, room.width(), LineBreakMode::TruncateTail), font, color,
                        room, TextAlignment::Center);
}

// The cancel button bold; a sheet's buttons larger, its destructive one red.
std::pair<Font, Color> buttonLook(const AlertView& alert, long index) {
    const bool sheet = alert.style() == AlertView::Style::ActionSheet;
    const double size = sheet ? 20 : 17;
    // The cancel index is checked for both styles, so an alert's cancel button is bold too; the
    // destructive red applies only to sheets.
    const Font font = index == alert.cancelButtonIndex() ? Font::boldSystem(size) : Font::system(size);
    const bool destructive = sheet && index == alert.destructiveButtonIndex();
    return {font, destructive ? kDestructive : Color::systemBlue()};
}

}  // namespace

void paintAlert(const AlertView& alert, Size screen, PaintContext& paint) {
    cairo_t* cr = paint.cr;
    // Restores the caller's source colour, path and transform when painting ends.
    SavedState saved(cr);
    setColor(cr, kDim);
    // cairo_paint covers the whole clip, not just the screen size, so everything drawn before is
    // dimmed.
    cairo_paint(cr);
    const AlertLayout layout = layoutAlert(alert, screen);
    for (const Rect& box : layout.boxes) fillBox(cr, box);
    const bool sheet = alert.style() == AlertView::Style::ActionSheet;
    drawText(paint, layout.title, sheet ? kSheetTitle : Color::black());
    drawText(paint, layout.message, sheet ? kSheetTitle : Color::black());
    for (const AlertButtonPlace& place : layout.buttons) {
        const Rect row = place.frame;
        if (place.ruleAbove) separator(cr, row.minX(), row.minY(), row.width(), 0.5);
        if (place.ruleLeft) separator(cr, row.minX(), row.minY(), 0.5, row.height());
        const auto [font, color] = buttonLook(alert, place.index);
        // The layout's index picks both the title and, through buttonLook, its font and colour.
        drawButton(paint, alert.buttonTitles()[static_cast<std::size_t>(place.index)], font, color, row);
    }
}

}  // namespace platform::render
