/*
 * Implements the picture loader as one process-wide object. load looks in the memory map, then in
 * the disk file named by the MD5 of the key, then reads a local path or asks the fetcher. Requests
 * for one address that overlap are gathered in waiting_, so a single fetch serves them all. finish
 * decodes the bytes, stores the picture in memory and on disk (which trims the folder), and runs
 * every waiting completion. deliver records which address each view asked for last, so a slower,
 * older load never replaces a newer picture.
 */
#include "platform/kit/image_loader.h"

#include <system_error>

#include "platform/base/instance_registry.h"
#include "platform/base/log_areas.h"
#include "platform/base/md5.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"

namespace platform {
namespace {

std::optional<std::string> localPath(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    if (!url.empty() && url[0] == '/') return url;
    return std::nullopt;
}

}  // namespace

// Created once and never destroyed. It registers a callback with InstanceRegistry that returns it
// to its initial state through reset.
ImageLoader& ImageLoader::shared() {
    static ImageLoader* instance = [] {
        auto* l = new ImageLoader();
        InstanceRegistry::add([] { ImageLoader::shared().reset(); });
        return l;
    }();
    return *instance;
}

// Only state in memory is cleared; files already in the disk cache stay.
void ImageLoader::reset() {
    fetcher_ = nullptr;
    diskBound_ = {};
    toldUnwritable_ = false;
    memory_.clear();
    waiting_.clear();
    lastAsked_.clear();
    fetched_.clear();
}

std::filesystem::path ImageLoader::diskDirectory() const { return Sandbox::caches() / "ImageCache"; }

// Hashing the key gives every key, such as an address full of slashes, a flat, fixed-length file
// name in one folder.
std::filesystem::path ImageLoader::fileFor(const std::string& key) const { return diskDirectory() / md5Hex(key); }

void ImageLoader::store(const Image& image, const std::string& key, bool toDisk) {
    memory_[key] = image;
    if (!toDisk) return;
    std::optional<Bytes> data;
    // The picture's original encoded bytes are preferred; only a picture without them is
    // re-encoded, as JPEG at full quality.
    if (image.encoded()) data = *image.encoded();
    else if (auto pixels = image.pixels()) data = codec::encodeJpeg(*pixels, 1.0);
    // With nothing to write, the picture is cached in memory only.
    if (!data) return;
    std::error_code ec;
    // Errors here are ignored; a folder that cannot be made shows up as the write failing just
    // below.
    std::filesystem::create_directories(diskDirectory(), ec);
    // A cache, fetched again when lost: nothing is flushed to the disk.
    if (!writeFileAtomically(fileFor(key), std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                             0600, Durability::Cache)) {
        // The picture stays in memory for this run; nothing else depends on the copy.
        if (!toldUnwritable_) {
            log::warning(log_areas::imageCache,
                         "cannot write to " + diskDirectory().string() + "; pictures are kept in memory only");
        }
        // The flag stays set until reset, so the warning appears only once however many writes
        // fail.
        toldUnwritable_ = true;
        return;
    }
    // Trimming runs after each successful write, removing the files used longest ago until the
    // bound holds.
    trimDiskCache(diskDirectory(), diskBound_);
}

std::optional<Image> ImageLoader::cachedImage(const std::string& key) {
    // A memory hit does not touch the disk file, so its modification time is not renewed.
    if (auto it = memory_.find(key); it != memory_.end()) return it->second;
    const auto file = fileFor(key);
    auto data = readWholeFile(file);
    if (!data) return std::nullopt;
    auto image = Image::fromData(*data);
    if (!image) return std::nullopt;  // a damaged cache file is treated as missing
    // Renewing the modification time on a disk hit makes the trim rank this file as recently used.
    touchCacheFile(file);
    // The picture is promoted to memory, so later lookups skip the disk.
    memory_[key] = *image;
    return image;
}

void ImageLoader::removeImage(const std::string& key) {
    memory_.erase(key);
    std::error_code ec;
    // A missing file is not an error here; the error code only keeps remove from throwing.
    std::filesystem::remove(fileFor(key), ec);
}

std::uint64_t ImageLoader::diskSize() const {
    std::uint64_t total = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(diskDirectory(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    }
    return total;
}

std::size_t ImageLoader::diskCount() const {
    std::size_t n = 0;
    std::error_code ec;
    // Every entry is counted, including ones that are not regular files, while diskSize adds only
    // regular files.
    for (auto it = std::filesystem::directory_iterator(diskDirectory(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

void ImageLoader::clearMemory() { memory_.clear(); }

void ImageLoader::cleanDisk(std::function<void()> done) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(diskDirectory(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        std::filesystem::remove_all(it->path(), ec);
    // done is posted after the removal has already run, so it runs on a later turn of the main
    // loop.
    if (done) RunLoop::main().post(std::move(done));
}

void ImageLoader::load(const std::string& url, Completion completion) {
    if (url.empty()) {
        // Even this immediate failure is posted, so the caller never sees the completion before
        // load returns.
        if (completion) RunLoop::main().post([completion] { completion(std::nullopt); });
        return;
    }
    if (auto it = memory_.find(url); it != memory_.end()) {
        // Unlike every other path, a memory hit calls the completion before load returns, so
        // callers must allow for both orders.
        if (completion) completion(it->second);  // from memory: at once
        return;
    }
    if (auto cached = cachedImage(url)) {
        // cachedImage has already put the picture in memory; the completion is posted like other
        // loads.
        if (completion) RunLoop::main().post([completion, image = *cached] { completion(image); });
        return;
    }
    auto& waiting = waiting_[url];
    waiting.push_back(std::move(completion));
    // The first caller for an address starts the work; later callers only join the list until
    // finish empties it.
    if (waiting.size() > 1) return;  // already on its way
    // finish captures only the address and reaches the loader through shared(). It moves the
    // callbacks out and erases the entry before calling them, so a completion that calls load for
    // the same address starts a new request instead of joining a list that is being run.
    auto finish = [url](std::optional<Bytes> data) {
        auto& loader = ImageLoader::shared();
        std::optional<Image> image;
        if (data) image = Image::fromData(*data);
        if (image) loader.store(*image, url);
        auto callbacks = std::move(loader.waiting_[url]);
        loader.waiting_.erase(url);
        for (auto& c : callbacks)
            if (c) c(image);
    };
    if (auto path = localPath(url)) {
        // A local file is read here, at once; only finish is posted. The picture then also lands
        // in the disk cache through store.
        auto data = readWholeFile(*path);
        RunLoop::main().post([finish, data] { finish(data); });
        return;
    }
    // Every address meant for the fetcher is recorded, even when no fetcher is installed.
    fetched_.push_back(url);
    if (!fetcher_) {
        RunLoop::main().post([finish] { finish(std::nullopt); });
        return;
    }
    // The fetcher's answer is posted again, so finish and waiting_ are touched only from the main
    // loop, whenever done is called.
    fetcher_(url, [finish](std::optional<Bytes> data) {
        RunLoop::main().post([finish, data = std::move(data)] { finish(data); });
    });
}

void ImageLoader::deliver(const std::weak_ptr<View>& view, const std::string& url,
                          std::function<void(const Image&)> apply, Completion completion) {
    // The pointer serves only as a map key and is never dereferenced.
    const View* key = view.lock().get();
    // A newer request overwrites the address for this view. For example, if a view asks for A and
    // then B, A's callback later finds B here and does not apply A.
    lastAsked_[key] = url;
    load(url, [view, url, key, apply = std::move(apply), completion = std::move(completion)](std::optional<Image> image) {
        auto v = view.lock();
        auto& loader = ImageLoader::shared();
        auto it = loader.lastAsked_.find(key);
        bool current = v && it != loader.lastAsked_.end() && it->second == url;
        // The entry is erased once its answer arrives, so lastAsked_ does not keep views whose
        // loads are done.
        if (current) loader.lastAsked_.erase(it);
        if (current && image) apply(*image);
        // The caller's completion runs whether or not the picture was applied.
        if (completion) completion(image);
    });
}

void ImageLoader::loadImage(ImageView& view, const std::string& url, std::optional<Image> placeholder,
                            Completion completion) {
    // The placeholder stays if loading fails, because apply runs only for a picture that loaded.
    view.setImage(placeholder);
    // shared_from_this needs the view to be owned by a shared_ptr. Holding it weakly lets a
    // pending load not keep the view alive.
    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(view.shared_from_this());
    deliver(view.weak_from_this(), url, [weak](const Image& image) {
        if (auto v = weak.lock()) v->setImage(image);
    }, std::move(completion));
}

void ImageLoader::loadImage(Button& button, const std::string& url, ControlState state, std::optional<Image> placeholder,
                            Completion completion) {
    // The placeholder and the loaded picture are both set for the one state given.
    button.setImage(placeholder, state);
    std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(button.shared_from_this());
    deliver(button.weak_from_this(), url, [weak, state](const Image& image) {
        if (auto b = weak.lock()) b->setImage(image, state);
    }, std::move(completion));
}

}  // namespace platform
