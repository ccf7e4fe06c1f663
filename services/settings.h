#pragma once
// The values the application needs to talk to these services: their base
// addresses, the shared signature salt and the keys of the outside libraries.
// The stand-in brings its own values; a settings file can replace them.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace services {

struct ServiceKeys {
    std::string signatureSalt = "Pv7kQ2-mZ9x4";  // 12 printable ASCII characters
    std::string weiboAppKey = "3141592653";
    std::string wechatAppId = "wx5d2c1a9b8e7f6a3c";
    std::string wechatAppSecret = "9f8e7d6c5b4a39281706f5e4d3c2b1a0";
    std::string qqAppId = "1104567890";
    std::string qqAppKey = "aBcD1234eFgH5678";
    std::string shareServiceKey = "5f3c9a2b1d4e";
    std::string analyticsKey = "6a1f0c93b2d84e75a1c0f9e2";
    std::string pushAppId = "2200145678";
    std::string pushAppKey = "A1B2C3D4E5F6";
};

// The settings object the application reads: "account_service",
// "content_service" (base addresses with scheme), "signature_salt" and every key.
nlohmann::json settingsJson(const ServiceKeys& keys, const std::string& accountBase,
                            const std::string& contentBase);

// Keys taken from a settings object; a missing key keeps the value of `base`.
// Nothing when the salt given is not 12 printable ASCII characters.
std::optional<ServiceKeys> keysFromJson(const nlohmann::json& settings, ServiceKeys base = {},
                                        std::string* error = nullptr);

bool isValidSalt(const std::string& salt);

}  // namespace services
