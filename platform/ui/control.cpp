/*
 * Keeps a control's enabled, selected and highlighted flags and its list of event actions; the
 * touch handlers move the highlight with the finger and fire events through sendActions.
 */
#include "platform/ui/control.h"

#include <algorithm>

namespace platform {

ControlState Control::state() const {
    // Disabled outranks highlighted, which outranks selected; e.g. a disabled, selected control
    // reports Disabled.
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::addAction(ControlEvent event, std::string name, std::function<void(Control&)> run) {
    // Duplicates are kept, so the same action added twice runs twice.
    actions_.push_back({event, {std::move(name), std::move(run)}});
}

void Control::removeActions(ControlEvent event) {
    std::erase_if(actions_, [&](const Entry& e) { return e.event == event; });
}

std::vector<std::string> Control::actionNames(ControlEvent event) const {
    std::vector<std::string> names;
    for (const auto& e : actions_)
        if (e.event == event) names.push_back(e.action.name);
    return names;
}

void Control::sendActions(ControlEvent event) {
    auto keep = shared_from_this();
    // Runs a copy of the matching actions, so actions added or removed during a run apply only
    // from the next event; keep holds the control alive meanwhile.
    std::vector<TargetAction<Control>> due;
    for (const auto& e : actions_)
        if (e.event == event) due.push_back(e.action);
    for (auto& a : due)
        if (a.run) a.run(*this);
}

View* Control::hitTest(Point p) {
    View* hit = View::hitTest(p);
    // A disabled control swallows touches without acting on them.
    return hit;
}

void Control::touchesBegan(const Touch& touch) {
    (void)touch;
    if (!enabled_) return;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (!enabled_) return;
    Point p = touch.locationIn(*this);
    // The highlight holds up to 70 points outside the bounds; e.g. bounds of 100x44 extend to x
    // from -70 to 170 and y from -70 to 114.
    Rect extended{bounds().x() - 70, bounds().y() - 70, bounds().width() + 140, bounds().height() + 140};
    setHighlighted(extended.contains(p));
}

void Control::touchesEnded(const Touch& touch) {
    if (!enabled_) return;
    setHighlighted(false);
    Point p = touch.locationIn(*this);
    Rect extended{bounds().x() - 70, bounds().y() - 70, bounds().width() + 140, bounds().height() + 140};
    // The same 70-point margin decides between inside and outside.
    sendActions(extended.contains(p) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touch& touch) {
    (void)touch;
    // Clears the highlight even when disabled, and sends no action.
    setHighlighted(false);
}

}  // namespace platform
