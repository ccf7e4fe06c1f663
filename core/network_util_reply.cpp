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
    return NetworkUtil::kUnreadableCode;
}

bool showsMessage(std::int64_t code) { return code == 400 || code == 404 || code == 503; }

}  // namespace

std::int64_t NetworkUtil::responseCode4ResponseObject(const platform::Value* responseObject) {
    const platform::Dictionary* reply = responseObject ? responseObject->dictionary() : nullptr;
    if (!reply) return 0;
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
    const std::string* message = (*responseObject)["msg"].text();
    platform::BusyIndicator::shared().showError(message ? *message : std::string());
}

void NetworkUtil::handleSuccessfulResponse(const platform::Value* responseObject,
                                           const platform::RecordType& modelClass, bool withShowLoding,
                                           const ResponseCallback& response,
                                           const ErrorResponseCallback& errorResponse) {
    network_detail::handleReply(responseObject, modelClass, withShowLoding, false, response, errorResponse);
}

namespace network_detail {

void handleReply(const platform::Value* responseObject, const platform::RecordType& modelClass, bool withShowLoding,
                 bool screemLock, const ResponseCallback& response, const ErrorResponseCallback& errorResponse) {
    std::int64_t code = NetworkUtil::responseCode4ResponseObject(responseObject);
    platform::RecordPtr record = responseObject ? platform::recordFromJson(modelClass, *responseObject) : nullptr;
    if (NetworkLog::enabled()) NetworkLog::write("reply code " + std::to_string(code) + " as " + modelClass.name);
    if (code == 200) {
        if (withShowLoding) platform::BusyIndicator::shared().dismiss();
        if (response) response(record);
        return;
    }
    NetworkUtil::judgeResponseObject(responseObject);
    // A screen locked by this request's indicator would otherwise stay locked:
    // no message takes the indicator's place for these codes.
    if (withShowLoding && screemLock && !showsMessage(code) && platform::BusyIndicator::shared().takesTouches()) {
        platform::BusyIndicator::shared().dismiss();
    }
    if (errorResponse) errorResponse(NetworkFailure{record, std::nullopt, code});
}

}  // namespace network_detail
}  // namespace pelvar
