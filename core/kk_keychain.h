#pragma once
// A small string store in the device keychain: each text is a
// generic-password item with the service "service" and the account
// "<application name> - <key>".

#include <optional>
#include <string>

namespace pelvar {

class KKKeychain {
public:
    // The application's display name, else its bundle name, else nothing.
    static std::optional<std::string> appName();
    // Stores the text under the key: updates the item when the keychain has
    // it, adds one when the keychain reports none, writes nothing on any
    // other answer. False only when the text or the key is missing.
    static bool setString(const std::optional<std::string>& text, const std::optional<std::string>& key);
    // The stored text, or nothing when there is no item or the keychain fails.
    static std::optional<std::string> getStringForKey(const std::optional<std::string>& key);

    // The item's account for a key: "%@ - %@" of the application name
    // ("(null)" when there is none) and the key.
    static std::string accountForKey(const std::string& key);
    static constexpr const char* kService = "service";
};

}  // namespace pelvar
