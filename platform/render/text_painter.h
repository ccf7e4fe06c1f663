#pragma once
// Draws lines of text with Pango in the platform's fonts: the system font is
// a CJK font from the system's font packages, so Chinese text shows as glyphs.
// Every line is one line of the platform's own measure, drawn where that
// measure placed it; Pango only shapes and draws it.

#include <map>
#include <optional>
#include <tuple>

#include "platform/render/cairo_handles.h"
#include "platform/render/text_lines.h"
#include "platform/ui/attributed_text.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/label.h"

namespace platform::render {

// How the fonts render a text: its glyphs and those they have no glyph for
// (drawn as boxes).
struct Shaping {
    int glyphs = 0;
    int unknownGlyphs = 0;
};

class TextPainter {
public:
    TextPainter();

    // Takes the scale of `cr`'s transformation for the glyphs drawn on it.
    void attach(cairo_t* cr);

    // Draws `line` in `box` (points): vertically centred, placed by
    // `alignment`, narrowed to the box's width should the font be wider than
    // the measure. `attributed` (when given) colours, sets and underlines the
    // characters by their index in its text.
    void drawLine(cairo_t* cr, const ShownLine& line, const Font& font, Color color, Rect box, TextAlignment alignment,
                  const AttributedText* attributed = nullptr);

    Shaping shape(const std::string& text, const Font& font);

private:
    PangoFontDescription* description(const Font& font);
    void setText(const ShownLine& line, const Font& font, const AttributedText* attributed, Color color);

    ContextHandle context_;
    LayoutHandle layout_;
    std::map<std::tuple<double, bool, bool>, FontDescriptionHandle> descriptions_;
};

}  // namespace platform::render
