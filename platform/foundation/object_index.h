#pragma once
// The binary property-list writer's index of the objects it writes once
// however often they are used (texts, integers, UIDs): each object is found
// again by a hash of its contents. The index holds only the hash and the
// object's number, in one flat table probed in order (open addressing), so
// adding an object allocates nothing of its own and the whole index is
// freed at once; the object's contents stay where the writer keeps them,
// and are compared only when the hashes agree.
//
//     ObjectIndex index;
//     Ref ref = index.findOrAdd(hash, [&](Ref known) { return same(known); },
//                               [&] { return make(); });

#include <cstdint>
#include <vector>

namespace platform {

class ObjectIndex {
public:
    using Ref = std::uint32_t;

    // The object of this hash that `same(ref)` recognises; when there is
    // none, the one `make()` returns, which is added.
    template <class Same, class Make>
    Ref findOrAdd(std::uint64_t hash, Same same, Make make) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        const std::uint32_t tag = tagOf(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.ref == kEmpty) {
                const Ref made = make();
                slot = Slot{tag, made};
                ++used_;
                return made;
            }
            if (slot.tag == tag && same(slot.ref)) return slot.ref;
        }
    }

    std::size_t size() const { return used_; }

private:
    // No object has this number: the writer's references are narrower.
    static constexpr Ref kEmpty = ~Ref{0};
    struct Slot {
        std::uint32_t tag = 0;  // the hash folded to 32 bits: the place to start and a quick check
        Ref ref = kEmpty;
    };

    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash ^ (hash >> 32)); }

    // Twice the slots, each object moved by the tag it keeps (nothing hashed again).
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace platform
