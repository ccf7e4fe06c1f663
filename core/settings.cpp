/*
 * Reads, checks and writes the installation settings as a JSON object. load reads the file whole
 * and passes its text to parse, which passes the parsed value to fromValue. fromValue copies the
 * twelve required keys into their fields in requiredKeys order, checks the two addresses and the
 * salt, and keeps every key of the object in values. toValue starts from values and lays the typed
 * fields over it, and save writes the result. current and setCurrent share one process-wide slot,
 * which the instance registry can empty.
 */
#include "core/settings.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/foundation/file_io.h"
#include "platform/net/url.h"

namespace pelvar {
namespace {

// Holds the settings of current() and setCurrent(). It is empty until either is first called, and
// the registry's reset empties it again.
std::unique_ptr<Settings>& currentSlot() {
    static std::unique_ptr<Settings> slot;
    return slot;
}

// Adds the slot's reset to the instance registry once per process. The static's initializer runs
// on the first call only, so later calls add nothing.
void registerReset() {
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { currentSlot().reset(); });
        return true;
    }();
    (void)registered;
}

// Accepts exactly 12 bytes, each in 0x21..0x7E, which is printable ASCII without the space. A
// 12-character salt containing a space or any non-ASCII byte fails.
bool isSaltText(const std::string& salt) {
    if (salt.size() != 12) return false;
    for (unsigned char c : salt) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}

std::optional<std::string> checkBaseAddress(const std::string& key, std::string& address) {
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        return "settings: \"" + key + "\" must be an address beginning with http:// or https://";
    }
    auto url = platform::Url::parse(address);
    if (!url || url->host.empty()) return "settings: \"" + key + "\" names no host";
    while (address.ends_with('/')) address.pop_back();
    return std::nullopt;
}

}  // namespace

// Order matters: fromValue pairs entry i with the field at index i of its pointer table.
const std::vector<std::string>& Settings::requiredKeys() {
    static const std::vector<std::string> keys{
        "account_service", "content_service", "signature_salt", "weibo_app_key", "wechat_app_id",
        "wechat_app_secret", "qq_app_id",     "qq_app_key",     "share_service_key", "analytics_key",
        "push_app_id",     "push_app_key"};
    return keys;
}

SettingsResult Settings::fromValue(const platform::Value& object) {
    SettingsResult result;
    if (!object.isDictionary()) {
        result.error = "settings: the file holds no JSON object";
        return result;
    }
    Settings settings;
    // Same order as requiredKeys. A new required key needs an entry in both lists, at the same
    // index.
    std::string* fields[] = {&settings.accountService, &settings.contentService, &settings.signatureSalt,
                             &settings.weiboAppKey,    &settings.wechatAppId,    &settings.wechatAppSecret,
                             &settings.qqAppId,        &settings.qqAppKey,       &settings.shareServiceKey,
                             &settings.analyticsKey,   &settings.pushAppId,      &settings.pushAppKey};
    const auto& keys = requiredKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const platform::Value& value = object[keys[i]];
        // A key present with JSON null counts as missing. The first failing key in requiredKeys
        // order is the one reported, and the keys after it are not checked.
        if (!object.contains(keys[i]) || value.isNull()) {
            result.error = "settings: the key \"" + keys[i] + "\" is missing";
            return result;
        }
        if (!value.isText()) {
            result.error = "settings: the key \"" + keys[i] + "\" must be text";
            return result;
        }
        *fields[i] = *value.text();
    }
    // These checks run only after all keys are read, so a missing key is reported before a bad
    // address. The calls also strip trailing slashes from the stored fields.
    if (auto error = checkBaseAddress("account_service", settings.accountService)) {
        result.error = *error;
        return result;
    }
    if (auto error = checkBaseAddress("content_service", settings.contentService)) {
        result.error = *error;
        return result;
    }
    if (!isSaltText(settings.signatureSalt)) {
        result.error = "settings: \"signature_salt\" must be 12 printable ASCII characters";
        return result;
    }
    // ca_file is optional: absent, null or empty text all leave caFile unset. Only a value that is
    // not text is an error.
    if (object.contains("ca_file") && !object["ca_file"].isNull()) {
        if (!object["ca_file"].isText()) {
            result.error = "settings: the key \"ca_file\" must be text";
            return result;
        }
        if (!object["ca_file"].text()->empty()) settings.caFile = *object["ca_file"].text();
    }
    // values keeps every key, unknown ones included, for text() and texts(). The two addresses are
    // overwritten with their stripped forms so that values agrees with the fields.
    settings.values = *object.dictionary();
    settings.values["account_service"] = settings.accountService;
    settings.values["content_service"] = settings.contentService;
    result.settings = std::move(settings);
    return result;
}

SettingsResult Settings::parse(const std::string& jsonText) {
    std::string parseError;
    auto value = platform::json::parse(jsonText, &parseError);
    // The parser's own message is kept inside the parentheses.
    if (!value) return SettingsResult{std::nullopt, "settings: not JSON (" + parseError + ")"};
    return fromValue(*value);
}

SettingsResult Settings::load(const std::string& path) {
    // Binary mode keeps the bytes as they are. The whole file is read into memory before parsing.
    std::ifstream file(path, std::ios::binary);
    if (!file) return SettingsResult{std::nullopt, "settings: cannot read " + path};
    std::ostringstream text;
    text << file.rdbuf();
    SettingsResult result = parse(text.str());
    // Only failures from parse gain the path; the unreadable-file message already names it.
    if (!result.settings) result.error += " in " + path;
    return result;
}

platform::Value Settings::toValue() const {
    // Starting from values keeps keys that have no field. The fields then replace whatever values
    // held under the same keys, so an edited field is what gets saved.
    platform::Dictionary object = values;
    object["account_service"] = accountService;
    object["content_service"] = contentService;
    object["signature_salt"] = signatureSalt;
    object["weibo_app_key"] = weiboAppKey;
    object["wechat_app_id"] = wechatAppId;
    object["wechat_app_secret"] = wechatAppSecret;
    object["qq_app_id"] = qqAppId;
    object["qq_app_key"] = qqAppKey;
    object["share_service_key"] = shareServiceKey;
    object["analytics_key"] = analyticsKey;
    object["push_app_id"] = pushAppId;
    object["push_app_key"] = pushAppKey;
    // An unset caFile removes any ca_file carried over in values. A file with an empty ca_file
    // therefore loses the key on load and save.
    if (caFile) object["ca_file"] = *caFile;
    else object.erase("ca_file");
    return object;
}

bool Settings::save(const std::string& path, std::string* error) const {
    // The file holds keys: readable by its owner only. Written whole or not at all.
    if (!platform::writeFileAtomically(path, platform::json::write(toValue()) + "\n", 0600)) {
        if (error) *error = "settings: cannot write " + path;
        return false;
    }
    return true;
}

std::optional<std::string> Settings::text(const std::string& key) const {
    auto found = values.find(key);
    // A missing key and a key of another kind look the same to the caller: both give nullopt.
    if (found == values.end() || !found->second.isText()) return std::nullopt;
    return *found->second.text();
}

std::vector<std::string> Settings::texts(const std::string& key) const {
    std::vector<std::string> out;
    auto found = values.find(key);
    if (found == values.end() || !found->second.isList()) return out;
    for (const auto& item : *found->second.list()) {
        // Items in the list that are not text are skipped, not treated as errors.
        if (item.isText()) out.push_back(*item.text());
    }
    return out;
}

const Settings& Settings::current() {
    registerReset();
    auto& slot = currentSlot();
    // Before any setCurrent, this makes a default-constructed Settings: empty strings and empty
    // values.
    if (!slot) slot = std::make_unique<Settings>();
    return *slot;
}

void Settings::setCurrent(Settings settings) {
    registerReset();
    // Replaces the slot's object, so a reference from an earlier current() no longer refers to a
    // live object.
    currentSlot() = std::make_unique<Settings>(std::move(settings));
}

}  // namespace pelvar
