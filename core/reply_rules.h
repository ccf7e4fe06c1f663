#pragma once
// Whose a reply is. A reply belongs to the account that asked for it and to
// the request that asked: the API client drops it, before any callback runs
// and before anything is stored or shown, when another account (or nobody)
// is logged in as it arrives, or when a later request of the same kind has
// made it stale. A dropped reply only ends what showed the request under way:
// the busy indicator the request showed, and what the caller ends in its
// `dropped` action (a pull header, a load-more footer, a screen's own
// in-flight state). What the services delivered once and will not send
// again (fetched messages, a confirmed chat message) is still kept, under
// the account that asked, by the caller's `keepForAccount` action; and what
// the services applied for a request a later one superseded may be stood
// by, through `keepSuperseded`, should the later one fail.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/user_action.h"
#include "platform/records/record.h"

namespace pelvar {

// Requests of one kind of which only the latest may deliver (a list's first
// page after a pull, an account binding sent again). The owner keeps the
// sequence; each request takes a ticket when it is sent.
class ReplySequence {
public:
    class Ticket {
    public:
        // False once a later `next()` of its sequence was issued. A ticket
        // whose sequence has gone with its owner stays current: what the
        // services confirmed is still the latest there is.
        bool isCurrent() const;

    private:
        friend class ReplySequence;
        Ticket(std::weak_ptr<const std::uint64_t> generation, std::uint64_t number)
            : generation_(std::move(generation)), number_(number) {}
        std::weak_ptr<const std::uint64_t> generation_;
        std::uint64_t number_ = 0;
    };

    // A request that makes the replies of every earlier ticket stale.
    Ticket next();
    // A request that goes with the latest one (the next page after a first
    // page): stale together with it as soon as a later `next()` is issued.
    Ticket current() const;

private:
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};

// The page requests of one paged list. A first page (a pull) makes every
// earlier page reply of the list stale; a next page goes with the first page
// it follows, and must not be added while a first page asked for later has
// not come yet (it would follow rows about to be replaced).
class ListPageReplies {
public:
    ReplySequence::Ticket firstPageSent() {
        awaitingFirstPage_ = true;
        return replies_.next();
    }
    ReplySequence::Ticket nextPageSent() const { return replies_.current(); }
    // The latest first page has its answer (rows, or a failure).
    void firstPageEnded() { awaitingFirstPage_ = false; }
    bool awaitingFirstPage() const { return awaitingFirstPage_; }

private:
    ReplySequence replies_;
    bool awaitingFirstPage_ = false;
};

// What a request's reply is checked against, given when it is sent.
struct ReplyRules {
    // The reply belongs to the account logged in when the request is sent
    // (or to nobody, when nobody is): it is dropped when another is logged
    // in as it arrives. Off for what every account shares alike (the feed).
    bool forTheAccount = true;
    // Latest wins: the reply is dropped when the ticket is no longer current.
    std::optional<ReplySequence::Ticket> ticket;
    // Runs when the reply was dropped, to end what showed the request under way.
    std::function<void()> dropped;
    // The account the request speaks for when it finishes an action begun
    // earlier (a share the sharing app confirmed, a picture picked): the
    // account logged in when the action began, "" for nobody. None: the
    // account logged in as the request is sent.
    std::optional<std::string> speaksFor;
    // Runs, showing nothing, with an accepted reply (code 200) that arrives
    // after the account that asked logged out, and that account's
    // identifier: it keeps what the services delivered under that account.
    std::function<void(const platform::RecordPtr& reply, const std::string& account)> keepForAccount;
    // Runs, showing nothing, with an accepted reply (code 200) dropped
    // because a later request of its kind was sent: the services applied
    // it, so a caller whose later request may still fail can stand by it.
    std::function<void(const platform::RecordPtr& reply)> keepSuperseded;
    // The user's action the request belongs to (user_action.h): kept under
    // way until the reply has been handled, whatever its outcome. A request
    // to an action's path without it is not sent.
    UserActionTicketPtr action;

    // Content the same for every account, whoever is logged in.
    static ReplyRules forAnyAccount() {
        ReplyRules rules;
        rules.forTheAccount = false;
        return rules;
    }
    // The request of a user's action, for the account that is logged in.
    static ReplyRules forAction(UserActionTicketPtr ticket) {
        ReplyRules rules;
        rules.action = std::move(ticket);
        return rules;
    }
    // GCC 12 at -O3 under ThreadSanitizer takes the moved rules' optional
    // ticket as possibly uninitialized (-Wmaybe-uninitialized): an optional
    // is always constructed, empty or holding a ticket.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    // The same rules, latest wins by `latest`.
    ReplyRules withTicket(ReplySequence::Ticket latest) && {
        ticket = std::move(latest);
        return std::move(*this);
    }
    // The same rules, with `action` run when the reply is dropped.
    ReplyRules whenDropped(std::function<void()> action) && {
        dropped = std::move(action);
        return std::move(*this);
    }
    // The same rules, the request speaking for `account` ("" for nobody).
    ReplyRules onBehalfOf(std::string account) && {
        speaksFor = std::move(account);
        return std::move(*this);
    }
    // The same rules, with `keep` run for an accepted reply whose account
    // has logged out.
    ReplyRules keepingForItsAccount(
        std::function<void(const platform::RecordPtr& reply, const std::string& account)> keep) && {
        keepForAccount = std::move(keep);
        return std::move(*this);
    }
    // The same rules, with `keep` run for an accepted reply a later request
    // of its kind made stale.
    ReplyRules keepingWhenSuperseded(std::function<void(const platform::RecordPtr& reply)> keep) && {
        keepSuperseded = std::move(keep);
        return std::move(*this);
    }
    // The same rules, for the user's action of `ticket`.
    ReplyRules withAction(UserActionTicketPtr ticket) && {
        action = std::move(ticket);
        return std::move(*this);
    }
#pragma GCC diagnostic pop
};

// The logged-in account's identifier as requests carry it in "uid"; none
// when nobody is logged in.
std::optional<std::string> loggedInAccountId();

}  // namespace pelvar
