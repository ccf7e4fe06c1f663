/*
 * Draws what each kind of view shows of its own, chosen by the view's dynamic type. drawContent()
 * runs before the subviews and drawOverSubviews() after them. Each drawer works in the view's own
 * coordinates, from an origin at its top-left, and multiplies its colours by the opacity it is
 * given. Text is split into lines by labelLines, singleLine or placedLines and drawn one line at a
 * time through paint.text. Lines, page pictures and page texts that lie wholly outside the current
 * clip rows are skipped before any drawing is done.
 */
#include "platform/render/view_content.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kit/busy_view.h"
#include "platform/render/text_lines.h"
#include "platform/render/views_in_front.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/page_layout.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/web_view.h"

namespace platform::render {
namespace {

const Color kPlaceholderText = Color::white(0.7);
const Color kFieldEdge = Color::white(0.8);
const Color kHairline = Color::white(0.7);
const Color kDisclosure = Color::white(0.78);
const Color kPageText = Color::white(0.2);
// The horizontal inset on each side of the text in a bordered field; for a field 100 wide, the
// text box is 86 wide and starts at x = 7.
constexpr double kFieldInset = 7;

// Uses only the frame's size, placed at the origin, so content ignores the view's bounds origin.
Rect ownBounds(const View& view) { return {0, 0, view.frame().width(), view.frame().height()}; }

// The top of the clip area, and its bottom, in the current coordinates.
std::pair<double, double> clipRows(cairo_t* cr) {
    double x0, y0, x1, y1;
    // Called after clipToBounds, so the extents are already limited to the view; callers use only
    // the vertical pair to skip rows.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    return {y0, y1};
}

void clipToBounds(cairo_t* cr, Rect bounds) {
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    cairo_clip(cr);
}

// A button's title has the button's width about its centre: the button lays
// its title out anew when the title's font changes.
Rect titleRoom(const Label& label, Rect bounds) {
    auto* button = dynamic_cast<Button*>(label.superview().get());
    if (!button || &button->titleLabel() != &label) return bounds;
    const double centre = label.frame().midX();
    // For a button 200 wide whose label is 60 wide and centred at 120, half is min(120, 80) = 80.
    // The room becomes 160 wide around the label's own centre, running from -50 to 110 in label
    // coordinates.
    const double half = std::min(centre, button->frame().width() - centre);
    // Written with a negated comparison so that a NaN half also keeps the label's own bounds.
    if (!(2 * half > bounds.width())) return bounds;
    return {bounds.midX() - half, bounds.y(), 2 * half, bounds.height()};
}

void drawLabel(Label& label, PaintContext& paint, double opacity) {
    const Rect bounds = titleRoom(label, ownBounds(label));
    if (bounds.isEmpty() || label.text().empty()) return;
    const std::vector<ShownLine> lines = labelLines(label, bounds.width());
    const Font font = label.displayedFont();
    const double lineHeight = font.lineHeight();
    const double top = (bounds.height() - lineHeight * static_cast<double>(lines.size())) / 2;
    const AttributedText* attributed = label.attributedText() ? &*label.attributedText() : nullptr;
    const Color color = label.textColor().withAlpha(label.textColor().alpha * opacity);

    SavedState saved(paint.cr);
    clipToBounds(paint.cr, bounds);
    const auto [clipTop, clipBottom] = clipRows(paint.cr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Rect box{bounds.x(), top + lineHeight * static_cast<double>(i), bounds.width(), lineHeight};
        // Skips any line box that lies wholly above or below the clipped area.
        if (box.maxY() < clipTop || box.minY() > clipBottom) continue;
        paint.text.drawLine(paint.cr, lines[i], font, color, box, label.textAlignment(), attributed);
    }
}

void drawField(TextField& field, PaintContext& paint, double opacity) {
    const Rect bounds = ownBounds(field);
    if (bounds.isEmpty()) return;
    cairo_t* cr = paint.cr;
    SavedState saved(cr);
    double inset = 0;
    if (field.borderStyle() != TextBorderStyle::None) {
        inset = kFieldInset;
        const double radius = field.borderStyle() == TextBorderStyle::RoundedRect ? 5 : 0;
        // The white fill is only drawn for a rounded field with no background colour.
        if (field.borderStyle() == TextBorderStyle::RoundedRect && field.backgroundColor().isClear()) {
            roundedRect(cr, bounds, radius);
            setColor(cr, Color::whiteColor(), opacity);
            cairo_fill(cr);
        }
        // The rectangle is inset by 0.25, so the 0.5-wide stroke lies wholly inside the bounds.
        roundedRect(cr, {0.25, 0.25, bounds.width() - 0.5, bounds.height() - 0.5}, radius);
        setColor(cr, field.borderStyle() == TextBorderStyle::Line ? Color::darkGray() : kFieldEdge, opacity);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    clipToBounds(cr, bounds);
    const bool empty = field.text().empty();
    // An empty field draws its displayed text in the placeholder colour.
    const Color color = empty ? kPlaceholderText : field.textColor();
    const Rect box{inset, 0, std::max(0.0, bounds.width() - 2 * inset), bounds.height()};
    const ShownLine line = singleLine(field.displayedText(), field.font(), box.width(), LineBreakMode::Clip);
    paint.text.drawLine(cr, line, field.font(), color.withAlpha(color.alpha * opacity), box, field.textAlignment());
    if (!field.isEditing()) return;
    // The caret after the text.
    const double textWidth = empty ? 0 : std::min(box.width(), platform::textWidth(encodeUtf8(line.chars), field.font()));
    double x = box.x() + textWidth;
    // With centred text, the caret sits at the right edge of the centred run: box.x + (w + tw) /
    // 2.
    if (field.textAlignment() == TextAlignment::Center) x = box.x() + (box.width() + textWidth) / 2;
    if (field.textAlignment() == TextAlignment::Right) x = box.maxX();
    const double caretHeight = std::min(bounds.height(), field.font().lineHeight());
    // The caret is 2 points wide, kept at least 2 points inside the right edge, and centred
    // vertically at up to one line high.
    cairo_rectangle(cr, std::min(x, bounds.width() - 2), (bounds.height() - caretHeight) / 2, 2, caretHeight);
    setColor(cr, field.tintColor(), opacity);
    cairo_fill(cr);
}

// `text` with its part of the links of its block, blue and underlined.
AttributedText withLinks(const PageText& text, const HtmlDocument& page, double opacity) {
    // The link look has no font of its own, uses blue with alpha equal to opacity, and is
    // underlined.
    const TextAttributes look{std::nullopt, Color::systemBlue().withAlpha(opacity), true};
    AttributedText attributed(text.text);
    const std::size_t end = text.location + attributed.length();
    const auto& spans = page.linkSpans();
    // Needs linkSpans sorted by block, so lower_bound can find the first span of this text's
    // block.
    auto span = std::lower_bound(spans.begin(), spans.end(), text.block,
                                 [](const HtmlLinkSpan& s, std::size_t block) { return s.block < block; });
    for (; span != spans.end() && span->block == text.block; ++span) {
        const std::size_t from = std::max(span->location, text.location);
        const std::size_t to = std::min(span->location + span->length, end);
        // Spans are in page coordinates and are clamped to [location, end) and then shifted. With
        // location 10, a text 20 long and a span 25+10, the span gives 5 attributed characters
        // starting at 15.
        if (from < to) attributed.addAttributes(from - text.location, to - from, look);
    }
    return attributed;
}

// A web page as a person reads it, as the page layout places it: text
// blocks, pictures and tables in the page's order, each link in its place
// in its text, blue and underlined; a picture that has not loaded is a box
// of its size.
void drawPage(WebView& web, PaintContext& paint, double opacity) {
    const Rect bounds = ownBounds(web);
    if (bounds.isEmpty()) return;
    cairo_t* cr = paint.cr;
    SavedState saved(cr);
    clipToBounds(cr, bounds);
    if (web.backgroundColor().isClear()) {
        setColor(cr, Color::whiteColor(), opacity);
        cairo_paint(cr);
    }
    const auto [top, bottom] = clipRows(cr);
    const HtmlDocument& page = web.document();
    // The layout is rebuilt on every paint. A picture gets its loaded size, or nullopt when it has
    // not loaded, so the text moves once images arrive.
    const PageLayout layout = layoutPage(page, bounds.width(), [&web](const HtmlImage& picture) -> std::optional<Size> {
        if (auto loaded = web.pageImage(picture.address)) return loaded->size();
        return std::nullopt;
    });
    for (const PagePicture& placed : layout.pictures) {
        if (placed.frame.maxY() < top || placed.frame.minY() > bottom) continue;
        const HtmlImage& picture = page.images()[placed.image];
        const std::optional<Image> loaded = web.pageImage(picture.address);
        // A picture that has not loaded is drawn as a placeholder carrying its alt text, at the
        // frame the layout gave it.
        paint.images.draw(cr, loaded ? *loaded : Image::placeholder(picture.alt, placed.frame.size), placed.frame,
                          ContentMode::ScaleToFill, opacity, std::nullopt);
    }
    for (const PageText& text : layout.texts) {
        if (text.frame.maxY() < top || text.frame.minY() > bottom) continue;
        const AttributedText attributed = withLinks(text, page, opacity);
        const Color color = (text.heading > 0 ? Color::black() : kPageText).withAlpha(opacity);
        const double lineHeight = text.font.lineHeight();
        double y = text.frame.minY();
        for (const ShownLine& line : placedLines(text.text, text.lines)) {
            // Lines go downward, so once one starts below the clip no later line can show.
            if (y > bottom) break;
            // A line is drawn when its bottom reaches the clip's top.
            if (y + lineHeight >= top)
                paint.text.drawLine(cr, line, text.font, color, {text.frame.minX(), y, text.frame.width(), lineHeight},
                                    text.alignment, &attributed);
            y += lineHeight;
        }
    }
}

// A picture view's box without pixels shows the picture's name, unless the
// picture is a stretched background or other views stand on the box.
void drawPicture(ImageView& view, const Image& image, PaintContext& paint, double opacity) {
    auto standIn = ImagePainter::StandIn::Named;
    if (!paint.images.hasPixels(image)) {
        const EdgeInsets caps = image.capInsets();
        const bool stretched = caps.top > 0 || caps.left > 0 || caps.bottom > 0 || caps.right > 0;
        if (stretched || hasViewInFront(view)) standIn = ImagePainter::StandIn::Plain;
    }
    paint.images.draw(paint.cr, image, ownBounds(view), view.contentMode(), opacity, view.tintColor(), standIn);
}

void drawBusyRing(BusyView& busy, PaintContext& paint, double opacity) {
    const Rect bounds = ownBounds(busy);
    // The radius is capped at half the smaller side, so a 30×20 view limits the ring to a radius
    // of 10.
    const double radius = std::min(busy.radius(), std::min(bounds.width(), bounds.height()) / 2);
    if (radius <= 0 || !std::isfinite(radius)) return;
    cairo_t* cr = paint.cr;
    cairo_new_path(cr);
    // The arc runs from the top, through the right and the bottom, to the left: three quarters of
    // a circle in cairo's y-down space.
    cairo_arc(cr, bounds.midX(), bounds.midY(), radius, -std::numbers::pi / 2, std::numbers::pi);
    setColor(cr, busy.strokeColor(), opacity);
    cairo_set_line_width(cr, std::clamp(busy.strokeThickness(), 0.5, radius));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void hairline(cairo_t* cr, double x0, double x1, double y, Color color, double opacity) {
    if (x1 <= x0) return;
    // The line is a filled strip 0.5 points tall that extends down from y; an empty or reversed
    // span draws nothing.
    cairo_rectangle(cr, x0, y, x1 - x0, 0.5);
    setColor(cr, color, opacity);
    cairo_fill(cr);
}

const TableView* enclosingTable(const View& cell) {
    std::shared_ptr<View> above = cell.superview();
    // Checks the superview and at most two levels above it.
    for (int level = 0; above && level < 3; ++level, above = above->superview()) {
        if (auto* table = dynamic_cast<const TableView*>(above.get())) return table;
    }
    return nullptr;
}

void drawRowMarks(TableViewCell& cell, PaintContext& paint, double opacity) {
    const Rect bounds = ownBounds(cell);
    cairo_t* cr = paint.cr;
    // The chevron is drawn only when no custom accessory view is set: 6 points half-height, 20
    // points in from the right edge.
    if (cell.accessoryType() == TableViewCellAccessory::DisclosureIndicator && !cell.accessoryView()) {
        const double x = bounds.maxX() - 20, y = bounds.midY();
        cairo_move_to(cr, x, y - 6);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x, y + 6);
        setColor(cr, kDisclosure, opacity);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The separator runs between the cell's separator insets, 0.5 above its bottom edge.
    if (const TableView* table = enclosingTable(cell); table && table->separatorStyle() == TableViewSeparatorStyle::SingleLine)
        hairline(cr, cell.separatorInset().left, bounds.maxX() - cell.separatorInset().right, bounds.maxY() - 0.5,
                 table->separatorColor(), opacity);
}

}  // namespace

void roundedRect(cairo_t* cr, Rect rect, double radius) {
    // A new sub-path keeps the shape from joining any path already in progress.
    cairo_new_sub_path(cr);
    // For a rectangle of 40×20 with radius 15, the radius clamps to 10, which makes the short ends
    // semicircles.
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // The corners are drawn clockwise, starting at the top right.
    cairo_arc(cr, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
    cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
    cairo_arc(cr, rect.minX() + radius, rect.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void drawContent(View& view, PaintContext& paint, double opacity) {
    // The first matching type wins, so the order of these casts decides how a view of more than
    // one kind is drawn.
    if (auto* label = dynamic_cast<Label*>(&view)) return drawLabel(*label, paint, opacity);
    if (auto* field = dynamic_cast<TextField*>(&view)) return drawField(*field, paint, opacity);
    if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
        if (auto image = imageView->displayedImage()) drawPicture(*imageView, *image, paint, opacity);
        return;
    }
    // A button draws only its background image here; its title label is drawn as a Label through
    // drawLabel.
    if (auto* button = dynamic_cast<Button*>(&view)) {
        if (auto background = button->currentBackgroundImage())
            paint.images.draw(paint.cr, *background, ownBounds(view), ContentMode::ScaleToFill, opacity, std::nullopt,
                              ImagePainter::StandIn::Plain);
        return;
    }
    if (auto* web = dynamic_cast<WebView*>(&view)) return drawPage(*web, paint, opacity);
    if (auto* busy = dynamic_cast<BusyView*>(&view)) return drawBusyRing(*busy, paint, opacity);
}

void drawOverSubviews(View& view, PaintContext& paint, double opacity) {
    const Rect bounds = ownBounds(view);
    // A navigation bar gets a hairline along its bottom edge and a tab bar along its top edge.
    if (dynamic_cast<NavigationBar*>(&view)) return hairline(paint.cr, 0, bounds.maxX(), bounds.maxY() - 0.5, kHairline, opacity);
    if (dynamic_cast<TabBar*>(&view)) return hairline(paint.cr, 0, bounds.maxX(), 0, kHairline, opacity);
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) return drawRowMarks(*cell, paint, opacity);
}

}  // namespace platform::render
