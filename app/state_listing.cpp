/*
 * Turns each slot of GlobalInfo's state into a text block through block(). stateListing joins all
 * the blocks, stateRecord picks one by its slot name, and stateRecordNames lists the names. All
 * three walk the slots in the order slots() yields them.
 */
#include "app/state_listing.h"

#include "core/global_info.h"
#include "platform/records/record_ops.h"

namespace pelvar::shell {
namespace {

std::string block(const std::string& slot, const platform::RecordPtr& record) {
    // A slot with no record still gets a heading, with null standing in for the type name and no
    // field lines under it.
    if (!record) return slot + ": null\n";
    std::string out = slot + ": " + record->recordType().name + "\n";
    for (const auto& [name, text] : platform::describeFields(*record)) out += "  " + name + ": " + text + "\n";
    return out;
}

}  // namespace

std::string stateListing() {
    std::string listing;
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) {
        // Each block already ends in a newline, so the newline put before every block but the
        // first leaves an empty line between blocks.
        listing += (listing.empty() ? "" : "\n") + block(slot, record);
    }
    return listing;
}

std::optional<std::string> stateRecord(const std::string& name) {
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) {
        if (slot == name) return block(slot, record);
    }
    return std::nullopt;
}

std::vector<std::string> stateRecordNames() {
    std::vector<std::string> names;
    for (const auto& [slot, record] : GlobalInfo::getInstance().slots()) names.push_back(slot);
    return names;
}

}  // namespace pelvar::shell
