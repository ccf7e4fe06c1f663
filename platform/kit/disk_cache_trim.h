#pragma once
// Keeps a cache folder within its bound: the files used longest ago (by
// their modification time, which a cache renews on each hit) go first.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

struct DiskCacheBound {
    std::size_t files = 512;
    std::uint64_t bytes = 32ull * 1024 * 1024;
};

// Removes the least recently used files of `folder` until both bounds hold;
// answers how many it removed. Files it cannot remove are left.
std::size_t trimDiskCache(const std::filesystem::path& folder, const DiskCacheBound& bound);

// Marks the file as just used.
void touchCacheFile(const std::filesystem::path& file);

}  // namespace platform
