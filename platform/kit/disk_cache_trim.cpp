/*
 * Trims a cache folder by deleting its oldest regular files, by last write time, until both the
 * file count and byte total are within the bound. touchCacheFile() resets a file's write time to
 * now, so a recently used file is deleted last.
 */
#include "platform/kit/disk_cache_trim.h"

#include <algorithm>
#include <vector>

namespace platform {

std::size_t trimDiskCache(const std::filesystem::path& folder, const DiskCacheBound& bound) {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uint64_t size = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code ec;
    // An error while listing ends the scan. Entries whose type, time or size cannot be read are
    // skipped and left out of the totals.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        Entry entry{it->path(), it->last_write_time(entryError), it->file_size(entryError)};
        if (entryError) continue;
        total += entry.size;
        entries.push_back(std::move(entry));
    }
    // Nothing is deleted when both limits already hold.
    if (entries.size() <= bound.files && total <= bound.bytes) return 0;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    std::size_t count = entries.size();
    std::size_t removed = 0;
    for (const auto& entry : entries) {
        // Oldest first: five 10-byte files against a bound of 3 files and 1000 bytes delete the
        // two oldest. A file that fails to delete stays counted, and the loop tries the next one.
        if (count <= bound.files && total <= bound.bytes) break;
        if (!std::filesystem::remove(entry.path, ec)) continue;
        --count;
        total -= entry.size;
        ++removed;
    }
    return removed;
}

void touchCacheFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Errors, such as a missing file, are ignored.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
}

}  // namespace platform
