#pragma once
// The installation's settings: where the two services live and the keys of
// the outside libraries. Read from a JSON object file; nothing of it is
// built into the code.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"

namespace pelvar {

struct SettingsResult;

struct Settings {
    // Base addresses with scheme and without a trailing "/", as "http://127.0.0.1:8081".
    std::string accountService;
    std::string contentService;
    // Shared with both services; 12 printable ASCII characters.
    std::string signatureSalt;
    std::string weiboAppKey;
    std::string wechatAppId;
    std::string wechatAppSecret;
    std::string qqAppId;
    std::string qqAppKey;
    std::string shareServiceKey;
    std::string analyticsKey;
    std::string pushAppId;
    std::string pushAppKey;
    // A certificate authority file to trust for HTTPS services.
    std::optional<std::string> caFile;
    // Every key of the file, the optional ones of later additions included.
    platform::Dictionary values;

    // The account service's address of `path` ("/api/user/login").
    std::string accountAddress(const std::string& path) const { return accountService + path; }
    std::string contentAddress(const std::string& path) const { return contentService + path; }
    // An optional key as text.
    std::optional<std::string> text(const std::string& key) const;
    // An optional key as a list of texts (missing or another kind: empty).
    std::vector<std::string> texts(const std::string& key) const;

    static SettingsResult load(const std::string& path);
    static SettingsResult parse(const std::string& jsonText);
    static SettingsResult fromValue(const platform::Value& object);
    // The file's JSON object.
    platform::Value toValue() const;
    // Writes the file (for the device shell and the stand-in services).
    bool save(const std::string& path, std::string* error = nullptr) const;

    // The settings in use; empty ones until something sets them.
    static const Settings& current();
    static void setCurrent(Settings settings);

    static const std::vector<std::string>& requiredKeys();
};

struct SettingsResult {
    std::optional<Settings> settings;  // set on success
    std::string error;                 // readable, names the faulty key
};

}  // namespace pelvar
