#include <string_view>

#include "core/global_info.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/base/md5.h"
#include "platform/base/text.h"

namespace pelvar {
namespace {

// What every request carries beside its own parameters, as the services
// expect them.
constexpr const char* kOs = "1";                  // "os"
constexpr const char* kClientVersion = "100";     // "version"
constexpr const char* kRequestString = "12321";   // "rstr"
constexpr const char* kReplyType = "2";           // "retype"
constexpr const char* kUnknownDevice = "0";       // "uuid" without a device identifier
constexpr const char* kFormKey = "plv";           // "fkey"
// The text a signature starts with, before the sorted parameters and the salt.
constexpr const char* kSignaturePrefix = "plv";
// The content service's chat addresses, whose "text" is sent but not signed.
constexpr const char* kChatTextPaths[] = {"/api/chat/send_text", "/api/chat/feedback"};

}  // namespace

namespace network_detail {
namespace {

// Room for a value that is not text, as its text.
constexpr std::size_t kNumberTextExpected = 12;

}  // namespace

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

std::string encodedForm(const RequestParameters& parameters) {
    std::size_t plain = 0;
    for (const auto& [key, value] : parameters) {
        const std::string* text = value.text();
        plain += key.size() + (text ? text->size() : kNumberTextExpected) + 2;
    }
    std::string out;
    out.reserve(plain + plain / 2);
    std::string number;
    for (const auto& [key, value] : parameters) {
        if (const std::string* text = value.text()) {
            platform::appendFormField(out, key, *text);
        } else {
            number.clear();
            appendParameterText(number, value);
            platform::appendFormField(out, key, number);
        }
    }
    return out;
}

std::string requestDeviceIdentifier() {
    auto device = GlobalInfo::getInstance().deviceInfoModel();
    return device ? device->uuid.textOr() : std::string();
}

void completeAndSign(RequestParameters& parameters, const std::string& url, bool encode) {
    if (encode) NetworkUtil::checkAndUTF8Encode(parameters);
    std::string device = requestDeviceIdentifier();
    if (device.empty()) parameters.erase("uuid");  // completed to kUnknownDevice below
    else parameters["uuid"] = std::move(device);
    NetworkUtil::addParameters(parameters);
    std::string sign = NetworkUtil::getSign(parameters, url);
    parameters["sign"] = std::move(sign);
    parameters["fkey"] = kFormKey;
}

}  // namespace network_detail

namespace {

// Room for a typical request's signed text, made once rather than grown.
constexpr std::size_t kSignedTextExpected = 256;

// The two chat addresses of the content service, whose "text" is sent but not signed.
bool isChatTextAddress(const std::string& url, const Settings& settings) {
    const std::string& base = settings.contentService;
    if (base.empty() || !url.starts_with(base)) return false;
    std::string_view path = std::string_view(url).substr(base.size());
    for (const char* chatPath : kChatTextPaths) {
        if (path == chatPath) return true;
    }
    return false;
}

// Each key followed directly by its value, the key `skipped` (when set) left
// out. The set is already ordered by plain byte comparison of the keys.
void appendSortedParameters(std::string& out, const RequestParameters& parameters, const char* skipped) {
    for (const auto& [key, value] : parameters) {
        if (skipped && key == skipped) continue;
        out += key;
        network_detail::appendParameterText(out, value);
    }
}

}  // namespace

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
        parameters["uuid"] = device.empty() ? std::string(kUnknownDevice) : device;
    }
    parameters["os"] = kOs;
    parameters["version"] = kClientVersion;
    parameters["rstr"] = kRequestString;
    parameters["retype"] = kReplyType;
    return parameters;
}

std::string NetworkUtil::sortAllParameters(const RequestParameters& parameters) {
    std::string out;
    appendSortedParameters(out, parameters, nullptr);
    return out;
}

std::string NetworkUtil::getSign(const RequestParameters& parameters, const std::string& url) {
    const Settings& settings = Settings::current();
    std::string signedText;
    signedText.reserve(kSignedTextExpected);
    signedText = kSignaturePrefix;
    appendSortedParameters(signedText, parameters, isChatTextAddress(url, settings) ? "text" : nullptr);
    signedText += settings.signatureSalt;
    return platform::md5HexUpper(signedText);
}

}  // namespace pelvar
