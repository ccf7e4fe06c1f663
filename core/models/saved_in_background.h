#pragma once
// A record too large to encode on the main thread at every save: the global
// state encodes and writes it on the background queue, in the order of its
// saves. It counts its own changes (made through its operations), so a save
// of every record skips it when nothing changed since it was last saved or
// loaded; and it gives a snapshot for the encoder that shares its elements,
// which are replaced, never changed in place, once stored.

#include <atomic>
#include <cstdint>

#include "platform/records/record.h"

namespace pelvar {

class SavedInBackground {
public:
    virtual ~SavedInBackground() = default;

    // A record of the same type holding the same elements, for the encoder
    // to read while the main thread goes on changing this one.
    virtual platform::RecordPtr snapshot() const = 0;

    // Main thread: counts one change.
    void noteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t changeCount() const { return changes_.load(std::memory_order_relaxed); }
    // Any thread: the state of change `count` is in the archive.
    void noteSaved(std::uint64_t count) {
        std::uint64_t saved = saved_.load(std::memory_order_relaxed);
        while (saved < count && !saved_.compare_exchange_weak(saved, count, std::memory_order_relaxed)) {
        }
    }
    // False once the archive holds the current state.
    bool changedSinceSaved() const { return saved_.load(std::memory_order_relaxed) != changeCount(); }

protected:
    SavedInBackground() = default;
    // A copy is a new record: not saved yet.
    SavedInBackground(const SavedInBackground&) {}
    SavedInBackground& operator=(const SavedInBackground&) {
        noteChange();
        return *this;
    }

private:
    // A new record counts as changed: it is not in any archive yet.
    std::atomic<std::uint64_t> changes_{1};
    std::atomic<std::uint64_t> saved_{0};
};

}  // namespace pelvar
