/*
 * Shapes and draws single lines of text with Pango, using one context and one layout that every
 * call shares. The constructor fixes the font options. description() turns a Font into a cached
 * Pango font description. setText() loads a ShownLine into the shared layout: it turns control
 * characters into spaces and maps attributed runs onto UTF-8 byte offsets. drawLine() and shape()
 * both call setText() and then read the layout, so the layout only ever holds the most recently
 * set line.
 */
#include "platform/render/text_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/base/text.h"

namespace platform::render {
namespace {

// The fonts of the system font, first to last; the first is the CJK font the
// set-up installs.
constexpr const char* kFamilies = "WenQuanYi Micro Hei,Noto Sans CJK SC,Noto Sans,DejaVu Sans,sans-serif";
// Font sizes are clamped into this range before use, so a zero, negative or huge size still gives
// a usable description.
constexpr double kSmallestSize = 0.5;
constexpr double kLargestSize = 2000;

// Maps a 0–1 colour component onto Pango's 16-bit channel, clamping it first: 0.5 gives
// lround(32767.5) = 32768, and 1.2 gives 65535.
guint16 channel(double component) {
    return static_cast<guint16>(std::lround(std::clamp(component, 0.0, 1.0) * 65535));
}

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// A character Pango should see: control characters read as spaces.
char32_t drawable(char32_t c) { return c < 0x20 || c == 0x7F ? U' ' : c; }

// Bytes of the character in UTF-8 (as encodeUtf8 writes it: anything that is
// no character becomes U+FFFD, three bytes).
std::size_t utf8Length(char32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    // Surrogates, which are below 0x10000, and values past 0x10FFFF both count as 3 bytes, the
    // size of their U+FFFD replacement, so the offsets stay aligned with what encodeUtf8 writes.
    if (c < 0x10000 || c > 0x10FFFF) return 3;
    return 4;
}

void addAttribute(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

}  // namespace

// Metric hinting is off and glyph positions are not rounded, so Pango's widths keep their
// fractional values instead of snapping to whole device units.
TextPainter::TextPainter() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    layout_.reset(pango_layout_new(context_.get()));
}

void TextPainter::attach(cairo_t* cr) { pango_cairo_update_context(cr, context_.get()); }

PangoFontDescription* TextPainter::description(const Font& font) {
    // A non-finite size falls back to 17, and then every size is clamped, so 0 becomes 0.5 and
    // 3000 becomes 2000.
    const double size = std::clamp(std::isfinite(font.size) ? font.size : 17.0, kSmallestSize, kLargestSize);
    const bool bold = font.bold || contains(font.name, "Bold");
    const bool italic = contains(font.name, "Italic") || contains(font.name, "Oblique");
    // Only size, weight and slant reach the cache key; the family list is fixed. Fonts that differ
    // only in name share one description unless the name contains Bold, Italic or Oblique.
    auto& slot = descriptions_[{size, bold, italic}];
    if (!slot) {
        slot.reset(pango_font_description_new());
        pango_font_description_set_family(slot.get(), kFamilies);
        pango_font_description_set_absolute_size(slot.get(), size * PANGO_SCALE);
        pango_font_description_set_weight(slot.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(slot.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    // Entries are never erased from descriptions_, so the returned pointer stays valid for as long
    // as the painter lives.
    return slot.get();
}

void TextPainter::setText(const ShownLine& line, const Font& font, const AttributedText* attributed, Color color) {
    PangoLayout* layout = layout_.get();
    // The characters are cleaned on a copy, so line.sources still indexes line.chars one to one.
    std::u32string chars(line.chars);
    for (char32_t& c : chars) c = drawable(c);
    const std::string text = encodeUtf8(chars);
    // Byte offset in `text` where each character starts.
    std::vector<std::size_t> offsets;
    // For "aé中" the offsets are 0, 1 and 3, plus a closing 6. That extra entry lets a run that
    // ends at the last character read offsets[end].
    offsets.reserve(chars.size() + 1);
    std::size_t offset = 0;
    for (char32_t c : chars) {
        offsets.push_back(offset);
        offset += utf8Length(c);
    }
    offsets.push_back(offset);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_font_description(layout, description(font));
    // Clearing the attributes matters because the layout is shared; otherwise the runs of the
    // previously set line would still apply.
    if (!attributed || attributed->runs.empty()) {
        pango_layout_set_attributes(layout, nullptr);
        return;
    }
    AttrListHandle list(pango_attr_list_new());
    // One span per stretch of characters with the same attributes.
    std::size_t start = 0;
    while (start < line.chars.size()) {
        // An added ellipsis has no source, so it gets empty attributes and draws in the line's
        // base font and colour.
        const auto attributesOf = [&](std::size_t i) {
            const std::size_t source = line.sources[i];
            return source == ShownLine::kNoSource ? TextAttributes{} : attributed->attributesAt(source);
        };
        const TextAttributes attributes = attributesOf(start);
        std::size_t end = start + 1;
        while (end < line.chars.size() && attributesOf(end) == attributes) ++end;
        const std::size_t from = offsets[start], to = offsets[end];
        if (attributes.color) {
            const Color c = *attributes.color;
            addAttribute(list.get(), pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), from, to);
            // A run's alpha is its own colour's alpha times the alpha passed in, and its red,
            // green and blue replace the cairo source colour that drawLine sets.
            addAttribute(list.get(), pango_attr_foreground_alpha_new(channel(c.alpha * color.alpha)), from, to);
        }
        if (attributes.font) addAttribute(list.get(), pango_attr_font_desc_new(description(*attributes.font)), from, to);
        if (attributes.underline && *attributes.underline)
            addAttribute(list.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from, to);
        start = end;
    }
    pango_layout_set_attributes(layout, list.get());
}

void TextPainter::drawLine(cairo_t* cr, const ShownLine& line, const Font& font, Color color, Rect box,
                           TextAlignment alignment, const AttributedText* attributed) {
    // An empty line or a clear colour returns before setText, so the layout keeps whatever it held
    // before.
    if (line.chars.empty() || color.isClear()) return;
    setText(line, font, attributed, color);
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    // A box 100 wide and a Pango width of 125 give narrowing 0.8, which squeezes the line to
    // exactly 100. A box with width 0 or less never narrows.
    const double narrowing = box.width() > 0 && width > box.width() ? box.width() / width : 1.0;
    const double shownWidth = width * narrowing;
    double x = box.x();
    if (alignment == TextAlignment::Center) x += (box.width() - shownWidth) / 2;
    if (alignment == TextAlignment::Right) x += box.width() - shownWidth;
    // The line's logical height is centred in the box, so a line taller than its box overflows by
    // the same amount above and below.
    const double y = box.y() + (box.height() - height) / 2;

    SavedState saved(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, narrowing, 1);
    // Moving to minus the logical origin puts the top-left of the logical rectangle at (x, y) in
    // the translated and scaled space.
    cairo_move_to(cr, -static_cast<double>(logical.x) / PANGO_SCALE, -static_cast<double>(logical.y) / PANGO_SCALE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    pango_cairo_show_layout(cr, layout_.get());
}

Shaping TextPainter::shape(const std::string& text, const Font& font) {
    // The text is set as one clipped line of unlimited width, with no attributed text, so any
    // earlier attributes are cleared.
    setText(singleLine(text, font, 0, LineBreakMode::Clip), font, nullptr, Color::black());
    Shaping shaping;
    shaping.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout_.get());
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    // The run getter yields null at the end of each line, and those nulls are skipped; glyphs are
    // summed over every run.
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) shaping.glyphs += run->glyphs->num_glyphs;
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return shaping;
}

}  // namespace platform::render
