/*
 * Simulates touches on a Window. Each gesture presses at the centre of a view's visible rectangle,
 * checks whether the window's hit testing picked that view, then waits, moves and lifts. A
 * covering view still receives the touch, and the gesture then returns false.
 */
#include "platform/ui/finger.h"

#include "platform/runloop/run_loop.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window.h"

namespace platform {

bool Finger::reached(const View& target, const View* hit) {
    if (!hit) return false;
    // The window itself is left out of the enclosing case, because every view lies inside it and a
    // touch on bare window background would otherwise count for any target.
    return hit == &target || hit->isDescendantOf(target) || (target.isDescendantOf(*hit) && !dynamic_cast<const Window*>(hit));
}

bool Finger::tapAt(Window& window, Point p) {
    if (!window.touchDown(p)) return false;
    window.touchUp(p);
    return true;
}

bool Finger::tap(View& view) {
    Window* window = view.window();
    if (!window) return false;
    Rect r = view.visibleRectInWindow();
    if (r.isEmpty()) return false;
    // Keeps the view alive through the touch handlers, which may remove it.
    auto keep = view.shared_from_this();
    Point p = r.center();
    if (!window->touchDown(p)) return false;
    // Read between press and lift, while the window still records the view the press landed on.
    bool ok = reached(view, window->touchedView());
    window->touchUp(p);
    return ok;
}

bool Finger::longPress(View& view, double seconds) {
    Window* window = view.window();
    if (!window) return false;
    Rect r = view.visibleRectInWindow();
    if (r.isEmpty()) return false;
    auto keep = view.shared_from_this();
    auto keepWindow = window->shared_from_this();
    Point p = r.center();
    if (!window->touchDown(p)) return false;
    bool ok = reached(view, window->touchedView());
    RunLoop::main().advance(seconds);
    window->touchUp(p);
    return ok;
}

bool Finger::drag(View& view, Point delta, int steps, double rest) {
    Window* window = view.window();
    if (!window) return false;
    Rect r = view.visibleRectInWindow();
    if (r.isEmpty()) return false;
    auto keep = view.shared_from_this();
    Point p = r.center();
    if (!window->touchDown(p)) return false;
    bool ok = reached(view, window->touchedView());
    if (rest > 0) RunLoop::main().advance(rest);
    // With steps 4 and delta (100, 0) from (50, 50), the moves go to x 75, 100, 125 and 150. Zero
    // or negative steps become one move straight to the end.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        window->touchMove({p.x + delta.x * i / steps, p.y + delta.y * i / steps});
    window->touchUp({p.x + delta.x, p.y + delta.y});
    return ok;
}

bool Finger::swipe(ScrollView& view, SwipeDirection direction) {
    // Travels 40% of the visible size, so a 300-point-wide view swiped Left drags by (-120, 0).
    double w = view.visibleRectInWindow().width() * 0.4, h = view.visibleRectInWindow().height() * 0.4;
    Point delta;
    switch (direction) {
        case SwipeDirection::Left: delta = {-w, 0}; break;
        case SwipeDirection::Right: delta = {w, 0}; break;
        case SwipeDirection::Up: delta = {0, -h}; break;
        case SwipeDirection::Down: delta = {0, h}; break;
    }
    return drag(view, delta, 4);
}

bool Finger::type(TextField& field, const std::string& text) {
    if (!field.isEditing()) {
        if (!tap(field) && !field.becomeFirstResponder()) return false;
        if (!field.isEditing()) return false;
    }
    // Each code point is re-encoded on its own, so a multi-byte character arrives whole in one
    // insertText call.
    for (char32_t c : decodeUtf8(text)) field.insertText(encodeUtf8(std::u32string(1, c)));
    return true;
}

bool Finger::pressReturn(TextField& field) { return field.pressReturn(); }

}  // namespace platform
