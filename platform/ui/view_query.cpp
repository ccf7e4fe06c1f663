/*
 * Ranks and names the views a person sees in a window. visibleViewsInScreenOrder walks the
 * window's views, keeps each visible one with its visible rectangle and its walk index, and sorts
 * them by rounded top, then rounded left, then walk index. findVisible goes through that order,
 * checks each view's texts from namesOf, hands a match that does not take touches over to its
 * nearest enclosing control, and returns the nth distinct result.
 */
#include "platform/ui/view_query.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace platform {

std::vector<std::string> namesOf(const View& view) {
    std::vector<std::string> names;
    // Empty texts and texts already listed are skipped, so each name appears once, in the order
    // first met.
    auto add = [&](const std::string& s) {
        if (!s.empty() && std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
    };
    if (auto* b = dynamic_cast<const Button*>(&view)) {
        add(b->currentTitle());
        if (auto i = b->currentImage()) add(i->name());
        if (auto i = b->currentBackgroundImage()) add(i->name());
    }
    if (auto* l = dynamic_cast<const Label*>(&view)) add(l->text());
    if (auto* f = dynamic_cast<const TextField*>(&view)) {
        add(f->text());
        add(f->placeholder());
    }
    if (auto* i = dynamic_cast<const ImageView*>(&view))
        if (auto img = i->displayedImage()) add(img->name());
    if (auto* c = dynamic_cast<const Control*>(&view))
        for (auto& a : c->actionNames()) add(a);
    // The member name is added last, after every text the view shows.
    add(view.name());
    return names;
}

std::vector<std::shared_ptr<View>> visibleViewsInScreenOrder(Window& window) {
    struct Entry {
        std::shared_ptr<View> view;
        Rect rect;
        std::size_t order;
    };
    std::vector<Entry> entries;
    std::size_t order = 0;
    window.walk([&](View& v) {
        // The window itself is never listed, and it does not advance the order counter.
        if (&v == &window) return;
        if (v.isVisible()) entries.push_back({v.shared_from_this(), v.visibleRectInWindow(), order});
        // The counter also advances for hidden views, so order is the view's position in the whole
        // walk; it only decides between views that start at the same rounded point.
        ++order;
    });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Coordinates are rounded before comparing: tops of 9.6 and 10.4 both become 10, so those
        // views count as one row and are then ordered by left edge.
        double ay = std::round(a.rect.y()), by = std::round(b.rect.y());
        if (ay != by) return ay < by;
        double ax = std::round(a.rect.x()), bx = std::round(b.rect.x());
        if (ax != bx) return ax < bx;
        return a.order < b.order;
    });
    std::vector<std::shared_ptr<View>> out;
    for (auto& e : entries) out.push_back(e.view);
    return out;
}

std::shared_ptr<View> findVisible(Window& window, const std::string& text, std::size_t nth) {
    std::vector<std::shared_ptr<View>> found;
    for (auto& v : visibleViewsInScreenOrder(window)) {
        auto names = namesOf(*v);
        if (std::find(names.begin(), names.end(), text) == names.end()) continue;
        // A label or picture inside a control stands for the control.
        std::shared_ptr<View> target = v;
        // The climb happens only when v itself ignores touches; the first Control above it
        // replaces it, and if no ancestor is a Control, v stays the target.
        for (auto s = v->superview(); s && !v->isUserInteractionEnabled(); s = s->superview()) {
            if (dynamic_cast<Control*>(s.get())) {
                target = s;
                break;
            }
        }
        // A control and a label inside it that share the name resolve to the same target and are
        // counted once.
        if (std::find(found.begin(), found.end(), target) == found.end()) found.push_back(target);
    }
    // An nth past the number of distinct matches gives null.
    return nth < found.size() ? found[nth] : nullptr;
}

}  // namespace platform
