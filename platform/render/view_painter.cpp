#include "platform/render/view_painter.h"

#include <cmath>

#include "platform/render/view_content.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/tab_bar.h"

namespace platform::render {
namespace {

// Geometry beyond this many points from the origin is on no screen.
constexpr double kFar = 1e6;
// Deeper view trees are not built by screens; their depths are left out.
constexpr int kDeepest = 200;
constexpr double kInvisible = 0.01;
// The platform's default shadow: 3 points up, blurred over 3 points.
constexpr double kShadowOffsetY = -3;
constexpr double kShadowBlur = 3;

bool drawable(double value) { return std::isfinite(value) && std::fabs(value) <= kFar; }

bool drawable(const Rect& frame) {
    return drawable(frame.x()) && drawable(frame.y()) && std::isfinite(frame.width()) && std::isfinite(frame.height());
}

Color fillColor(const View& view) {
    if (auto* bar = dynamic_cast<const NavigationBar*>(&view); bar && bar->barTintColor()) return *bar->barTintColor();
    if (auto* bar = dynamic_cast<const TabBar*>(&view); bar && bar->barTintColor()) return *bar->barTintColor();
    return view.backgroundColor();
}

// The transform about the view's centre, as the platform applies it.
bool applyTransform(cairo_t* cr, const View& view, Size size) {
    const Transform t = view.transform();
    if (t.isIdentity()) return true;
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!std::isfinite(v)) return false;
    }
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-9) return false;  // flattened to nothing
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_translate(cr, size.width / 2, size.height / 2);
    cairo_transform(cr, &matrix);
    cairo_translate(cr, -size.width / 2, -size.height / 2);
    return true;
}

void drawShadow(cairo_t* cr, const View& view, Rect bounds, double opacity) {
    const Layer& layer = view.layer();
    const double strength = std::clamp(layer.shadowOpacity(), 0.0, 1.0) * opacity;
    if (strength <= 0 || layer.shadowColor().isClear()) return;
    // A soft edge from a few widening layers.
    constexpr int kSteps = 3;
    for (int step = kSteps; step >= 1; --step) {
        const double spread = kShadowBlur * step / kSteps;
        const Rect r{bounds.x() - spread, bounds.y() + kShadowOffsetY - spread, bounds.width() + 2 * spread,
                     bounds.height() + 2 * spread};
        roundedRect(cr, r, layer.cornerRadius() + spread);
        setColor(cr, layer.shadowColor(), strength / kSteps);
        cairo_fill(cr);
    }
}

void drawBorder(cairo_t* cr, const View& view, Rect bounds, double opacity) {
    const Layer& layer = view.layer();
    const double width = std::min(layer.borderWidth(), std::min(bounds.width(), bounds.height()) / 2);
    if (!(width > 0) || layer.borderColor().isClear()) return;
    const Rect inner{bounds.x() + width / 2, bounds.y() + width / 2, bounds.width() - width, bounds.height() - width};
    roundedRect(cr, inner, std::max(0.0, layer.cornerRadius() - width / 2));
    setColor(cr, layer.borderColor(), opacity);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

bool hasShownSubviews(const View& view) {
    for (const auto& child : view.subviews()) {
        if (!child->isHidden() && child->alpha() > kInvisible) return true;
    }
    return false;
}

void paint(View& view, PaintContext& context, double inherited, int depth) {
    if (depth > kDeepest || view.isHidden() || view.alpha() <= kInvisible) return;
    if (dynamic_cast<AlertView*>(&view)) return;  // alerts are drawn over everything
    const Rect frame = view.frame();
    if (!drawable(frame)) return;
    cairo_t* cr = context.cr;
    const Size size{std::clamp(frame.width(), 0.0, kFar), std::clamp(frame.height(), 0.0, kFar)};
    const Rect bounds{0, 0, size.width, size.height};
    const double radius = std::isfinite(view.layer().cornerRadius()) ? view.layer().cornerRadius() : 0;

    SavedState saved(cr);
    // A clipping view wholly outside what is left to draw shows nothing.
    if (view.clipsToBounds() && view.transform().isIdentity()) {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        if (frame.maxX() <= x0 || frame.maxY() <= y0 || frame.minX() >= x1 || frame.minY() >= y1) return;
    }
    cairo_translate(cr, frame.x(), frame.y());
    if (!applyTransform(cr, view, size)) return;

    // A translucent view with subviews is drawn whole, then blended once.
    const double alpha = std::min(1.0, view.alpha()) * inherited;
    const bool group = alpha < 1 && hasShownSubviews(view);
    const double opacity = group ? 1.0 : alpha;
    if (group) cairo_push_group(cr);

    drawShadow(cr, view, bounds, opacity);
    if (const Color fill = fillColor(view); !fill.isClear() && !bounds.isEmpty()) {
        roundedRect(cr, bounds, radius);
        setColor(cr, fill, opacity);
        cairo_fill(cr);
    }
    {
        // A clipping view masks its own content and its subviews to its
        // rounded bounds; its border and shadow lie outside the mask.
        SavedState inside(cr);
        if (view.clipsToBounds()) {
            roundedRect(cr, bounds, radius);
            cairo_clip(cr);
        }
        drawContent(view, context, opacity);
        const Rect scrolled = view.bounds();
        if (drawable(scrolled.x()) && drawable(scrolled.y())) {
            cairo_translate(cr, -scrolled.x(), -scrolled.y());
            // A copy: drawing never changes the tree, but a view may be reused meanwhile.
            const std::vector<std::shared_ptr<View>> children = view.subviews();
            for (const auto& child : children) paint(*child, context, opacity, depth + 1);
        }
    }
    drawOverSubviews(view, context, opacity);
    drawBorder(cr, view, bounds, opacity);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

}  // namespace

void paintView(View& view, PaintContext& context) { paint(view, context, 1.0, 0); }

}  // namespace platform::render
