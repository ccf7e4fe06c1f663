/*
 * Rebuilds the index's table at twice its size (64 slots at first), re-placing each used slot from
 * its stored tag by linear probing.
 */
#include "platform/foundation/object_index.h"

namespace platform {

void ObjectIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.ref == kEmpty) continue;
        std::size_t at = slot.tag & mask;
        while (slots_[at].ref != kEmpty) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

}  // namespace platform
