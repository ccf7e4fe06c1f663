#pragma once
// The device the application runs on: its system and its vendor identifier
// (the installation's, from the sandbox). Tests and the device shell may
// replace what it reports.

#include <optional>
#include <string>

namespace platform {

class Device {
public:
    static Device& current();
    // Back to the defaults (tests; registered for resets).
    static void resetCurrent();

    std::string systemName() const;     // "iOS"
    std::string systemVersion() const;  // default "9.0"
    void setSystemVersion(std::string version);
    std::string model() const;  // "iPhone"

    // The vendor identifier in its standard text form, or nullopt when the
    // device gives none. By default the sandbox's vendor identifier.
    std::optional<std::string> identifierForVendor() const;
    // Replaces what identifierForVendor() answers (nullopt: no identifier).
    void overrideIdentifierForVendor(std::optional<std::string> identifier);
    void clearIdentifierForVendorOverride();

private:
    Device() = default;
    std::string systemVersion_ = "9.0";
    bool overridden_ = false;
    std::optional<std::string> vendorOverride_;
};

}  // namespace platform
