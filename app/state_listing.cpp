#include "app/state_listing.h"

#include "core/global_info.h"
#include "platform/records/record_ops.h"

namespace pelvar::shell {

std::string stateListing() {
    std::string listing;
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) {
        listing += slot + ": " + (record ? platform::describe(*record) : std::string("null")) + "\n";
    }
    return listing;
}

std::optional<std::string> stateRecord(const std::string& name) {
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) {
        if (slot == name) return slot + ": " + (record ? platform::describe(*record) : std::string("null")) + "\n";
    }
    return std::nullopt;
}

std::vector<std::string> stateRecordNames() {
    std::vector<std::string> names;
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) names.push_back(slot);
    return names;
}

}  // namespace pelvar::shell
