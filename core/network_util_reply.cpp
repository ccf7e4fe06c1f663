/*
 * Reads a reply envelope's status code and routes a reply to the success or failure callback. For
 * codes 400, 404 and 503 it shows the service's message through the busy indicator.
 * responseCode4ResponseObject is the one place a code is derived, and both judgeResponseObject and
 * handleReply call it on the same reply. NetworkUtil::handleSuccessfulResponse only forwards to
 * handleReply.
 */
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/network_util_log.h"
#include "platform/base/text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/records/json_mapping.h"

namespace pelvar {
namespace {

// One envelope field read as a code; nullopt when the key is missing.
std::optional<std::int64_t> readCode(const platform::Dictionary& reply, const char* key) {
    auto found = reply.find(key);
    if (found == reply.end()) return std::nullopt;
    const platform::Value& value = found->second;
    if (const std::string* text = value.text()) return platform::leadingInteger(*text);
    if (value.isNumber() || value.isBool()) return platform::leadingInteger(platform::Value::numberText(value));
    // The key is present but holds neither text, a number nor a flag, so this returns
    // kUnreadableCode, which callers can tell apart from a missing key.
    return NetworkUtil::kUnreadableCode;
}

bool showsMessage(std::int64_t code) { return code == 400 || code == 404 || code == 503; }

}  // namespace

std::int64_t NetworkUtil::responseCode4ResponseObject(const platform::Value* responseObject) {
    const platform::Dictionary* reply = responseObject ? responseObject->dictionary() : nullptr;
    // A null or non-dictionary reply has code 0, which handleReply treats as a failure.
    if (!reply) return 0;
    // A nonzero "code" wins. A "code" of 0, or none, falls through to "err_code", where 0 means
    // success and becomes 200. For example, {code: 0, err_code: 0} gives 200, {err_code: 17} gives
    // 17, and neither key gives 0.
    std::int64_t code = readCode(*reply, "code").value_or(0);
    if (code != 0) return code;
    auto errCode = readCode(*reply, "err_code");
    if (!errCode) return 0;
    return *errCode == 0 ? 200 : *errCode;
}

void NetworkUtil::judgeResponseObject(const platform::Value* responseObject) {
    const platform::Dictionary* reply = responseObject ? responseObject->dictionary() : nullptr;
    if (!reply) return;
    if (!showsMessage(responseCode4ResponseObject(responseObject))) return;
    // A missing or non-text "msg" shows an empty error.
    const std::string* message = (*responseObject)["msg"].text();
    platform::BusyIndicator::shared().showError(message ? *message : std::string());
}

void NetworkUtil::handleSuccessfulResponse(const platform::Value* responseObject,
                                           const platform::RecordType& modelClass, bool withShowLoding,
                                           const ResponseCallback& response,
                                           const ErrorResponseCallback& errorResponse) {
    network_detail::handleReply(responseObject, modelClass, withShowLoding, response, errorResponse);
}

namespace network_detail {

void handleReply(const platform::Value* responseObject, const platform::RecordType& modelClass, bool withShowLoding,
                 const ResponseCallback& response, const ErrorResponseCallback& errorResponse) {
    std::int64_t code = NetworkUtil::responseCode4ResponseObject(responseObject);
    // The reply is mapped onto the model type on failures too, so the failure callback gets what
    // the service sent. It gets null only when there was no reply.
    platform::RecordPtr record = responseObject ? platform::recordFromJson(modelClass, *responseObject) : nullptr;
    if (NetworkLog::enabled()) NetworkLog::write("reply code " + std::to_string(code) + " as " + modelClass.name);
    if (code == 200) {
        if (withShowLoding) platform::BusyIndicator::shared().dismiss();
        if (response) response(record);
        return;
    }
    // For 400, 404 and 503 this shows the message, and the indicator is left to that message
    // rather than dismissed below.
    NetworkUtil::judgeResponseObject(responseObject);
    // The request is over: for the codes without a message the indicator it
    // showed would otherwise spin on (and a screen it locked stay locked)
    // until the screen went away.
    if (withShowLoding && !showsMessage(code)) platform::BusyIndicator::shared().dismiss();
    // No transport error here. The code is 0 when the reply had none readable.
    if (errorResponse) errorResponse(NetworkFailure{record, std::nullopt, code});
}

}  // namespace network_detail
}  // namespace pelvar
