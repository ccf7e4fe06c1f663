/*
 * Expands the PELVAR_USER_ACTIONS list into a lookup table and keys the shared in-flight guard of
 * each action. Each action gets a null-closed path array and an entry with its enum value, name
 * and a span of its paths. The span leaves out the closing null. Lookups index the table by the
 * enum's value; this holds because the enum and the table are expanded from the same list in the
 * same order. begin, isUnderWay and whenEnded build the state name the same way from action,
 * account and subject, so they reach the same InFlightAction.
 */
#include "core/user_action.h"

#include <algorithm>

#include "core/reply_rules.h"

namespace pelvar {
namespace {

struct ActionEntry {
    UserAction action;
    const char* name;
    std::span<const char* const> paths;
};

// Each action's paths, closed by a null (a path-less action has the null alone).
#define PELVAR_USER_ACTION_PATHS(name, ...) constexpr const char* name##Paths[] = {__VA_ARGS__ __VA_OPT__(, ) nullptr};
// For registration the array is {"/api/user/do_reg", "/api/user/login", nullptr}, and its entry's
// span has size 3 - 1 = 2. For invitationShare the array is {nullptr} and the span is empty.
PELVAR_USER_ACTIONS(PELVAR_USER_ACTION_PATHS)
#undef PELVAR_USER_ACTION_PATHS

constexpr ActionEntry kActions[] = {
#define PELVAR_USER_ACTION_ENTRY(name, ...) {UserAction::name, #name, {name##Paths, std::size(name##Paths) - 1}},
    PELVAR_USER_ACTIONS(PELVAR_USER_ACTION_ENTRY)
#undef PELVAR_USER_ACTION_ENTRY
};

// The cast is the action's position in the list, which is also its row in kActions.
const ActionEntry& entry(UserAction action) { return kActions[static_cast<std::size_t>(action)]; }

// The shared in-flight state of `action` (about `subject`) for `account`.
InFlightAction stateOf(UserAction action, const std::optional<std::string>& account, const std::string& subject = {}) {
    // Logged out, withdrawal gives "action withdrawal of nobody". Because the account is part of
    // the name, one account's action does not hold up another account's. An empty subject adds
    // nothing, so it names the same state as a call with no subject.
    std::string name = std::string("action ") + entry(action).name + " of " + account.value_or("nobody");
    if (!subject.empty()) name += " about " + subject;
    return InFlightAction::named(name);
}

}  // namespace

const std::vector<UserAction>& allUserActions() {
    // The list is built on the first call and kept; later calls return the same vector.
    static const std::vector<UserAction> all = [] {
        std::vector<UserAction> actions;
        for (const auto& action : kActions) actions.push_back(action.action);
        return actions;
    }();
    return all;
}

const char* userActionName(UserAction action) { return entry(action).name; }

std::span<const char* const> userActionPaths(UserAction action) { return entry(action).paths; }

// This is a linear scan over all entries, and a shared path yields several actions.
// "/api/user/get_code" gives registrationCode, resetCode and phoneCode. "/api/user/login" gives
// login and registration.
std::vector<UserAction> userActionsSendingTo(const std::string& path) {
    std::vector<UserAction> actions;
    for (const auto& action : kActions) {
        if (std::ranges::find(action.paths, path) != action.paths.end()) actions.push_back(action.action);
    }
    return actions;
}

bool UserActionTicket::sendsTo(const std::string& path) const {
    const auto paths = userActionPaths(action_);
    return std::ranges::find(paths, path) != paths.end();
}

UserActionTicketPtr UserActions::begin(UserAction action, const std::string& subject) {
    // The account is read once here and stored in the ticket. A later login change does not alter
    // whose action the ticket stands for.
    auto account = loggedInAccountId();
    auto inFlight = stateOf(action, account, subject).begin();
    // A null from InFlightAction::begin means the named state is already under way, so the caller
    // gets no ticket.
    if (!inFlight) return nullptr;
    return std::make_shared<const UserActionTicket>(action, std::move(account), std::move(inFlight));
}

bool UserActions::isUnderWay(UserAction action, const std::string& subject) {
    return stateOf(action, loggedInAccountId(), subject).isUnderWay();
}

void UserActions::whenEnded(UserAction action, std::function<void()> callback) {
    // No subject is passed here, so only the subject-less state of the action is watched.
    stateOf(action, loggedInAccountId()).whenEnded(std::move(callback));
}

}  // namespace pelvar
