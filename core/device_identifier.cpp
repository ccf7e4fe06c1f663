/*
 * Reads the identifier from the keychain and, when it is missing or empty, makes it as the MD5 hex
 * digest of the vendor identifier. Text that does not start with "v8" has its first two characters
 * replaced and is stored back, so "a1b2…" becomes "v8b2…". Without a vendor identifier it returns
 * nothing and stores nothing.
 */
#include "core/device_identifier.h"

#include "core/kk_keychain.h"
#include "platform/base/md5.h"

namespace pelvar {

std::optional<std::string> uniqueGlobalDeviceIdentifier(const platform::Device& device) {
    std::optional<std::string> identifier = KKKeychain::getStringForKey(std::string(kDeviceIdentifierKey));
    // An empty stored text is no identifier at all: derive it again.
    if (!identifier || identifier->empty()) {
        std::optional<std::string> vendor = device.identifierForVendor();
        if (!vendor || vendor->empty()) return std::nullopt;
        identifier = platform::md5Hex(*vendor);
    }
    if (identifier->rfind("v8", 0) != 0) {
        identifier->replace(0, std::min<std::size_t>(2, identifier->size()), "v8");
        KKKeychain::setString(identifier, std::string(kDeviceIdentifierKey));
    }
    return identifier;
}

}  // namespace pelvar
