#pragma once
// An action whose request is under way: its own state, apart from the
// shared busy indicator, which any other request may end or replace. The
// user's actions that change something on the services are built on it
// (core/user_action.h); a screen uses it alone for a request that changes
// nothing (the withdrawal's pre-check).
//
//     if (auto ticket = prechecking_.begin()) {
//         NetworkUtil::httpRequest<...>(..., [ticket](auto reply) { ...; ticket->end(); },
//                                       [ticket](const NetworkFailure&) { ticket->end(); });
//     }   // else: a second tap while the first is under way does nothing
//
// begin() gives a ticket while no request of the action is under way, and
// none otherwise. The action stays under way until its ticket ends: end() on
// any outcome, or the last copy of the ticket dropped (callbacks that are
// dropped undelivered, a screen that has gone).
//
// An action that outlives its screen is named: every InFlightAction made
// with the same name shares one state while any of them or its ticket
// exists, so a screen opened again sees the request its predecessor started.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace pelvar {

class InFlightAction {
    struct State;

public:
    // Held by the request's callbacks while it is under way.
    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~Ticket() { end(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        // The action is no longer under way; its end callbacks run. Once only.
        void end();

    private:
        std::shared_ptr<State> state_;
    };
    using TicketPtr = std::shared_ptr<Ticket>;

    // An action of one screen.
    InFlightAction();
    // The action of that name, shared by every holder while one exists.
    static InFlightAction named(const std::string& name);

    bool isUnderWay() const;
    // A ticket when the action is free (it is under way from now on), none
    // while it is already under way.
    [[nodiscard]] TicketPtr begin();
    // Runs `callback` once, when the action under way ends (nothing happens
    // when none is under way). For a screen that shows an action that a
    // screen before it started.
    void whenEnded(std::function<void()> callback);

private:
    explicit InFlightAction(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace pelvar
