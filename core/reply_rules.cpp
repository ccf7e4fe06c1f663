/*
 * Backs reply tickets with a shared generation counter, and reads the logged-in account's
 * identifier from the global user and login models.
 */
#include "core/reply_rules.h"

#include "core/global_info.h"
#include "core/network_util_detail.h"

namespace pelvar {

bool ReplySequence::Ticket::isCurrent() const {
    auto generation = generation_.lock();
    // Once `next()` raises the counter from 2 to 3, a ticket holding 2 is stale.
    return !generation || *generation == number_;
}

ReplySequence::Ticket ReplySequence::next() {
    ++*generation_;
    return current();
}

ReplySequence::Ticket ReplySequence::current() const { return Ticket(generation_, *generation_); }

std::optional<std::string> loggedInAccountId() {
    const auto& global = GlobalInfo::getInstance();
    const auto user = global.userModel();
    const auto account = global.loginInformationModel();
    // An empty identifier also gives none.
    if (!user || !user->isLogin || !account) return std::nullopt;
    std::string id = network_detail::parameterText(account->id);
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace pelvar
