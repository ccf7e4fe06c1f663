/*
 * Handles recogniser state changes and action dispatch. The window calls shouldBegin, then fire
 * for each state, and pan translation is measured from the start point that fire records at Began.
 */
#include "platform/ui/gesture_recognizer.h"

#include "platform/ui/view.h"

namespace platform {

std::string GestureRecognizer::typeName() const {
    switch (kind_) {
        case Kind::Tap: return "TapGestureRecognizer";
        case Kind::LongPress: return "LongPressGestureRecognizer";
        case Kind::Pan: return "PanGestureRecognizer";
        case Kind::ScreenEdgePan: return "ScreenEdgePanGestureRecognizer";
    }
    return "GestureRecognizer";
}

void GestureRecognizer::addAction(std::string name, std::function<void(GestureRecognizer&)> run) {
    actions_.push_back({std::move(name), std::move(run)});
}

Point GestureRecognizer::locationInView(const View* view) const {
    return view ? view->convertFromWindow(location_) : location_;
}

bool GestureRecognizer::shouldBegin() {
    if (!enabled_) return false;
    if (auto d = delegate()) return d->gestureRecognizerShouldBegin(*this);
    return true;
}

void GestureRecognizer::fire(GestureState state, Point locationInWindow) {
    if (state == GestureState::Began) start_ = locationInWindow;
    state_ = state;
    location_ = locationInWindow;
    // Keeps the recogniser alive and copies the actions, so an action may detach the recogniser or
    // change its actions mid-loop. The recogniser must be owned by a shared_ptr for this call.
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& a : actions)
        if (a.run) a.run(*this);
    // Terminal states return to Possible only after the actions have run, so the actions still
    // read Ended, Cancelled or Failed.
    if (state == GestureState::Ended || state == GestureState::Cancelled || state == GestureState::Failed)
        state_ = GestureState::Possible;
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    (void)view;
    return location_ - start_;
}

void PanGestureRecognizer::setTranslation(Point t, const View* view) {
    (void)view;
    // With location (50, 40) and t (0, 0), start becomes (50, 40), so translation counts anew from
    // here.
    start_ = location_ - t;
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    (void)view;
    return velocity_;
}

}  // namespace platform
