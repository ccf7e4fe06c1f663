/*
 * Decides whether a view is covered by walking up its superviews. At each level it tests every
 * sibling that comes after the branch holding the view, using fills(). fills() descends up to
 * kDeepest levels looking for a visible, opaque view whose frame covers the target's visible
 * rectangle in window coordinates.
 */
#include "app/view_cover.h"

#include "platform/ui/navigation_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/view.h"

namespace pelvar::shell {
namespace {

using platform::View;

constexpr double kOpaque = 0.99;
// As deep as the screens build their views.
constexpr int kDeepest = 200;

// The colour that fills the view's frame, bars by their tint.
platform::Color fillOf(const View& view) {
    // A bar's tint counts only when one is set; otherwise its background colour is used, as for
    // any view.
    if (auto* bar = dynamic_cast<const platform::NavigationBar*>(&view); bar && bar->barTintColor())
        return *bar->barTintColor();
    if (auto* bar = dynamic_cast<const platform::TabBar*>(&view); bar && bar->barTintColor()) return *bar->barTintColor();
    return view.backgroundColor();
}

bool covers(const platform::Rect& outer, const platform::Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// Whether `view`, or a view inside it, fills all of `area` (window coordinates).
bool fills(const View& view, const platform::Rect& area, const std::function<bool(const View&)>& printedApart,
           int depth) {
    // A hidden, translucent or separately printed view hides nothing, and neither does anything
    // inside it, because the descent stops there.
    if (depth > kDeepest || view.isHidden() || view.alpha() < kOpaque || printedApart(view)) return false;
    // Both the view's alpha and its fill's alpha must be at least 0.99, and its visible rectangle
    // must enclose the whole area.
    if (fillOf(view).alpha >= kOpaque && covers(view.visibleRectInWindow(), area)) return true;
    for (const auto& child : view.subviews()) {
        if (fills(*child, area, printedApart, depth + 1)) return true;
    }
    return false;
}

}  // namespace

bool isHiddenBehind(const View& view, const std::function<bool(const View&)>& printedApart) {
    const platform::Rect area = view.visibleRectInWindow();
    // A view with nothing visible is never reported as hidden.
    if (area.isEmpty()) return false;
    const View* level = &view;
    for (auto above = view.superview(); above; level = above.get(), above = above->superview()) {
        bool after = false;
        for (const auto& sibling : above->subviews()) {
            if (after && fills(*sibling, area, printedApart, 1)) return true;
            // The flag is set at the branch holding the view, so only later siblings, which are
            // drawn over it, are tested; earlier ones lie beneath it.
            if (sibling.get() == level) after = true;
        }
    }
    return false;
}

}  // namespace pelvar::shell
