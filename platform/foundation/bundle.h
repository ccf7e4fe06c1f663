#pragma once
// The application bundle's settings (the values of its information property
// list), settable by the device shell and by tests.

#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {

class Bundle {
public:
    static Bundle& main();
    // Back to the defaults below (tests).
    static void resetMain();

    // "CFBundleDisplayName", default "Pelvar"; nullopt removes it.
    std::optional<std::string> displayName() const;
    void setDisplayName(std::optional<std::string> name);
    // "CFBundleName", default "Pelvar".
    std::optional<std::string> bundleName() const;
    void setBundleName(std::optional<std::string> name);
    // "CFBundleShortVersionString", default "1.0.0".
    std::optional<std::string> shortVersion() const;
    void setShortVersion(std::optional<std::string> version);
    // "CFBundleIdentifier", default "com.pelvar.app": names the preferences file.
    std::string bundleIdentifier() const;
    void setBundleIdentifier(std::string identifier);

    // Any setting by its key (a null value when absent).
    Value objectForInfoDictionaryKey(const std::string& key) const;
    void setInfoValue(const std::string& key, Value value);

private:
    Bundle();
    std::optional<std::string> textSetting(const std::string& key) const;
    void setTextSetting(const std::string& key, std::optional<std::string> value);
    Dictionary info_;
};

}  // namespace platform
