/*
 * Keeps one shared set of preference values, read from a property-list file in the sandbox's
 * preferences folder named after the main bundle's identifier, with a second, never-saved table of
 * registered fallbacks behind it. Every public call takes the recursive mutex and then calls
 * loadIfNeeded, which takes it again and rereads the file whenever the computed path differs from
 * the one last loaded. Each change rewrites the whole table through saveLocked, which first sets
 * aside a file that existed but could not be parsed.
 */
#include "platform/foundation/user_defaults.h"

#include <cstdio>

#include "platform/base/instance_registry.h"
#include "platform/base/log_areas.h"
#include "platform/base/text.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"

namespace platform {

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    static std::once_flag registered;
    // The reset hook is registered with InstanceRegistry only once, however often standard() is
    // called.
    std::call_once(registered, [] { InstanceRegistry::add(&UserDefaults::resetStandard); });
    // Checked on every call, so after a change of data directory the caller gets that directory's
    // file.
    defaults.loadIfNeeded();
    return defaults;
}

void UserDefaults::resetStandard() {
    static UserDefaults& defaults = standard();
    std::lock_guard guard(defaults.mutex_);
    // An empty loadedFrom_ never equals a real path, so the next access rereads the file.
    defaults.loadedFrom_.clear();
    defaults.values_.clear();
    defaults.registered_.clear();
    defaults.unreadable_ = false;
}

std::filesystem::path UserDefaults::filePath() const {
    return Sandbox::preferences() / (Bundle::main().bundleIdentifier() + ".plist");
}

void UserDefaults::loadIfNeeded() const {
    std::lock_guard guard(mutex_);
    auto path = filePath();
    if (path == loadedFrom_) return;
    loadedFrom_ = path;
    values_.clear();
    unreadable_ = false;
    FileReadFailure failure;
    auto bytes = readWholeFile(path, kMaxStoredFileBytes, &failure);
    // A missing file leaves the table empty and not marked unreadable, so the first save simply
    // creates it.
    if (!bytes && failure.missing) return;
    auto value = bytes ? property_list::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                       : std::nullopt;
    // A failed read other than absence, a parse failure and a top value that is not a dictionary
    // all count as unreadable here.
    if (value && value->isDictionary()) {
        values_ = *value->dictionary();
    } else {
        // A folder in the file's place is left alone: no write can replace it.
        std::error_code ignored;
        unreadable_ = !std::filesystem::is_directory(path, ignored);
        log::warning(log_areas::userDefaults, path.string() + " cannot be read; starting empty");
    }
}

bool UserDefaults::saveLocked() const {
    // Encoding comes first, so when it fails nothing on disk is touched and an unreadable file
    // stays where it is.
    auto bytes = property_list::writeBinary(Value(values_));
    if (!bytes) return false;
    if (unreadable_) {
        if (!setAsideUnreadable(loadedFrom_, log_areas::userDefaults)) return false;
        // Cleared only after the file was set aside, so a failed attempt is tried again on the
        // next save.
        unreadable_ = false;
    }
    return writeFileAtomically(loadedFrom_, *bytes);
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard guard(mutex_);
    loadIfNeeded();
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    // Registered values are consulted only when the stored table lacks the key; a default Value is
    // the null answer.
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return {};
}

void UserDefaults::setObject(Value value, const std::string& key) {
    std::lock_guard guard(mutex_);
    loadIfNeeded();
    if (value.isNull()) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
    // Every change rewrites the whole table to disk at once.
    saveLocked();
}

void UserDefaults::removeObjectForKey(const std::string& key) { setObject(Value(), key); }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard guard(mutex_);
    for (const auto& [key, value] : defaults) registered_[key] = value;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    Value value = objectForKey(key);
    if (auto text = value.text()) return *text;
    if (value.isNumber()) return Value::numberText(value);
    return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    Value value = objectForKey(key);
    if (auto text = value.text()) return leadingBool(*text);
    // Otherwise the value's real() reading decides, with 0, and so false, where it gives none.
    return value.real().value_or(0) != 0;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    Value value = objectForKey(key);
    if (auto text = value.text()) return leadingInteger(*text);
    return value.integer().value_or(0);
}

double UserDefaults::doubleForKey(const std::string& key) const {
    Value value = objectForKey(key);
    if (auto text = value.text()) return leadingDouble(*text);
    return value.real().value_or(0);
}

bool UserDefaults::synchronize() {
    std::lock_guard guard(mutex_);
    loadIfNeeded();
    return saveLocked();
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard guard(mutex_);
    loadIfNeeded();
    // Registered values go in first, so stored ones overwrite them on shared keys.
    Dictionary merged = registered_;
    for (const auto& [key, value] : values_) merged[key] = value;
    return merged;
}

}  // namespace platform
