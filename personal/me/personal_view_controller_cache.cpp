// The "me" page's cache size and cache clearing: the caches folder walked
// item by item, plus the image loader's disk store.
#include <sys/stat.h>

#include <system_error>
#include <vector>

#include "personal/me/personal_view_controller.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_loader.h"

namespace pelvar {
namespace {

constexpr float kBytesPerMegabyte = 1024.0f * 1024.0f;

// Whether `inner` lies in the folder `outer` (or is it).
bool liesWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    if (ec) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// Every item below `folder`, folders before what they hold.
std::vector<std::filesystem::path> subpaths(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> items;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        items.push_back(it->path());
    }
    return items;
}

}  // namespace

std::filesystem::path PersonalViewController::getCachePath() { return platform::Sandbox::caches(); }

float PersonalViewController::fileSizeAtPath(const std::filesystem::path& path) {
    struct stat status {};
    // The item itself, not what a link points to.
    if (::lstat(path.c_str(), &status) != 0) return 0;
    return static_cast<float>(status.st_size) / 1024.0f / 1024.0f;
}

float PersonalViewController::folderSizeAtPath(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;
    float size = 0;
    for (const auto& item : subpaths(path)) size += fileSizeAtPath(item);
    // The image store counts once: the walk has already seen it when it lies in the folder.
    auto& images = platform::ImageLoader::shared();
    if (!liesWithin(images.diskDirectory(), path)) {
        size += static_cast<float>(images.diskSize()) / kBytesPerMegabyte;
    }
    return size;
}

void PersonalViewController::clearCache(const std::filesystem::path& path) {
    platform::ImageLoader::shared().cleanDisk();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    for (const auto& item : subpaths(path)) {
        std::error_code ignored;
        std::filesystem::remove_all(item, ignored);
    }
    platform::BusyIndicator::shared().showError("缓存清除成功");
}

}  // namespace pelvar
