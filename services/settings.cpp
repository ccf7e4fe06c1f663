/*
 * A single table maps each JSON name to a ServiceKeys member through a pointer-to-member.
 * settingsJson writes the fields and keysFromJson reads them, both from the same list, so the two
 * always agree on field names.
 */
#include "services/settings.h"

#include <nlohmann/json.hpp>

namespace services {
namespace {

struct KeyField {
    const char* name;
    std::string ServiceKeys::*member;
};

constexpr KeyField kKeyFields[] = {
    {"signature_salt", &ServiceKeys::signatureSalt},
    {"weibo_app_key", &ServiceKeys::weiboAppKey},
    {"wechat_app_id", &ServiceKeys::wechatAppId},
    {"wechat_app_secret", &ServiceKeys::wechatAppSecret},
    {"qq_app_id", &ServiceKeys::qqAppId},
    {"qq_app_key", &ServiceKeys::qqAppKey},
    {"share_service_key", &ServiceKeys::shareServiceKey},
    {"analytics_key", &ServiceKeys::analyticsKey},
    {"push_app_id", &ServiceKeys::pushAppId},
    {"push_app_key", &ServiceKeys::pushAppKey},
};

}  // namespace

// Needs exactly 12 bytes, each from 0x21 to 0x7e. A space, a control character or any byte of a
// multibyte UTF-8 character fails.
bool isValidSalt(const std::string& salt) {
    if (salt.size() != 12) return false;
    for (unsigned char c : salt) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

nlohmann::json settingsJson(const ServiceKeys& keys, const std::string& accountBase,
                            const std::string& contentBase) {
    nlohmann::json settings = nlohmann::json::object();
    settings["account_service"] = accountBase;
    settings["content_service"] = contentBase;
    // Writes the two service bases first, then one string per kKeyFields entry, so every key
    // appears even when empty.
    for (const auto& field : kKeyFields) settings[field.name] = keys.*(field.member);
    return settings;
}

// Fields absent from `settings` keep their values from `base`. The first present field that is not
// a string fails the whole call. The salt is checked after merging, so a missing salt is judged by
// the value in `base`.
std::optional<ServiceKeys> keysFromJson(const nlohmann::json& settings, ServiceKeys base, std::string* error) {
    if (!settings.is_object()) {
        if (error) *error = "settings are not a JSON object";
        return std::nullopt;
    }
    for (const auto& field : kKeyFields) {
        auto it = settings.find(field.name);
        if (it == settings.end()) continue;
        if (!it->is_string()) {
            if (error) *error = std::string(field.name) + " is not a text";
            return std::nullopt;
        }
        base.*(field.member) = it->get<std::string>();
    }
    if (!isValidSalt(base.signatureSalt)) {
        if (error) *error = "signature_salt must be 12 printable ASCII characters";
        return std::nullopt;
    }
    return base;
}

}  // namespace services
