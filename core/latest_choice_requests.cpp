#include "core/latest_choice_requests.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/log_areas.h"
#include "core/reply_rules.h"
#include "platform/base/instance_registry.h"

namespace pelvar {
namespace {

using Choice = LatestChoiceRequests::Choice;

// The choices of one action for one account.
struct Queue {
    ReplySequence replies;
    // Held from the first choice sent until the last one has its answer.
    UserActionTicketPtr underWay;
    std::optional<std::pair<Choice, ReplySequence::Ticket>> waiting;
    // The answer of the last earlier choice the services applied, superseded
    // by one still under way: it is handed to its caller if the later
    // choice fails, so that what is shown and stored is what the services
    // hold.
    std::function<void()> standing;
};

// Queues by action name and account.
std::map<std::string, Queue>& queues() {
    static std::unique_ptr<std::map<std::string, Queue>> instance;
    if (!instance) {
        static const bool registered = [] {
            platform::InstanceRegistry::add([] { instance.reset(); });
            return true;
        }();
        (void)registered;
        instance = std::make_unique<std::map<std::string, Queue>>();
    }
    return *instance;
}

std::string queueKey(UserAction action, const std::optional<std::string>& account) {
    return std::string(userActionName(action)) + " of " + account.value_or("nobody");
}

void send(const std::string& key, Choice choice, ReplySequence::Ticket latest);

// The choice under way has its answer: the one waiting, if any, goes now,
// under the same action; else the action ends. A queue that went with the
// process's single instances leaves nothing to do.
void finished(const std::string& key) {
    auto found = queues().find(key);
    if (found == queues().end()) return;
    Queue& queue = found->second;
    if (!queue.waiting) {
        queues().erase(found);
        return;
    }
    auto [next, latest] = std::move(*queue.waiting);
    queue.waiting.reset();
    if (queue.underWay->account() != loggedInAccountId()) {
        queues().erase(found);
        if (next.dropped) next.dropped();
        return;
    }
    send(key, std::move(next), latest);
}

// The queue's standing answer, taken from it.
std::function<void()> takeStanding(const std::string& key) {
    auto found = queues().find(key);
    if (found == queues().end()) return nullptr;
    return std::exchange(found->second.standing, nullptr);
}

void send(const std::string& key, Choice choice, ReplySequence::Ticket latest) {
    const UserActionTicketPtr& action = queues().at(key).underWay;
    ReplyRules rules =
        ReplyRules::forAction(action)
            .withTicket(latest)
            .keepingWhenSuperseded([key, response = choice.response](const platform::RecordPtr& record) {
                auto found = queues().find(key);
                if (found == queues().end() || !response) return;
                found->second.standing = [response, reply = std::dynamic_pointer_cast<DictionaryDataModel>(record)] {
                    response(reply);
                };
            })
            .whenDropped([key, dropped = std::move(choice.dropped)] {
                if (dropped) dropped();
                finished(key);
            });
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", choice.url, &choice.parameters,
        choice.withShowLoding, /*withSSL=*/false, /*screemLock=*/false,
        [key, response = std::move(choice.response)](std::shared_ptr<DictionaryDataModel> reply) {
            takeStanding(key);
            if (response) response(std::move(reply));
            finished(key);
        },
        [key, errorResponse = std::move(choice.errorResponse)](const NetworkFailure& failure) {
            if (auto standing = takeStanding(key)) {
                platform::log::info(log_areas::choices,
                                    "the last choice failed: the earlier one the services applied stands");
                standing();
            }
            if (errorResponse) errorResponse(failure);
            finished(key);
        },
        std::move(rules));
}

}  // namespace

void LatestChoiceRequests::choose(UserAction action, Choice choice) {
    const std::string key = queueKey(action, loggedInAccountId());
    Queue& queue = queues()[key];
    // From now on the choice under way, and any one waiting, is stale.
    ReplySequence::Ticket latest = queue.replies.next();
    if (queue.underWay) {
        if (queue.waiting && queue.waiting->first.dropped) queue.waiting->first.dropped();
        queue.waiting.emplace(std::move(choice), latest);
        return;
    }
    queue.underWay = UserActions::begin(action);
    if (!queue.underWay) {
        // Sent by a site that does not queue its choices: this one waits for nothing.
        platform::log::error(log_areas::choices, std::string("a choice of ") + userActionName(action) +
                                                     " was not sent: the action is under way elsewhere");
        queues().erase(key);
        if (choice.dropped) choice.dropped();
        return;
    }
    send(key, std::move(choice), latest);
}

}  // namespace pelvar
