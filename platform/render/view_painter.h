#pragma once
// Draws a view and its subviews back to front: frame, transform, alpha,
// shadow, background with the layer's corner radius, the view's own content,
// clipping, subviews at the bounds' origin (a list's scroll offset), border.
// Hidden and transparent views are left out, and so are views whose
// geometry cannot be drawn (not a number, or far beyond any screen).

#include "platform/render/paint_context.h"
#include "platform/ui/view.h"

namespace platform::render {

// Draws `view` into `paint.cr`, whose origin is the superview's bounds origin.
void paintView(View& view, PaintContext& paint);

}  // namespace platform::render
