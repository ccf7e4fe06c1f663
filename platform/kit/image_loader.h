#pragma once
// Loads pictures by address into image views and buttons, through a memory
// cache and a bounded disk cache under Library/Caches. The bytes come from a fetcher
// (the HTTP client, installed by the application); without one, only local
// files ("file://" addresses and absolute paths) load. Completions run on
// the main loop; a view shows only the picture of the address it asked for last.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/value.h"
#include "platform/kit/disk_cache_trim.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"

namespace platform {

class ImageView;
class Button;

class ImageLoader {
public:
    using FetchDone = std::function<void(std::optional<Bytes>)>;
    using Fetcher = std::function<void(const std::string& url, FetchDone done)>;
    using Completion = std::function<void(std::optional<Image>)>;

    static ImageLoader& shared();

    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

    // Shows `placeholder` at once, then the picture of `url` when it loads
    // (the placeholder stays when it fails).
    void loadImage(ImageView& view, const std::string& url, std::optional<Image> placeholder = std::nullopt,
                   Completion completion = {});
    void loadImage(Button& button, const std::string& url, ControlState state,
                   std::optional<Image> placeholder = std::nullopt, Completion completion = {});
    // The picture of `url`: from memory, disk or the fetcher.
    void load(const std::string& url, Completion completion);

    // Cache by key (an address or any text).
    void store(const Image& image, const std::string& key, bool toDisk = true);
    std::optional<Image> cachedImage(const std::string& key);
    void removeImage(const std::string& key);
    std::uint64_t diskSize() const;
    std::size_t diskCount() const;
    void clearMemory();
    // Removes every file of the disk cache; `done` runs on the main loop.
    void cleanDisk(std::function<void()> done = {});
    std::filesystem::path diskDirectory() const;
    // The disk cache keeps within this bound, dropping the pictures used longest ago.
    void setDiskBound(const DiskCacheBound& bound) { diskBound_ = bound; }

    // Addresses asked of the fetcher, oldest first.
    const std::vector<std::string>& fetched() const { return fetched_; }

    void reset();

private:
    ImageLoader() = default;
    std::filesystem::path fileFor(const std::string& key) const;
    void deliver(const std::weak_ptr<View>& view, const std::string& url, std::function<void(const Image&)> apply,
                 Completion completion);

    Fetcher fetcher_;
    std::map<std::string, Image> memory_;
    std::map<std::string, std::vector<Completion>> waiting_;
    std::map<const View*, std::string> lastAsked_;
    std::vector<std::string> fetched_;
    DiskCacheBound diskBound_;
    bool toldUnwritable_ = false;  // a cache folder that cannot be written is reported once
};

}  // namespace platform
