#pragma once
// What a view of each kind draws of its own, in its bounds: a label's lines,
// a field's text or placeholder, a picture, a web page's text and links, the
// busy ring; and what goes over its subviews (a row's separator and
// disclosure mark, a bar's hairline).

#include "platform/render/paint_context.h"
#include "platform/ui/view.h"

namespace platform::render {

void drawContent(View& view, PaintContext& paint, double opacity);
void drawOverSubviews(View& view, PaintContext& paint, double opacity);

}  // namespace platform::render
