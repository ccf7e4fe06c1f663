/*
 * Builds one Picture of the window at the requested or screen scale. It paints a white background,
 * then the window's views through paintView, then each visible alert over them, all in points
 * after a single cairo_scale.
 */
#include "platform/render/screen_renderer.h"

#include <cmath>

#include "platform/render/alert_painter.h"
#include "platform/render/view_painter.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace platform::render {
namespace {

// The largest picture side drawn, in pixels.
constexpr double kLargestSide = 8192;

Size pictureSize(const View* view) {
    if (view) {
        const Size size = view->frame().size;
        // A missing window, or one without a finite positive size, gets the main screen's size.
        if (std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0) return size;
    }
    return Screen::main().size();
}

int pixels(double points, double scale) {
    // The tiny epsilon keeps floating error from rounding a whole pixel count up: 320 points at
    // scale 3 gives 960, not 961. Results stay between 1 and kLargestSide.
    return static_cast<int>(std::clamp(std::ceil(points * scale - 1e-9), 1.0, kLargestSide));
}

}  // namespace

ScreenRenderer::ScreenRenderer() : images_(text_) {}

Picture ScreenRenderer::render(Window* window, std::optional<double> scale) {
    const double pixelsPerPoint = scale && *scale > 0 && std::isfinite(*scale) ? *scale : Screen::main().scale();
    const Size size = pictureSize(window);
    Picture picture(pixels(size.width, pixelsPerPoint), pixels(size.height, pixelsPerPoint), pixelsPerPoint);
    CairoHandle cr(cairo_create(picture.surface()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), pixelsPerPoint, pixelsPerPoint);
    text_.attach(cr.get());
    PaintContext paint{cr.get(), text_, images_};
    if (window) paintView(*window, paint);
    // Alerts are laid out against the picture's point size, so they cover the same area as the
    // window.
    for (const auto& alert : AlertView::visibleAlerts()) paintAlert(*alert, size, paint);
    return picture;
}

}  // namespace platform::render
