#pragma once
// For tests of the API client that send to a path of a user's action: the
// rules carrying a ticket of the first action that sends there (none when no
// action does), as the action's site would give them. `address`: the path,
// or a whole address ending in it.

#include <string>

#include "core/reply_rules.h"
#include "core/user_action.h"

namespace pelvar::test_support {

inline ReplyRules rulesOfTheActionSendingTo(const std::string& address) {
    for (UserAction action : allUserActions()) {
        for (const char* path : userActionPaths(action)) {
            if (address.ends_with(path)) return ReplyRules::forAction(UserActions::begin(action));
        }
    }
    return {};
}

}  // namespace pelvar::test_support
