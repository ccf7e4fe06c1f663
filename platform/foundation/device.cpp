/*
 * Hands out one process-wide Device, answering a fixed system name and model and a settable system
 * version; its vendor identifier comes from the sandbox unless overridden. resetCurrent restores
 * all of these defaults.
 */
#include "platform/foundation/device.h"

#include <mutex>

#include "platform/base/instance_registry.h"
#include "platform/foundation/sandbox.h"

namespace platform {

Device& Device::current() {
    static Device device;
    static std::once_flag registered;
    // call_once registers the reset hook on the first call only, so repeated calls add no
    // duplicates.
    std::call_once(registered, [] { InstanceRegistry::add(&Device::resetCurrent); });
    return device;
}

void Device::resetCurrent() {
    Device& device = current();
    device.systemVersion_ = "9.0";
    device.overridden_ = false;
    device.vendorOverride_.reset();
}

std::string Device::systemName() const { return "iOS"; }
std::string Device::systemVersion() const { return systemVersion_; }
void Device::setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
std::string Device::model() const { return "iPhone"; }

std::optional<std::string> Device::identifierForVendor() const {
    // The flag, not vendorOverride_, marks an override, so overriding with nullopt still answers
    // "no identifier" instead of falling back to the sandbox.
    if (overridden_) return vendorOverride_;
    std::string identifier = Sandbox::vendorIdentifier();
    // An empty sandbox identifier is reported as none.
    if (identifier.empty()) return std::nullopt;
    return identifier;
}

void Device::overrideIdentifierForVendor(std::optional<std::string> identifier) {
    overridden_ = true;
    vendorOverride_ = std::move(identifier);
}

void Device::clearIdentifierForVendorOverride() {
    overridden_ = false;
    vendorOverride_.reset();
}

}  // namespace platform
