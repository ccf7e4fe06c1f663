/*
 * Stores and reads strings as keychain items, found by a fixed service and an account built from
 * the app name and the key. setString and getStringForKey both go through accountForKey, so a key
 * reaches the same item only while the app name stays the same.
 */
#include "core/kk_keychain.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/keychain.h"

namespace pelvar {

std::optional<std::string> KKKeychain::appName() {
    auto& bundle = platform::Bundle::main();
    if (auto name = bundle.displayName()) return name;
    return bundle.bundleName();
}

std::string KKKeychain::accountForKey(const std::string& key) {
    return appName().value_or("(null)") + " - " + key;
}

bool KKKeychain::setString(const std::optional<std::string>& text, const std::optional<std::string>& key) {
    if (!text || !key) return false;
    auto& keychain = platform::Keychain::shared();
    std::string account = accountForKey(*key);
    platform::Bytes data(text->begin(), text->end());
    // find without a data pointer only checks whether the item is there; its status picks update
    // or add.
    switch (keychain.find(kService, account)) {
    case platform::KeychainStatus::Success: keychain.update(kService, account, data); break;
    case platform::KeychainStatus::ItemNotFound: keychain.add(kService, account, data); break;
    default: break;
    }
    return true;
}

std::optional<std::string> KKKeychain::getStringForKey(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    platform::Bytes data;
    if (platform::Keychain::shared().find(kService, accountForKey(*key), &data) != platform::KeychainStatus::Success)
        return std::nullopt;
    return std::string(data.begin(), data.end());
}

}  // namespace pelvar
