#include <algorithm>
#include <vector>

#include "core/global_info.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/base/md5.h"
#include "platform/base/text.h"

namespace pelvar {
namespace network_detail {

void appendParameterText(std::string& out, const platform::Value& value) {
    switch (value.kind()) {
    case platform::Value::Kind::Text: out += *value.text(); break;
    case platform::Value::Kind::Integer:
    case platform::Value::Kind::Real:
    case platform::Value::Kind::Bool: out += platform::Value::numberText(value); break;
    case platform::Value::Kind::Null: break;
    default: out += platform::json::write(value); break;
    }
}

std::string parameterText(const platform::Value& value) {
    if (const std::string* text = value.text()) return *text;
    std::string out;
    appendParameterText(out, value);
    return out;
}

platform::FormFields formFields(const RequestParameters& parameters) {
    platform::FormFields fields;
    fields.reserve(parameters.size());
    for (const auto& [key, value] : parameters) fields.push_back({key, parameterText(value)});
    return fields;
}

std::string requestDeviceIdentifier() {
    auto device = GlobalInfo::getInstance().deviceInfoModel();
    return device ? device->uuid.textOr() : std::string();
}

void completeAndSign(RequestParameters& parameters, const std::string& url, bool encode) {
    if (encode) NetworkUtil::checkAndUTF8Encode(parameters);
    std::string device = requestDeviceIdentifier();
    if (device.empty()) parameters.erase("uuid");  // completed to "0" below
    else parameters["uuid"] = device;
    NetworkUtil::addParameters(parameters);
    std::string sign = NetworkUtil::getSign(parameters, url);
    parameters["sign"] = std::move(sign);
    parameters["fkey"] = "plv";
}

}  // namespace network_detail

RequestParameters& NetworkUtil::checkAndUTF8Encode(RequestParameters& parameters) {
    for (auto& [key, value] : parameters) {
        const std::string* text = value.text();
        if (text && platform::containsChineseIdeograph(*text)) {
            value = platform::percentEncode(*text, platform::kUrlQueryAllowed);
        }
    }
    return parameters;
}

RequestParameters& NetworkUtil::addParameters(RequestParameters& parameters) {
    if (!parameters.contains("uuid")) {
        std::string device = network_detail::requestDeviceIdentifier();
        parameters["uuid"] = device.empty() ? std::string("0") : device;
    }
    parameters["os"] = "1";
    parameters["version"] = "100";
    parameters["rstr"] = "12321";
    parameters["retype"] = "2";
    return parameters;
}

std::string NetworkUtil::sortAllParameters(const RequestParameters& parameters) {
    // The set is already ordered by plain byte comparison of the keys.
    std::string out;
    for (const auto& [key, value] : parameters) {
        out += key;
        network_detail::appendParameterText(out, value);
    }
    return out;
}

std::string NetworkUtil::getSign(const RequestParameters& parameters, const std::string& url) {
    const Settings& settings = Settings::current();
    bool unsignedText = !settings.contentService.empty() &&
                        (url == settings.contentAddress("/api/chat/send_text") ||
                         url == settings.contentAddress("/api/chat/feedback"));
    std::string signedText = "plv";
    if (unsignedText && parameters.contains("text")) {
        RequestParameters copy = parameters;
        copy.erase("text");
        signedText += sortAllParameters(copy);
    } else {
        signedText += sortAllParameters(parameters);
    }
    signedText += settings.signatureSalt;
    std::string digest = platform::md5Hex(signedText);
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::toupper(c); });
    return digest;
}

}  // namespace pelvar
