/*
 * Moves content by moving the bounds' origin, driven by the window through beginDrag, dragBy and
 * endDrag in that order. A drag follows the finger from the offset saved at its start; ending it
 * picks a resting offset, lets the delegate change it, and animates there. Each drag, jump or
 * animation bumps a motion counter, and an animation's completion reports only while the counter
 * still matches. The delegate and every observer hear scrolls and drag phases.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation.h"
#include "platform/ui/control.h"

namespace platform {

ScrollView::ScrollView(Rect frame) : View(frame), pan_(std::make_shared<PanGestureRecognizer>()) {
    setClipsToBounds(true);
    pan_->attachTo(this);
}

int ScrollView::addObserver(Observer observer) {
    int id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void ScrollView::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

// Iterates a copy, so an observer that adds or removes observers while being told does not disturb
// the loop.
void ScrollView::notify(ScrollEvent event) {
    auto observers = observers_;
    for (auto& [id, o] : observers)
        if (o) o(*this, event);
}

void ScrollView::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    notify(ScrollEvent::ContentSizeChanged);
}

void ScrollView::setContentInset(EdgeInsets in) {
    if (in == contentInset_) return;
    contentInset_ = in;
    notify(ScrollEvent::InsetChanged);
}

void ScrollView::setContentOffset(Point offset) {
    setBounds({offset, bounds().size});
}

void ScrollView::boundsOriginDidChange() {
    contentOffsetChanged();
    // Holds the view alive while the delegate and observers run, in case one of them drops the
    // last reference.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    notify(ScrollEvent::DidScroll);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        // An unanimated jump still bumps the counter, so a running animation's completion stays
        // silent.
        ++motion_;
        setContentOffset(offset);
        return;
    }
    // The completion keeps only a weak reference and the counter's value; it reports nothing if
    // the view is gone or another motion began.
    std::uint64_t motion = ++motion_;
    std::weak_ptr<View> weak = weak_from_this();
    Animator::shared().animate(
        kDecelerationDuration, [&] { setContentOffset(offset); },
        [weak, motion](bool) {
            auto v = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!v || v->motion_ != motion) return;
            if (auto d = v->delegate()) d->scrollViewDidEndScrollingAnimation(*v);
        });
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Point o = contentOffset();
    Size s = bounds().size;
    // For a rect taller than the view the top check runs last and wins: view 100 high, rect from
    // 50 to 250 gives 150, then 50.
    if (rect.maxY() > o.y + s.height) o.y = rect.maxY() - s.height;
    if (rect.minY() < o.y) o.y = rect.minY();
    if (rect.maxX() > o.x + s.width) o.x = rect.maxX() - s.width;
    if (rect.minX() < o.x) o.x = rect.minX();
    Point lo = minimumOffset(), hi = maximumOffset();
    o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    if (o != contentOffset()) setContentOffset(o, animated);
}

Point ScrollView::minimumOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumOffset() const {
    Point lo = minimumOffset();
    // Example: content 1000 high, bottom inset 20, bounds 500 high gives 520; content shorter than
    // the view leaves the minimum.
    double x = contentSize_.width + contentInset_.right - bounds().width();
    double y = contentSize_.height + contentInset_.bottom - bounds().height();
    return {std::max(lo.x, x), std::max(lo.y, y)};
}

bool ScrollView::canScrollHorizontally() const {
    if (!scrollEnabled_) return false;
    // Content plus insets larger than the view, or the always-bounce flag, makes the axis
    // scrollable.
    return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() || bounceHorizontal_;
}

bool ScrollView::canScrollVertically() const {
    if (!scrollEnabled_) return false;
    return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() || bounceVertical_;
}

void ScrollView::beginDrag() {
    // Bumping the counter silences a deceleration still running when the finger touches down
    // again.
    ++motion_;
    dragging_ = true;
    decelerating_ = false;
    dragStartOffset_ = contentOffset();
    auto keep = shared_from_this();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    notify(ScrollEvent::WillBeginDragging);
}

void ScrollView::dragBy(Point start, Point current) {
    pan_->track(start, current);
    Point t = current - start;
    Point o = contentOffset();
    Point lo = minimumOffset(), hi = maximumOffset();
    if (canScrollHorizontally()) {
        // The content follows the finger: a translation of 30 down lowers the offset by 30 from
        // where the drag began; with bouncing it may pass the edges.
        o.x = dragStartOffset_.x - t.x;
        if (!bounces_) o.x = std::clamp(o.x, lo.x, hi.x);
    }
    if (canScrollVertically()) {
        o.y = dragStartOffset_.y - t.y;
        if (!bounces_) o.y = std::clamp(o.y, lo.y, hi.y);
    }
    if (o != contentOffset()) setContentOffset(o);
}

Point ScrollView::restingOffset(Point offset, Point velocity) const {
    Point lo = minimumOffset(), hi = maximumOffset();
    Point target{std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
    if (!paging_) return target;
    constexpr double kFlick = 200;  // points per second
    auto page = [&](double at, double size, double v, double maxOffset) {
        if (size <= 0) return at;
        // Paging example: width 320, offset 400 gives page 1.25; content velocity above 200 points
        // per second rounds up to 640, below -200 down to 320, else to the nearest page.
        double p = at / size;
        double chosen = v > kFlick ? std::ceil(p) : v < -kFlick ? std::floor(p) : std::round(p);
        // The small epsilon keeps a largest offset that is an exact multiple of the page from
        // flooring one page short.
        double last = std::floor(maxOffset / size + 1e-9);
        return std::clamp(chosen, 0.0, std::max(0.0, last)) * size;
    };
    if (canScrollHorizontally()) target.x = page(offset.x, bounds().width(), velocity.x, hi.x);
    if (canScrollVertically()) target.y = page(offset.y, bounds().height(), velocity.y, hi.y);
    return target;
}

void ScrollView::endDrag(Point fingerVelocity) {
    auto keep = std::static_pointer_cast<ScrollView>(shared_from_this());
    dragging_ = false;
    // The content moves against the finger.
    Point velocity{-fingerVelocity.x, -fingerVelocity.y};
    pan_->setVelocity(fingerVelocity);
    Point proposed = restingOffset(contentOffset(), velocity);
    Point target = proposed;
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
    // A target the delegate changed is kept as is; an unchanged one is recomputed after
    // DidEndDragging.
    bool chosen = target != proposed;
    bool decelerate = target != contentOffset();
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    notify(ScrollEvent::DidEndDragging);
    if (!decelerate) return;
    // The delegate may have changed the insets or moved the content (a refresh
    // header holding the list open): the resting place follows that.
    if (!chosen) target = restingOffset(contentOffset(), velocity);
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    std::uint64_t motion = ++motion_;
    std::weak_ptr<View> weak = weak_from_this();
    Animator::shared().animate(
        kDecelerationDuration, [&] { setContentOffset(target); },
        [weak, motion](bool) {
            auto v = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!v || v->motion_ != motion) return;
            v->decelerating_ = false;
            if (auto d = v->delegate()) d->scrollViewDidEndDecelerating(*v);
            v->notify(ScrollEvent::DidEndDecelerating);
        });
}

bool ScrollView::touchesShouldCancelInContentView(const View& view) const {
    for (const View* v = &view; v && v != this; v = v->superview().get()) {
        // Walks from the touched view up to this scroll view; a control anywhere on the way keeps
        // its touch.
        if (dynamic_cast<const Control*>(v)) return false;
    }
    return true;
}

}  // namespace platform
