#pragma once
// User defaults: a standard domain of values that persist, saved as a
// property list under Library/Preferences (named after the bundle
// identifier), in front of a registration domain that is never saved.
// Changes are written at once (atomically); synchronize() writes again and
// answers whether the file is current.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {

class UserDefaults {
public:
    // The standard defaults of the current data directory (loaded from its
    // preferences file on first use and whenever the data directory changed).
    static UserDefaults& standard();
    // Forgets what is in memory, registration domain included (tests).
    static void resetStandard();

    // The value of the standard domain, else of the registration domain, else null.
    Value objectForKey(const std::string& key) const;
    // Stores the value (a null value removes the key).
    void setObject(Value value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    // Adds to the registration domain, consulted after the standard one.
    void registerDefaults(const Dictionary& defaults);

    // Typed reads: the text (nullopt when the value is no text), the flag
    // and number of a number or a text (as the platform reads "1", "YES").
    std::optional<std::string> stringForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    // Writes the standard domain to its file; true when the file is current.
    bool synchronize();

    // Both domains merged (the standard one winning).
    Dictionary dictionaryRepresentation() const;
    std::filesystem::path filePath() const;

private:
    UserDefaults() = default;
    void loadIfNeeded() const;
    bool saveLocked() const;

    mutable std::recursive_mutex mutex_;
    mutable std::filesystem::path loadedFrom_;
    mutable Dictionary values_;
    // The file is there but could not be read: it is set aside before the
    // next write, not overwritten.
    mutable bool unreadable_ = false;
    Dictionary registered_;
};

}  // namespace platform
