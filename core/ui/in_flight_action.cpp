/*
 * Keeps the state of an action while its request runs: an under-way flag and the callbacks waiting
 * for its end. The action and its ticket share that state. begin() sets the flag and hands out a
 * ticket. Ending the ticket, explicitly or by destroying it, clears the flag and runs the
 * callbacks. Named actions are found through a static map of weak references, so a name's state
 * lives only while some action or ticket holds it.
 */
#include "core/ui/in_flight_action.h"

#include <map>
#include <vector>

namespace pelvar {

struct InFlightAction::State {
    bool underWay = false;
    std::vector<std::function<void()>> whenEnded;
};

namespace {

// Named states while something holds them.
std::map<std::string, std::weak_ptr<void>>& namedStates() {
    static std::map<std::string, std::weak_ptr<void>> states;
    return states;
}

}  // namespace

void InFlightAction::Ticket::end() {
    if (!state_) return;
    // Moving the state out makes the ticket empty, so a second end() or the destructor returns
    // early.
    auto state = std::move(state_);
    // The flag is cleared and the callback list is emptied before any callback runs. A callback
    // can therefore begin the action again or register new end callbacks on a clean state.
    state->underWay = false;
    auto callbacks = std::move(state->whenEnded);
    state->whenEnded.clear();
    for (auto& callback : callbacks) {
        if (callback) callback();
    }
}

InFlightAction::InFlightAction() : state_(std::make_shared<State>()) {}

InFlightAction InFlightAction::named(const std::string& name) {
    auto& states = namedStates();
    // Forget names nobody holds any more.
    std::erase_if(states, [](const auto& entry) { return entry.second.expired(); });
    // When the name is missing, operator[] adds an empty entry, and lock() on it gives null.
    if (auto existing = std::static_pointer_cast<State>(states[name].lock())) return InFlightAction(existing);
    auto state = std::make_shared<State>();
    states[name] = state;
    return InFlightAction(state);
}

bool InFlightAction::isUnderWay() const { return state_->underWay; }

InFlightAction::TicketPtr InFlightAction::begin() {
    // Only one ticket exists per state at a time. A second begin() while under way gives nullptr.
    if (state_->underWay) return nullptr;
    state_->underWay = true;
    return std::make_shared<Ticket>(state_);
}

void InFlightAction::whenEnded(std::function<void()> callback) {
    // A callback registered while the action is idle is dropped, not kept for the next run.
    if (!state_->underWay) return;
    state_->whenEnded.push_back(std::move(callback));
}

}  // namespace pelvar
