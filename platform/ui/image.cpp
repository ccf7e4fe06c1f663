/*
 * Builds Image values from files, bytes or pixels, and finds named pictures in a resource folder
 * behind a process-wide cache keyed by name. Encoded bytes and decoded pixels live in a shared
 * Storage. Copies made by withRenderingMode or resizable, and every cache hit, share the one
 * decode that pixels() does on first use. Changing the folder empties the cache, so names are
 * looked up again there.
 */
#include "platform/ui/image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace platform {
namespace {

std::string& resourceDir() {
    static std::string dir = "resources/images";
    return dir;
}

std::map<std::string, Image>& namedCache() {
    static std::map<std::string, Image> cache;
    return cache;
}

std::optional<Bytes> readFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void Image::setResourceDirectory(std::string directory) {
    resourceDir() = std::move(directory);
    namedCache().clear();
}

const std::string& Image::resourceDirectory() { return resourceDir(); }

Image Image::placeholder(std::string name, Size size) {
    Image image;
    image.name_ = std::move(name);
    image.size_ = size;
    image.placeholder_ = true;
    return image;
}

std::optional<Image> Image::fromData(const Bytes& data, double scale, std::string name) {
    auto header = codec::info(data);
    if (!header || scale <= 0) return std::nullopt;
    Image image;
    image.name_ = std::move(name);
    image.scale_ = scale;
    // Point size is pixel size over scale: 60 by 40 pixels at scale 2 give 30 by 20 points.
    image.size_ = {header->width / scale, header->height / scale};
    auto storage = std::make_shared<Storage>();
    storage->encoded = std::make_shared<const Bytes>(data);
    image.storage_ = std::move(storage);
    return image;
}

std::optional<Image> Image::fromFile(const std::string& path) {
    auto data = readFile(path);
    if (!data) return std::nullopt;
    std::string stem = std::filesystem::path(path).stem().string();
    double scale = 1.0;
    // A stem of "icon@2x" gives scale 2 and the name "icon". The length check keeps a bare "@2x"
    // as the name at scale 1.
    for (auto [suffix, s] : {std::pair{"@2x", 2.0}, std::pair{"@3x", 3.0}}) {
        if (stem.size() > 3 && stem.ends_with(suffix)) {
            scale = s;
            stem.resize(stem.size() - 3);
        }
    }
    return fromData(*data, scale, stem);
}

Image Image::fromBitmap(Bitmap bitmap, double scale, std::string name) {
    Image image;
    image.name_ = std::move(name);
    image.scale_ = scale > 0 ? scale : 1.0;
    image.size_ = {bitmap.width / image.scale_, bitmap.height / image.scale_};
    auto storage = std::make_shared<Storage>();
    storage->bitmap = std::make_shared<const Bitmap>(std::move(bitmap));
    image.storage_ = std::move(storage);
    return image;
}

Image Image::named(const std::string& name) {
    auto& cache = namedCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    namespace fs = std::filesystem;
    fs::path dir(resourceDir());
    std::vector<fs::path> candidates;
    if (fs::path(name).has_extension()) candidates.push_back(dir / name);
    // Candidates are tried in this order and the first file that decodes wins. Its name is reset
    // to the one asked for, because fromFile strips the scale suffix.
    for (const char* suffix : {"@2x.png", ".png", "@3x.png", ".jpg", "@2x.jpg"}) candidates.push_back(dir / (name + suffix));
    Image found = placeholder(name);
    for (const auto& candidate : candidates) {
        if (auto image = fromFile(candidate.string())) {
            found = *image;
            found.name_ = name;
            break;
        }
    }
    // Placeholders are cached as well, so a file added later under the same name shows only after
    // setResourceDirectory clears the cache.
    cache.emplace(name, found);
    return found;
}

std::shared_ptr<const Bitmap> Image::pixels() const {
    if (!storage_) return nullptr;
    if (!storage_->bitmap && storage_->encoded) {
        // A failed decode leaves bitmap empty, and the decode is tried again on the next call. The
        // mutable field lets the const Storage that all copies share keep the result.
        if (auto decoded = codec::decode(*storage_->encoded)) storage_->bitmap = std::make_shared<const Bitmap>(std::move(*decoded));
    }
    return storage_->bitmap;
}

Image Image::withRenderingMode(ImageRenderingMode mode) const {
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

Image Image::resizable(EdgeInsets capInsets, ImageResizingMode mode) const {
    Image copy = *this;
    copy.capInsets_ = capInsets;
    copy.resizingMode_ = mode;
    return copy;
}

bool operator==(const Image& a, const Image& b) {
    // Storage is compared by pointer, so pictures read separately from the same bytes compare
    // unequal. Rendering mode and cap insets are not compared.
    return a.name_ == b.name_ && a.size_ == b.size_ && a.placeholder_ == b.placeholder_ && a.storage_ == b.storage_;
}

}  // namespace platform
