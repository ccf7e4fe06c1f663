/*
 * Runs every archive write behind one mutex: reserve hands out increasing places, and writeLocked
 * compares a place with the last one applied to that path. It skips older places, moves aside
 * files marked unreadable, leaves files already holding the bytes, and otherwise writes
 * atomically. writeTogether runs writeLocked for each item under a single hold of the lock, then
 * flushes each touched synced folder once.
 */
#include "platform/foundation/archive_writer.h"

#include <set>

#include "platform/base/log_areas.h"
#include "platform/foundation/file_io.h"

namespace platform {

ArchiveWriter& ArchiveWriter::shared() {
    static ArchiveWriter* writer = new ArchiveWriter;  // never destroyed: queued saves may run during exit
    return *writer;
}

std::uint64_t ArchiveWriter::reserve() {
    std::lock_guard guard(mutex_);
    return next_++;
}

std::uint64_t ArchiveWriter::reserve(const std::filesystem::path& path) {
    std::lock_guard guard(mutex_);
    const std::uint64_t place = next_++;
    // Recorded so that superseded can tell an encoder to stop before doing useless work.
    newestReserved_[path] = place;
    return place;
}

bool ArchiveWriter::superseded(const std::filesystem::path& path, std::uint64_t place) const {
    std::lock_guard guard(mutex_);
    const auto newest = newestReserved_.find(path);
    if (newest != newestReserved_.end() && newest->second > place) return true;
    const auto last = lastPlace_.find(path);
    return last != lastPlace_.end() && last->second > place;
}

ArchiveWriter::Outcome ArchiveWriter::writeLocked(const std::filesystem::path& path, std::string_view bytes,
                                                  std::uint64_t place, mode_t mode, Durability durability) {
    // operator[] inserts 0 for a new path, and places start at 1, so the first write always
    // passes.
    auto& last = lastPlace_[path];
    // Equal places pass, so a retry of the same place writes again.
    if (place < last) return Outcome::Unchanged;  // a newer state is already there
    if (unreadable_.count(path) != 0) {
        // When the move fails the path stays marked and the write fails, so the unreadable file is
        // never overwritten.
        if (!setAsideUnreadable(path, log_areas::archive)) return Outcome::Failed;
        unreadable_.erase(path);
    }
    if (fileHolds(path, bytes)) {
        // An unchanged file still records its place, so older queued writes are skipped later.
        last = place;
        return Outcome::Unchanged;
    }
    if (!writeFileAtomically(path, bytes, mode, durability)) return Outcome::Failed;
    last = place;
    ++done_;
    return Outcome::Written;
}

bool ArchiveWriter::write(const std::filesystem::path& path, std::string_view bytes, std::uint64_t place, mode_t mode,
                          Durability durability) {
    std::lock_guard guard(mutex_);
    return writeLocked(path, bytes, place, mode, durability) != Outcome::Failed;
}

std::vector<bool> ArchiveWriter::writeTogether(std::span<const Item> items, mode_t mode) {
    std::vector<bool> results;
    results.reserve(items.size());
    std::set<std::filesystem::path> folders;
    std::lock_guard guard(mutex_);
    for (const Item& item : items) {
        const bool cache = item.durability == Durability::Cache;
        const Outcome outcome =
            writeLocked(item.path, item.bytes, item.place, mode, cache ? Durability::Cache : Durability::SyncedFolderLater);
        // Only files actually written need their folder flushed.
        if (outcome == Outcome::Written && !cache) folders.insert(item.path.parent_path());
        results.push_back(outcome != Outcome::Failed);
    }
    for (const auto& folder : folders) flushFolder(folder);
    return results;
}

void ArchiveWriter::setAsideBeforeWriting(const std::filesystem::path& path) {
    std::lock_guard guard(mutex_);
    unreadable_.insert(path);
}

std::uint64_t ArchiveWriter::writesDone() const {
    std::lock_guard guard(mutex_);
    return done_;
}

}  // namespace platform
