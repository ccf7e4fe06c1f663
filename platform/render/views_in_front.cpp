/*
 * Decides whether anything is drawn over a view by walking the view tree in drawing order. It
 * first searches the view's own subviews from its content origin. Then, for each view that holds
 * it, it searches the siblings after the branch leading down to the view, since later siblings are
 * drawn on top. drawsOver places each candidate in window coordinates and counts it only when it
 * draws something itself inside the area.
 */
#include "platform/render/views_in_front.h"

#include "platform/kit/busy_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/text_field.h"
#include "platform/ui/web_view.h"

namespace platform::render {
namespace {

// As deep as the painter draws.
constexpr int kDeepest = 200;

// An alpha of 0.01 or less counts as invisible, the same as a hidden view.
bool shown(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Whether the view itself puts anything on the screen (its subviews aside).
bool drawsItself(const View& view) {
    if (!view.backgroundColor().isClear()) return true;
    const Layer& layer = view.layer();
    if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) return true;
    if (auto* label = dynamic_cast<const Label*>(&view)) return !label->text().empty();
    if (auto* image = dynamic_cast<const ImageView*>(&view)) return image->displayedImage().has_value();
    if (auto* button = dynamic_cast<const Button*>(&view)) return button->currentBackgroundImage().has_value();
    // These kinds always count as drawing, whatever their content.
    return dynamic_cast<const TextField*>(&view) || dynamic_cast<const WebView*>(&view) ||
           dynamic_cast<const BusyView*>(&view) || dynamic_cast<const NavigationBar*>(&view) ||
           dynamic_cast<const TabBar*>(&view) || dynamic_cast<const TableViewCell*>(&view);
}

// Whether `view` or a view it holds draws over `area`; `origin` is where the
// view's superview puts the origin of its content, in the window.
bool drawsOver(const View& view, Point origin, const Rect& area, int depth) {
    if (depth > kDeepest || !shown(view)) return false;
    const Rect frame = view.frame();
    const Rect placed{origin.x + frame.x(), origin.y + frame.y(), frame.width(), frame.height()};
    const bool over = placed.intersects(area);
    if (over && drawsItself(view)) return true;
    // A clipping view outside the area cannot let any subview reach into it. A view that does not
    // clip is still searched, since its subviews may stick out of its frame.
    if (!over && view.clipsToBounds()) return false;
    // Subviews are placed from the bounds origin, so scrolling shifts them: a frame at (10, 20)
    // with bounds origin (0, 50) puts the children's origin at (10, -30).
    const Point inner{placed.x() - view.bounds().x(), placed.y() - view.bounds().y()};
    for (const auto& child : view.subviews()) {
        if (drawsOver(*child, inner, area, depth + 1)) return true;
    }
    return false;
}

}  // namespace

bool hasViewInFront(const View& view) {
    const Rect area = view.frameInWindow();
    if (area.isEmpty()) return false;
    const Point inner = view.convertToWindow({0, 0});
    for (const auto& child : view.subviews()) {
        if (drawsOver(*child, inner, area, 1)) return true;
    }
    const View* level = &view;
    for (auto above = view.superview(); above; level = above.get(), above = above->superview()) {
        const Point origin = above->convertToWindow({0, 0});
        bool after = false;
        for (const auto& sibling : above->subviews()) {
            if (after && drawsOver(*sibling, origin, area, 1)) return true;
            // Only siblings listed after `level` are drawn after it. `level` climbs with the loop,
            // so each ancestor is compared against the branch that holds the view.
            if (sibling.get() == level) after = true;
        }
    }
    return false;
}

}  // namespace platform::render
