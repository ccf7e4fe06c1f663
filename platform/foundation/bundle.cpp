/*
 * Holds the main bundle's info dictionary, a map from key to Value seeded with a display name, a
 * bundle name, two versions and an identifier. Bundle::main creates the instance lazily and, on
 * its first call, registers resetMain with InstanceRegistry; resetMain puts the seeded entries
 * back. Every read and write of info_ takes the one mutex from lock(), so a getter must not be
 * called while that mutex is held.
 */
#include "platform/foundation/bundle.h"

#include <memory>
#include <mutex>

#include "platform/base/instance_registry.h"

namespace platform {
namespace {
// One mutex for all Bundle instances, held around each access to info_ and around creation of the
// main bundle.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Bundle>& mainBundle() {
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}
}  // namespace

Bundle::Bundle()
    : info_{{"CFBundleDisplayName", "Pelvar"},
            {"CFBundleName", "Pelvar"},
            {"CFBundleShortVersionString", "1.0.0"},
            {"CFBundleVersion", "1"},
            {"CFBundleIdentifier", "com.pelvar.app"}} {}

Bundle& Bundle::main() {
    static std::once_flag registered;
    // call_once registers resetMain a single time even when threads call main together.
    std::call_once(registered, [] { InstanceRegistry::add(&Bundle::resetMain); });
    std::lock_guard guard(lock());
    if (!mainBundle()) mainBundle().reset(new Bundle());
    return *mainBundle();
}

void Bundle::resetMain() {
    // main() takes and releases the lock before it is taken again below; std::mutex is not
    // recursive, so the order matters.
    Bundle& bundle = main();
    std::lock_guard guard(lock());
    // Only the entries are replaced, so references returned by main() stay valid.
    bundle.info_ = Bundle().info_;
}

std::optional<std::string> Bundle::textSetting(const std::string& key) const {
    std::lock_guard guard(lock());
    auto it = info_.find(key);
    // A key holding a non-text value reads as absent.
    if (it == info_.end() || !it->second.isText()) return std::nullopt;
    return *it->second.text();
}

void Bundle::setTextSetting(const std::string& key, std::optional<std::string> value) {
    std::lock_guard guard(lock());
    if (value) {
        info_[key] = std::move(*value);
    } else {
        // nullopt removes the key instead of storing an empty text.
        info_.erase(key);
    }
}

std::optional<std::string> Bundle::displayName() const { return textSetting("CFBundleDisplayName"); }
void Bundle::setDisplayName(std::optional<std::string> name) { setTextSetting("CFBundleDisplayName", std::move(name)); }
std::optional<std::string> Bundle::bundleName() const { return textSetting("CFBundleName"); }
void Bundle::setBundleName(std::optional<std::string> name) { setTextSetting("CFBundleName", std::move(name)); }
std::optional<std::string> Bundle::shortVersion() const { return textSetting("CFBundleShortVersionString"); }
void Bundle::setShortVersion(std::optional<std::string> version) {
    setTextSetting("CFBundleShortVersionString", std::move(version));
}
// When the key is missing or not text, the seeded default identifier is returned.
std::string Bundle::bundleIdentifier() const { return textSetting("CFBundleIdentifier").value_or("com.pelvar.app"); }
void Bundle::setBundleIdentifier(std::string identifier) { setTextSetting("CFBundleIdentifier", std::move(identifier)); }

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard guard(lock());
    auto it = info_.find(key);
    // Returns a copy, or a null Value for a missing key.
    return it == info_.end() ? Value() : it->second;
}

void Bundle::setInfoValue(const std::string& key, Value value) {
    std::lock_guard guard(lock());
    // A null value removes the key, so this path never stores null.
    if (value.isNull()) {
        info_.erase(key);
    } else {
        info_[key] = std::move(value);
    }
}

}  // namespace platform
