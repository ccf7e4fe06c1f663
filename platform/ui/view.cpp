/*
 * Implements View: geometry and appearance setters, the subview tree, coordinate conversion,
 * visibility, deferred layout, first-responder resignation, hit testing, and animation entry
 * points that forward to the shared Animator. Before storing a new frame, bounds origin,
 * transform, alpha or background colour, a setter reports the old and new values to the Animator.
 * Subviews are held by shared_ptr and the superview only by weak_ptr, so the hierarchy methods
 * take a local copy ("keep") before any step that could drop the last owner. Layout is deferred:
 * setNeedsLayout posts one layoutIfNeeded to the main run loop, and the needsLayout_ flag merges
 * repeated requests into that one pass.
 */
#include "platform/ui/view.h"

#include <algorithm>

#include "platform/base/type_name.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace platform {

Point Touch::locationIn(const View& v) const { return v.convertFromWindow(locationInWindow); }

View::View() : layer_(*this) {}
View::View(Rect frame) : frame_(frame), layer_(*this) {}
std::string View::typeName() const { return unqualifiedTypeName(typeid(*this)); }

View::~View() {
    // A recogniser kept elsewhere must not point at a view that is gone.
    for (auto& g : gestures_) g->attachTo(nullptr);
}

void View::setFrame(Rect frame) {
    if (frame == frame_) return;
    // The Animator sees both values before the frame is stored; only a change of size, not a move,
    // asks for layout.
    Animator::shared().noteChange(*this, "frame", frame_, frame);
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) setNeedsLayout();
}

// A new size is applied to the frame around its current centre: frame {0,0,100,50} given a bounds
// size of 60x30 becomes {20,10,60,30}. The origin is stored separately and only shifts the
// content, then boundsOriginDidChange runs.
void View::setBounds(Rect bounds) {
    Point oldOrigin = boundsOrigin_;
    if (bounds.size != frame_.size) {
        Rect f = frame_;
        Point c = f.center();
        f.size = bounds.size;
        f.origin = {c.x - bounds.width() / 2, c.y - bounds.height() / 2};
        setFrame(f);
    }
    if (bounds.origin != oldOrigin) {
        Animator::shared().noteChange(*this, "bounds", Rect{oldOrigin, frame_.size}, bounds);
        boundsOrigin_ = bounds.origin;
        boundsOriginDidChange();
    }
}

void View::setCenter(Point c) {
    Rect f = frame_;
    f.origin = {c.x - f.width() / 2, c.y - f.height() / 2};
    setFrame(f);
}

void View::setTransform(Transform t) {
    if (t == transform_) return;
    Animator::shared().noteChange(*this, "transform", transform_, t);
    transform_ = t;
}

void View::setAlpha(double alpha) {
    // Clamping comes before the comparison, so setting 1.5 on a view already at 1 changes nothing
    // and reports nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    Animator::shared().noteChange(*this, "alpha", alpha_, alpha);
    alpha_ = alpha;
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Hiding resigns any first responder inside this view; showing it again does not restore it.
    if (hidden) endEditing(true);
}

void View::setBackgroundColor(Color c) {
    if (c == backgroundColor_) return;
    Animator::shared().noteChange(*this, "backgroundColor", backgroundColor_, c);
    backgroundColor_ = c;
}

// Climbs the superviews until one has an explicitly set tint; with none at all, system blue.
Color View::tintColor() const {
    if (hasTint_) return tintColor_;
    if (auto s = superview()) return s->tintColor();
    return Color::systemBlue();
}

bool Layer::masksToBounds() const { return owner_.clipsToBounds(); }
void Layer::setMasksToBounds(bool m) { owner_.setClipsToBounds(m); }

// Hierarchy

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view, this view itself or any of its ancestors is ignored, since adding an ancestor
    // would make a cycle.
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    // Holds the view while it is erased from its old superview's list, in case `view` refers to
    // that very list entry.
    auto keep = view;
    auto old = view->superview();
    // Moving within the same superview only reorders it, and no hooks run. The index counts the
    // view in its old place, so it drops by one when it lies past it: [A,B,C] with A moved to 2
    // erases A to give [B,C], lowers the index to 1 and yields [B,A,C].
    if (old.get() == this) {
        auto& subs = subviews_;
        auto it = std::find(subs.begin(), subs.end(), view);
        std::size_t from = static_cast<std::size_t>(it - subs.begin());
        subs.erase(it);
        if (index > from) --index;
        subs.insert(subs.begin() + static_cast<long>(std::min(index, subs.size())), view);
        return;
    }
    // The hooks run in a fixed order: willMoveToSuperview, removal from the old parent, insertion,
    // then didMoveToSuperview, didAddSubview and the window change for the whole subtree.
    view->willMoveToSuperview(this);
    if (old) old->detachChild(*view);
    // An index beyond the end appends the view on top.
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    view->superview_ = weak_from_this();
    view->didMoveToSuperview();
    didAddSubview(*view);
    view->notifyWindowChange();
}

void View::detachChild(View& child) {
    willRemoveSubview(child);
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &child; });
    if (it == subviews_.end()) return;
    // The erased entry may be the child's last owner, so keep holds it until its superview link is
    // cleared.
    auto keep = *it;
    subviews_.erase(it);
    child.superview_.reset();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &sibling; });
    // If the sibling is not a subview, the view goes on top.
    attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &sibling; });
    // If the sibling is not a subview, the view goes to the back.
    attach(view, it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::removeFromSuperview() {
    // Detaching erases the parent's reference, which may be the last, so keep holds this view
    // through the hooks that follow.
    auto keep = shared_from_this();
    auto old = superview();
    if (!old) return;
    // Editing ends before the view is detached, while window() can still reach the window.
    endEditing(true);
    willMoveToSuperview(nullptr);
    old->detachChild(*this);
    didMoveToSuperview();
    notifyWindowChange();
}

void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    auto v = *it;
    subviews_.erase(it);
    subviews_.push_back(v);
}

void View::sendSubviewToBack(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    auto v = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), v);
}

// Strict: a view is not its own descendant.
bool View::isDescendantOf(const View& ancestor) const {
    for (auto v = superview(); v; v = v->superview())
        if (v.get() == &ancestor) return true;
    return false;
}

// Depth first and back to front, starting with this view; the first match wins. viewNamed below
// searches the same way by name.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<View> View::viewNamed(const std::string& name) {
    if (name_ == name) return shared_from_this();
    for (auto& s : subviews_)
        if (auto found = s->viewNamed(name)) return found;
    return nullptr;
}

// Climbs to the root and returns it only when the root is a Window; a detached tree gives null.
Window* View::window() const {
    const View* v = this;
    while (auto s = v->superview()) v = s.get();
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

// Starts with this view's own controller, then each superview's in turn.
std::shared_ptr<ViewController> View::enclosingViewController() const {
    for (const View* v = this; v;) {
        if (auto c = v->controller_.lock()) return c;
        auto s = v->superview();
        v = s.get();
    }
    return nullptr;
}

// A subtree whose window has not changed is not visited further. The loop iterates over a copy,
// since didMoveToWindow may add or remove subviews.
void View::notifyWindowChange() {
    Window* w = window();
    if (w == lastWindow_) return;
    lastWindow_ = w;
    didMoveToWindow();
    for (auto s : std::vector<std::shared_ptr<View>>(subviews_)) s->notifyWindowChange();
}

void View::walk(const std::function<void(View&)>& visit) {
    // keep and the copied list let visit change the tree, or drop this view, without breaking the
    // walk.
    auto keep = shared_from_this();
    visit(*this);
    for (auto s : std::vector<std::shared_ptr<View>>(subviews_)) s->walk(visit);
}

// Coordinates

Point View::convertToWindow(Point p) const {
    // Each step up adds the view's frame origin and subtracts its bounds origin (its scroll
    // offset); at the root, a Window's frame origin is left out and any other root's is added.
    // Example: a label at (10,20) in a scroll view with bounds origin (0,100) at frame (0,64) in a
    // window maps (0,0) to (10,20), then to (10,-16).
    const View* v = this;
    while (true) {
        auto s = v->superview();
        if (!s) break;
        p = p - v->boundsOrigin_ + v->frame_.origin;
        v = s.get();
    }
    return p - v->boundsOrigin_ + (dynamic_cast<const Window*>(v) ? Point{} : v->frame_.origin);
}

Point View::convertFromWindow(Point p) const {
    // Only origins are involved and transforms are not applied, so subtracting where this view's
    // (0,0) lands inverts convertToWindow.
    Point zero = convertToWindow({0, 0});
    return {p.x - zero.x, p.y - zero.y};
}

Rect View::frameInWindow() const {
    // Passing boundsOrigin_ cancels the first step's offset, so the result starts at this view's
    // top-left corner.
    Point o = convertToWindow(boundsOrigin_);
    return {o, frame_.size};
}

Rect View::visibleRectInWindow() const {
    Rect r = frameInWindow();
    for (auto s = superview(); s; s = s->superview())
        if (s->clipsToBounds_ || !s->superview()) r = r.intersection(s->frameInWindow());
    return r;
}

bool View::isVisible() const {
    Window* w = window();
    if (!w) return false;
    for (const View* v = this; v;) {
        // An alpha of 0.01 or less counts as invisible, the same threshold hitTest uses.
        if (v->hidden_ || v->alpha_ <= 0.01) return false;
        auto s = v->superview();
        v = s.get();
    }
    if (visibleRectInWindow().isEmpty()) return false;
    return !w->isCovered(*this);
}

// Layout

void View::setNeedsLayout() {
    // Only the first request posts a pass; later ones wait for it.
    if (needsLayout_) return;
    needsLayout_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) return;  // not yet owned: laid out when first asked
    RunLoop::main().post([weak] {
        if (auto v = weak.lock()) v->layoutIfNeeded();
    });
}

void View::layoutIfNeeded() {
    if (!needsLayout_) return;
    // The flag is cleared before layoutSubviews, so a setNeedsLayout raised during layout posts a
    // new pass instead of being lost.
    needsLayout_ = false;
    layoutSubviews();
}

void View::sizeToFit() {
    // The origin stays put, so the view grows or shrinks from its top-left corner.
    Size s = sizeThatFits(frame_.size);
    setFrame({frame_.origin, s});
}

// Editing

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

bool View::resignFirstResponder() {
    Window* w = window();
    // Only clears the window's first responder when that is this view; the result is true either
    // way.
    if (w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    return true;
}

bool View::endEditing(bool force) {
    (void)force;
    Window* w = window();
    if (!w) return false;
    View* r = w->firstResponder();
    if (!r) return false;
    // Only a first responder in this subtree resigns; one elsewhere in the window is left alone
    // and false is returned.
    if (r == this || r->isDescendantOf(*this)) return r->resignFirstResponder();
    return false;
}

// Touches

bool View::pointInside(Point p) const { return bounds().contains(p); }

View* View::hitTest(Point p) {
    // A hidden, near-transparent or non-interactive view hides its whole subtree from touches.
    if (hidden_ || alpha_ <= 0.01 || !userInteractionEnabled_) return nullptr;
    if (!pointInside(p)) return nullptr;
    // Subviews are tried front to back, each with the point moved into its own bounds coordinates;
    // a point outside this view never reaches subviews that stick out of it.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& s = **it;
        Point local = p - s.frame_.origin + s.boundsOrigin_;
        if (View* hit = s.hitTest(local)) return hit;
    }
    return this;
}

void View::touchesBegan(const Touch& touch) {
    // Each default handler passes the touch up one level, so it climbs until a view handles it or
    // the root drops it.
    if (auto s = superview()) s->touchesBegan(touch);
}
void View::touchesMoved(const Touch& touch) {
    if (auto s = superview()) s->touchesMoved(touch);
}
void View::touchesEnded(const Touch& touch) {
    if (auto s = superview()) s->touchesEnded(touch);
}
void View::touchesCancelled(const Touch& touch) {
    if (auto s = superview()) s->touchesCancelled(touch);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recogniser already on another view is taken off that view first.
    if (auto old = recognizer->view(); old && old != this) old->removeGestureRecognizer(*recognizer);
    recognizer->attachTo(this);
    gestures_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(), [&](const auto& g) { return g.get() == &recognizer; });
    if (it == gestures_.end()) return;
    (*it)->attachTo(nullptr);
    gestures_.erase(it);
}

// Animations

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    Animator::shared().animate(duration, changes, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    // Only the delay differs from the default options.
    AnimationOptions options;
    options.delay = delay;
    Animator::shared().animate(duration, changes, std::move(completion), options);
}

void View::animateWithSpring(double duration, double delay, double damping, double velocity,
                             const std::function<void()>& changes, std::function<void(bool)> completion) {
    // The spring parameters go to the Animator unchanged.
    AnimationOptions options;
    options.delay = delay;
    options.spring = true;
    options.springDamping = damping;
    options.initialSpringVelocity = velocity;
    Animator::shared().animate(duration, changes, std::move(completion), options);
}

void View::transition(View& view, double duration, const std::string& type, const std::function<void()>& changes,
                      std::function<void(bool)> completion) {
    Animator::shared().transition(view, duration, type, changes, std::move(completion));
}

}  // namespace platform
