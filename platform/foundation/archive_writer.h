#pragma once
// The one writer of archive files. Writes run one at a time, whichever
// thread asks (the main thread or the background queue), and each file is
// replaced atomically, its contents flushed to the disk first. A write
// carries a place in the order of writes, taken when its contents were
// captured: a write captured earlier than the last one already done to the
// same file is skipped, so a slow background save of an older copy never
// overwrites a newer state saved meanwhile. A file that already holds the
// bytes is left alone: saving unchanged records costs a read, not a write,
// a flush and a rename. A file that was found unreadable is moved aside (see
// moveAside) before anything is written in its place. Files written together
// (writeTogether) have their folder flushed once for all of them. A cache
// (what can be fetched again) is written without flushing anything.
//
// The writer is never destroyed: a save still queued on the background
// queue when the process ends finds it whole, whichever was made first.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/foundation/file_io.h"

namespace platform {

class ArchiveWriter {
public:
    static ArchiveWriter& shared();

    // Reserves the next place in the order of writes. Take it on the thread
    // that owns the data, at the moment the data to write is captured.
    std::uint64_t reserve();
    // The same, noted as the newest capture meant for `path` (see superseded).
    std::uint64_t reserve(const std::filesystem::path& path);
    // True when a capture for `path` newer than `place` was reserved: the
    // write of `place` would be skipped or overwritten, so there is no
    // point in encoding it.
    bool superseded(const std::filesystem::path& path, std::uint64_t place) const;

    // Writes `bytes` to `path` unless a write reserved later has already
    // reached that file or the file holds these bytes already. True when the
    // file now holds these bytes or a later state.
    // A write is Synced or a Cache (SyncedFolderLater counts as Synced).
    bool write(const std::filesystem::path& path, std::string_view bytes, std::uint64_t place, mode_t mode = 0600,
               Durability durability = Durability::Synced);
    bool write(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600) {
        return write(path, bytes, reserve(), mode);
    }

    // The file at `path` could not be read: the next write to `path` first
    // moves it aside, so what it held is not lost.
    void setAsideBeforeWriting(const std::filesystem::path& path);

    // One file of a save that writes several together.
    struct Item {
        std::filesystem::path path;
        std::string bytes;
        std::uint64_t place = 0;
        Durability durability = Durability::Synced;
    };
    // Writes each item as write() does, then flushes once each folder that
    // a synced item was written to. The result of each item, in order.
    std::vector<bool> writeTogether(std::span<const Item> items, mode_t mode = 0600);

    // Number of files actually written, unchanged ones not counted (tests).
    std::uint64_t writesDone() const;

private:
    ArchiveWriter() = default;
    enum class Outcome { Written, Unchanged, Failed };
    // Under the lock.
    Outcome writeLocked(const std::filesystem::path& path, std::string_view bytes, std::uint64_t place, mode_t mode,
                        Durability durability);

    mutable std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::uint64_t done_ = 0;
    std::map<std::filesystem::path, std::uint64_t> lastPlace_;
    std::set<std::filesystem::path> unreadable_;
    std::map<std::filesystem::path, std::uint64_t> newestReserved_;
};

}  // namespace platform
