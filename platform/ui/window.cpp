/*
 * Routes single-finger touches through the window and keeps the chain of screens shown in it.
 * touchDown hit-tests, collects the usable recognisers from the hit view out to the root and may
 * arm a long-press timer. touchMove gives each move to whoever already took the touch; otherwise
 * it passes moves to the view within the slop, and beyond the slop hands the touch to a pan
 * recogniser or the nearest scroll view that can move. touchUp ends a pan or scroll with a
 * velocity, or lets a tap recogniser and the view finish. All touch methods share session_, which
 * touchDown resets; appearance transitions run only while the window is visible.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace platform {
namespace {
// The distance in window points a finger may stray from where it went down and still count as a
// press rather than a drag.
constexpr double kTouchSlop = 10;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Walks from the view up through its superviews and returns the first one that is a Control, or
// null when there is none.
Control* enclosingControl(View* v) {
    for (View* x = v; x;) {
        if (auto* c = dynamic_cast<Control*>(x)) return c;
        auto s = x->superview();
        x = s.get();
    }
    return nullptr;
}
}  // namespace

Window::Window(Rect frame) : View(frame) {}

// A pending long press must not fire after the window is gone.
Window::~Window() {
    if (session_.longPressTimer) session_.longPressTimer->invalidate();
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& root) {
    // Setting the same root again does nothing, so no appearance transitions are repeated.
    if (root == root_) return;
    auto old = root_;
    // Whatever was presented over the old root goes with it.
    if (old) {
        // The chain is walked top to bottom, so the highest screen disappears first; only screens
        // on screen in a visible window get the transitions, and each loaded view leaves the
        // window.
        auto chain = presentedChain();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& vc = *it;
            if (visible_ && vc->isOnScreen()) {
                vc->beginAppearanceTransition(false, false);
                vc->endAppearanceTransition();
            }
            if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
        }
        // The links are cleared only after every view is removed, so the old screens no longer
        // point at each other and presentedChain starts fresh from the new root.
        for (auto& vc : chain) {
            vc->presented_.reset();
            vc->presenting_.reset();
        }
    }
    root_ = root;
    if (root) {
        auto v = root->view();
        // The root view fills the window and goes in at index 0, behind presented views and
        // overlays.
        v->setFrame(bounds());
        insertSubview(v, 0);
        // A hidden window defers the appear transition to makeKeyAndVisible.
        if (visible_) {
            root->beginAppearanceTransition(true, false);
            root->endAppearanceTransition();
        }
    }
}

void Window::makeKeyAndVisible() {
    // Only the first call sends the root its appear transition; later calls just make this the key
    // window again.
    bool wasVisible = visible_;
    visible_ = true;
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    if (!wasVisible && root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

std::vector<std::shared_ptr<ViewController>> Window::presentedChain() const {
    std::vector<std::shared_ptr<ViewController>> chain;
    // Follows presented_ links from the root upward; empty when there is no root.
    for (auto vc = root_; vc; vc = vc->presented_) chain.push_back(vc);
    return chain;
}

std::shared_ptr<ViewController> Window::topScreen() const {
    auto chain = presentedChain();
    return chain.empty() ? nullptr : chain.back();
}

bool Window::isCovered(const View& view) const {
    auto chain = presentedChain();
    // With fewer than two screens nothing is presented over anything.
    if (chain.size() < 2) return false;
    // The screen of the chain that the view belongs to, if any.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (!chain[i]->isViewLoaded()) continue;
        auto v = chain[i]->view();
        if (&view == v.get() || view.isDescendantOf(*v)) {
            // Covered unless every screen above it is out of the window.
            for (std::size_t j = i + 1; j < chain.size(); ++j)
                if (chain[j]->isViewLoaded() && chain[j]->view()->window() == this) return true;
            return false;
        }
    }
    return false;
}

void Window::insertPresentedView(const std::shared_ptr<View>& view, const View* presenterView) {
    const auto& subs = subviews();
    // The view goes right after the presenter's view, or on top when the presenter is not a direct
    // subview. Example: subviews [root, overlay] and presenter root give index 1, below the
    // overlay.
    std::size_t index = subs.size();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i].get() == presenterView) index = i + 1;
    insertSubview(view, index);
}

void Window::setFirstResponder(View* view) {
    // Held weakly, so a view removed elsewhere is not kept alive as first responder.
    firstResponder_ = view ? view->weak_from_this() : std::weak_ptr<View>{};
}

// Touches

Touch Window::makeTouch(TouchPhase phase) const {
    // The location is the latest known point and the view is null once the hit view is gone.
    Touch t;
    t.phase = phase;
    t.locationInWindow = session_.last;
    t.startInWindow = session_.start;
    t.timestamp = RunLoop::main().now();
    t.view = session_.hit.lock().get();
    return t;
}

void Window::cancelViewTouch() {
    // Guarded so the view gets at most one touchesCancelled per touch.
    if (session_.viewCancelled) return;
    session_.viewCancelled = true;
    if (auto hit = session_.hit.lock()) hit->touchesCancelled(makeTouch(TouchPhase::Cancelled));
}

bool Window::touchDown(Point p) {
    // A new finger while one is down cancels the old touch first, so its recogniser, scroller and
    // view are told.
    if (session_.active) touchCancel();
    // Reset before the alert check, so a refused touch leaves no old hit view behind.
    session_ = Session{};
    if (!AlertView::visibleAlerts().empty()) return false;
    View* hit = hitTest(p);
    if (!hit) return false;
    session_.active = true;
    session_.hit = hit->weak_from_this();
    session_.start = session_.last = session_.previous = p;
    session_.startTime = session_.lastTime = session_.previousTime = RunLoop::main().now();
    // Recognisers are gathered from the hit view outward, nearest first; this order decides which
    // pan or tap wins later, and a delegate may keep one out.
    for (View* v = hit; v;) {
        for (auto& g : v->gestureRecognizers()) {
            if (!g->isEnabled()) continue;
            if (auto d = g->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*g, p)) continue;
            session_.recognizers.push_back(g);
        }
        auto s = v->superview();
        v = s.get();
    }
    // Keeps the hit view alive while touchesBegan runs, even if that call removes it from its
    // superview.
    auto keep = hit->shared_from_this();
    hit->touchesBegan(makeTouch(TouchPhase::Began));
    // Only the nearest long press gets a timer; its callback holds weak pointers and does nothing
    // once the window or recogniser is gone.
    for (auto& weak : session_.recognizers) {
        auto g = weak.lock();
        if (!g || g->kind() != GestureRecognizer::Kind::LongPress) continue;
        auto* lp = static_cast<LongPressGestureRecognizer*>(g.get());
        std::weak_ptr<GestureRecognizer> w = g;
        std::weak_ptr<View> self = weak_from_this();
        session_.longPressTimer = RunLoop::main().postAfter(lp->minimumPressDuration(), [self, w] {
            if (auto win = std::static_pointer_cast<Window>(self.lock())) win->longPressDue(w);
        });
        break;
    }
    return true;
}

void Window::longPressDue(std::weak_ptr<GestureRecognizer> weak) {
    auto g = weak.lock();
    // Fires only while the finger is still down and no pan, other recogniser or scroll view has
    // taken the touch.
    if (!session_.active || !g || !session_.claimed.expired() || !session_.scroller.expired()) return;
    if (!g->shouldBegin()) return;
    session_.claimed = g;
    if (g->cancelsTouchesInView()) cancelViewTouch();
    g->fire(GestureState::Began, session_.last);
}

void Window::touchMove(Point p) {
    if (!session_.active) return;
    // The last two samples are kept for the release velocity in touchUp.
    session_.previous = session_.last;
    session_.previousTime = session_.lastTime;
    session_.last = p;
    session_.lastTime = RunLoop::main().now();
    // Once a recogniser or scroll view owns the touch, every later move goes to it and the view
    // hears nothing.
    if (auto g = session_.claimed.lock()) {
        g->fire(GestureState::Changed, p);
        return;
    }
    if (auto scroller = session_.scroller.lock()) {
        scroller->dragBy(session_.start, p);
        return;
    }
    // Still a press. Example: start (100,100) and p (106,108) are 10 apart, equal to the slop, so
    // the view gets the move.
    if (distance(p, session_.start) <= kTouchSlop) {
        if (auto hit = session_.hit.lock(); hit && !session_.viewCancelled) hit->touchesMoved(makeTouch(TouchPhase::Moved));
        return;
    }
    // A drag past the slop can no longer become a long press.
    if (session_.longPressTimer) session_.longPressTimer->invalidate();
    // A pan recogniser, else the nearest scroll view that can move, takes the drag.
    for (auto& weak : session_.recognizers) {
        auto g = weak.lock();
        if (!g) continue;
        auto kind = g->kind();
        if (kind != GestureRecognizer::Kind::Pan && kind != GestureRecognizer::Kind::ScreenEdgePan) continue;
        if (!g->shouldBegin()) continue;
        session_.claimed = g;
        if (g->cancelsTouchesInView()) cancelViewTouch();
        // Began is reported at the start point, then the recogniser tracks from start to p, so it
        // sees the whole movement since the finger went down.
        g->fire(GestureState::Began, session_.start);
        static_cast<PanGestureRecognizer*>(g.get())->track(session_.start, p);
        g->fire(GestureState::Changed, p);
        static_cast<PanGestureRecognizer*>(g.get())->track(session_.start, p);
        return;
    }
    // Picks the axis to scroll; a tie counts as horizontal, so dx 12 and dy -12 ask about
    // horizontal scrolling.
    bool horizontal = std::abs(p.x - session_.start.x) >= std::abs(p.y - session_.start.y);
    // A touch that rested in the content before moving belongs to it, unless
    // the scroll view may take it away.
    const bool rested = session_.lastTime - session_.startTime >= ScrollView::kContentTouchDelay;
    auto hit = session_.hit.lock();
    for (View* v = hit.get(); v;) {
        if (auto* s = dynamic_cast<ScrollView*>(v)) {
            bool can = horizontal ? s->canScrollHorizontally() : s->canScrollVertically();
            // A rested touch stays with the content when the scroll view declines to take it; the
            // walk then moves on and an outer scroll view may take it.
            if (can && rested && hit && !s->touchesShouldCancelInContentView(*hit)) can = false;
            if (can) {
                auto scroller = std::static_pointer_cast<ScrollView>(s->shared_from_this());
                session_.scroller = scroller;
                // The content hears Cancelled before scrolling starts.
                cancelViewTouch();
                scroller->beginDrag();
                scroller->dragBy(session_.start, p);
                return;
            }
        }
        auto sup = v->superview();
        v = sup.get();
    }
    // No pan and no scroll view can take the drag, so it still goes to the view.
    if (hit && !session_.viewCancelled) hit->touchesMoved(makeTouch(TouchPhase::Moved));
}

void Window::touchUp(Point p) {
    if (!session_.active) return;
    // The lift point is handled as a move first, so lifting away can still start a pan or scroll.
    if (p != session_.last) touchMove(p);
    session_.active = false;
    if (session_.longPressTimer) session_.longPressTimer->invalidate();
    if (auto g = session_.claimed.lock()) {
        if (g->kind() == GestureRecognizer::Kind::Pan || g->kind() == GestureRecognizer::Kind::ScreenEdgePan) {
            // Velocity comes from the last two samples, the interval floored at 1/60 s so equal
            // timestamps cannot divide by zero; 20 points in 0.005 s gives 1200 points per second.
            double dt = std::max(session_.lastTime - session_.previousTime, 1.0 / 60);
            static_cast<PanGestureRecognizer*>(g.get())->setVelocity(
                {(session_.last.x - session_.previous.x) / dt, (session_.last.y - session_.previous.y) / dt});
        }
        g->fire(GestureState::Ended, p);
        return;
    }
    if (auto scroller = session_.scroller.lock()) {
        double dt = std::max(session_.lastTime - session_.previousTime, 1.0 / 60);
        scroller->endDrag({(session_.last.x - session_.previous.x) / dt, (session_.last.y - session_.previous.y) / dt});
        return;
    }
    auto hit = session_.hit.lock();
    // A view whose touch was cancelled gets neither taps nor touchesEnded.
    if (!hit || session_.viewCancelled) return;
    // A control takes its own taps before the tap recognisers of the views around it.
    Control* control = enclosingControl(hit.get());
    for (auto& weak : session_.recognizers) {
        auto g = weak.lock();
        if (!g || g->kind() != GestureRecognizer::Kind::Tap) continue;
        // An enabled control inside a recogniser's view stops the search; being nearest-first, a
        // recogniser on or inside the control could still fire before this.
        if (control && control->isEnabled() && g->view() && control != g->view() && control->isDescendantOf(*g->view()))
            break;
        // A recogniser that declines lets the next outer one try.
        if (!g->shouldBegin()) continue;
        g->fire(GestureState::Ended, p);
        // At most one tap recogniser fires; if it cancels touches in its view, the view gets
        // touchesCancelled instead of touchesEnded.
        if (g->cancelsTouchesInView()) {
            cancelViewTouch();
            return;
        }
        break;
    }
    hit->touchesEnded(makeTouch(TouchPhase::Ended));
}

void Window::touchCancel() {
    // Ends whatever owns the touch: the recogniser gets Cancelled, the scroll view stops with zero
    // velocity and the view gets touchesCancelled.
    if (!session_.active) return;
    session_.active = false;
    if (session_.longPressTimer) session_.longPressTimer->invalidate();
    if (auto g = session_.claimed.lock()) g->fire(GestureState::Cancelled, session_.last);
    if (auto s = session_.scroller.lock()) s->endDrag({});
    cancelViewTouch();
}

}  // namespace platform
