#include <cmath>

#include "core/log_areas.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/network_util_log.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/net/json_reply.h"
#include "platform/records/json_mapping.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {
namespace {

void showBusy(bool withShowLoding, bool screemLock) {
    if (!withShowLoding) return;
    if (screemLock) platform::BusyIndicator::shared().showWithClearMask();
    else platform::BusyIndicator::shared().show();
}

// What a reply is checked against when it arrives: the rules the caller
// gave and the account the request speaks for (by default the one logged
// in when it was sent).
struct ReplyOwner {
    ReplyRules rules;
    std::optional<std::string> account;

    explicit ReplyOwner(ReplyRules given) : rules(std::move(given)), account(accountOf(rules)) {}

    static std::optional<std::string> accountOf(const ReplyRules& rules) {
        if (!rules.speaksFor) return loggedInAccountId();
        if (rules.speaksFor->empty()) return std::nullopt;
        return rules.speaksFor;
    }
    bool accountLeft() const { return rules.forTheAccount && loggedInAccountId() != account; }

    // Why the reply is no longer wanted, or nothing when it is.
    const char* staleness() const {
        if (accountLeft()) return "the account that asked is no longer logged in";
        if (rules.ticket && !rules.ticket->isCurrent()) return "a later request of its kind was sent";
        return nullptr;
    }
};

// Whether the reply is one the services accepted (code 200).
bool accepted(const platform::JsonReply& reply) {
    return !reply.error && reply.json && NetworkUtil::responseCode4ResponseObject(*reply.json) == 200;
}

// An accepted reply that is dropped still says what the services did: for
// an account that has logged out, what it carries is kept under that
// account; for a request a later one of its kind superseded, the caller may
// stand by it. Nothing is shown either way.
void keepDroppedReply(const ReplyOwner& owner, const platform::JsonReply& reply, const platform::RecordType& type) {
    if (!accepted(reply)) return;
    if (owner.accountLeft()) {
        if (!owner.rules.keepForAccount || !owner.account) return;
        platform::log::info(log_areas::network,
                            "a reply for account " + *owner.account + ", logged out since, is kept for it");
        owner.rules.keepForAccount(platform::recordFromJson(type, *reply.json), *owner.account);
    } else if (owner.rules.keepSuperseded) {
        owner.rules.keepSuperseded(platform::recordFromJson(type, *reply.json));
    }
}

// Whether the request may go: one to a path a user's action sends to goes
// only with a ticket of an action sending there, so that no site can send
// such a request while the same action is under way. The path is what
// follows either service's address in the request's.
bool carriesItsAction(const std::string& url, const ReplyRules& rules) {
    const Settings& settings = Settings::current();
    for (const std::string* service : {&settings.accountService, &settings.contentService}) {
        if (!url.starts_with(*service)) continue;
        const std::string path = url.substr(service->size());
        const std::vector<UserAction> senders = userActionsSendingTo(path);
        if (senders.empty()) continue;
        if (rules.action && rules.action->sendsTo(path)) return true;
        std::string names;
        for (UserAction sender : senders) names += std::string(names.empty() ? "" : ", ") + userActionName(sender);
        platform::log::error(log_areas::network,
                             "request to " + path + " not sent: it carries no ticket of its action (" + names + ")");
        return false;
    }
    return true;
}

// A reply that is no longer wanted changes nothing shown or stored; only
// what showed the request under way ends.
void drop(const ReplyOwner& owner, const char* why, const std::string& url, bool withShowLoding) {
    platform::log::info(log_areas::network, "reply of " + url + " dropped: " + why);
    if (NetworkLog::enabled()) NetworkLog::write(std::string("reply dropped: ") + why);
    if (withShowLoding) platform::BusyIndicator::shared().dismiss();
    if (owner.rules.dropped) owner.rules.dropped();
}

// Routes a request's outcome: a reply that is no longer wanted is dropped;
// else a transport failure to the failure callback (then the indicator's
// message), a parsed reply to the reply handling.
void deliver(const platform::JsonReply& reply, const ReplyOwner& owner, const std::string& url,
             const platform::RecordType& modelClass, bool withShowLoding, const ResponseCallback& response,
             const ErrorResponseCallback& errorResponse) {
    if (const char* why = owner.staleness()) {
        keepDroppedReply(owner, reply, modelClass);
        drop(owner, why, url, withShowLoding);
        return;
    }
    if (reply.error) {
        if (NetworkLog::enabled()) NetworkLog::write("transport failure: " + reply.error->description);
        if (errorResponse) errorResponse(NetworkFailure{nullptr, reply.error, 0});
        if (withShowLoding) platform::BusyIndicator::shared().showError(kRequestFailedText);
        return;
    }
    network_detail::handleReply(reply.json ? &*reply.json : nullptr, modelClass, withShowLoding, response,
                                errorResponse);
}

// Sends the request and hands its outcome to `deliver` on the main loop.
void send(platform::HttpRequest request, const std::string& url, const platform::RecordType& modelClass,
          bool withShowLoding, ResponseCallback response, ErrorResponseCallback errorResponse, ReplyRules rules) {
    request.caFile = Settings::current().caFile;
    // The signed body and the credentials are for the service alone.
    request.redirectsStayOnOrigin = true;
    // The address without the query: parameters are logged apart, secrets hidden.
    if (NetworkLog::enabled()) NetworkLog::write(request.method + " " + url);
    const platform::RecordType* type = &modelClass;
    platform::HttpClient::shared().sendForJson(
        std::move(request),
        [type, url, withShowLoding, owner = ReplyOwner(std::move(rules)), response = std::move(response),
         errorResponse = std::move(errorResponse)](platform::JsonReply reply) mutable {
            deliver(reply, owner, url, *type, withShowLoding, response, errorResponse);
            // The request is over: its action is free again unless a callback
            // went on with it, and nothing the callbacks hold is kept.
            owner.rules = {};
            response = nullptr;
            errorResponse = nullptr;
        });
}

void logParameters(const RequestParameters& parameters) {
    if (NetworkLog::enabled()) NetworkLog::write("parameters " + NetworkLog::describeParameters(parameters));
}

}  // namespace

void NetworkUtil::httpRequest(const std::string& method, const std::string& url, RequestParameters* parameters,
                              const platform::RecordType& modelClass, bool withShowLoding, bool /*withSSL*/,
                              bool screemLock, ResponseCallback response, ErrorResponseCallback errorResponse,
                              ReplyRules rules) {
    if (!carriesItsAction(url, rules)) return;
    showBusy(withShowLoding, screemLock);
    RequestParameters fresh;
    RequestParameters& set = parameters ? *parameters : fresh;
    bool isGet = method == "GET";
    network_detail::completeAndSign(set, url, isGet);
    logParameters(set);
    std::string form = network_detail::encodedForm(set);
    platform::HttpRequest request = isGet ? platform::HttpRequest::getEncoded(url, form)
                                          : platform::HttpRequest::formPostEncoded(url, std::move(form));
    send(std::move(request), url, modelClass, withShowLoding, std::move(response), std::move(errorResponse),
         std::move(rules));
}

void NetworkUtil::upload(const std::string& url, RequestParameters* parameters, const platform::RecordType& modelClass,
                         const std::string& uploadType, const std::string& uploadMineType,
                         const platform::Bytes& uploadData, const std::string& extensionName, bool withShowLoding,
                         bool /*withSSL*/, bool screemLock, ResponseCallback response,
                         ErrorResponseCallback errorResponse, ReplyRules rules) {
    if (!carriesItsAction(url, rules)) return;
    showBusy(withShowLoding, screemLock);
    RequestParameters fresh;
    RequestParameters& set = parameters ? *parameters : fresh;
    network_detail::completeAndSign(set, url, true);
    logParameters(set);
    std::vector<platform::MultipartPart> parts;
    parts.reserve(set.size() + 1);
    for (auto& field : network_detail::formFields(set)) {
        parts.push_back({std::move(field.name), std::move(field.value), "", ""});
    }
    auto seconds = static_cast<long>(std::floor(platform::RunLoop::main().now()));
    parts.push_back({uploadType, std::string(uploadData.begin(), uploadData.end()),
                     platform::stringf("%ld.%s", seconds, extensionName.c_str()), uploadMineType});
    send(platform::HttpRequest::multipartPost(url, parts), url, modelClass, withShowLoding,
         std::move(response), std::move(errorResponse), std::move(rules));
}

}  // namespace pelvar
