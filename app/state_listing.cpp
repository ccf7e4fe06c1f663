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

}  // namespace pelvar::shell
