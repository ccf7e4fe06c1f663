#include "personal/bindings/alipay_binding_requests.h"

#include <optional>
#include <string>

#include "core/reply_rules.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"

namespace pelvar {
namespace {

constexpr const char* kBindAlipayPath = "/api/user/bind_alipay";

struct Waiting {
    AlipayBindingRequests::Binding binding;
    ReplySequence::Ticket ticket;
    std::optional<std::string> account;  // logged in when it was asked for
};

struct Queue {
    ReplySequence replies;
    bool underWay = false;
    std::optional<Waiting> waiting;
};

Queue& queue() {
    static std::unique_ptr<Queue> instance;
    if (!instance) {
        static const bool registered = [] {
            platform::InstanceRegistry::add([] { instance.reset(); });
            return true;
        }();
        (void)registered;
        instance = std::make_unique<Queue>();
    }
    return *instance;
}

void send(AlipayBindingRequests::Binding binding, ReplySequence::Ticket ticket);

// The binding under way has its answer: the one waiting, if any, goes now,
// unless its account is no longer the one logged in.
void finished() {
    Queue& q = queue();
    q.underWay = false;
    if (!q.waiting) return;
    Waiting next = std::move(*q.waiting);
    q.waiting.reset();
    if (next.account != loggedInAccountId()) {
        if (next.binding.dropped) next.binding.dropped();
        return;
    }
    send(std::move(next.binding), next.ticket);
}

void send(AlipayBindingRequests::Binding binding, ReplySequence::Ticket ticket) {
    queue().underWay = true;
    ReplyRules rules = ReplyRules().withTicket(ticket).whenDropped([dropped = std::move(binding.dropped)] {
        if (dropped) dropped();
        finished();
    });
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress(kBindAlipayPath), &binding.parameters,
        /*withShowLoding=*/true, /*withSSL=*/false, /*screemLock=*/false,
        [response = std::move(binding.response)](std::shared_ptr<DictionaryDataModel> reply) {
            if (response) response(std::move(reply));
            finished();
        },
        [errorResponse = std::move(binding.errorResponse)](const NetworkFailure& failure) {
            if (errorResponse) errorResponse(failure);
            finished();
        },
        std::move(rules));
}

}  // namespace

void AlipayBindingRequests::bind(Binding binding) {
    Queue& q = queue();
    // From now on the binding under way, and any one waiting, is stale.
    ReplySequence::Ticket ticket = q.replies.next();
    if (!q.underWay) {
        send(std::move(binding), ticket);
        return;
    }
    if (q.waiting && q.waiting->binding.dropped) q.waiting->binding.dropped();
    q.waiting = Waiting{std::move(binding), ticket, loggedInAccountId()};
}

}  // namespace pelvar
