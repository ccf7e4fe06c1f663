#pragma once
// What every drawing step gets: the Cairo context (in points, origin at the
// top left of the view being drawn) and the text and picture painters.

#include "platform/render/cairo_handles.h"
#include "platform/render/image_painter.h"
#include "platform/render/text_painter.h"

namespace platform::render {

struct PaintContext {
    cairo_t* cr;
    TextPainter& text;
    ImagePainter& images;
};

inline void setColor(cairo_t* cr, Color color, double opacity = 1.0) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * opacity);
}

// A rectangle with rounded corners (a plain one for a radius of 0).
void roundedRect(cairo_t* cr, Rect rect, double radius);

}  // namespace platform::render
