/*
 * Keeps the album as numbered picture files in one folder. `savedPictures` lists the names that
 * match IMG_ plus four digits and JPG or PNG, and `nextName` takes the highest number plus one.
 * `write` checks access, pixels and the forced failure in that order, encodes a JPEG at quality
 * 1.0 and stores it atomically; `writeImage` posts the outcome to the main loop. A new album is
 * stocked at once by `stockNewAlbum`, or on the first listing or write when `stockPending_` is
 * set.
 */
#include "platform/kit/photo_album.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/base/instance_registry.h"
#include "platform/base/log_areas.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/photo_album_stock.h"
#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

// The highest number four digits hold; `nextName` refuses any number past it, so IMG_9999 is the
// last picture.
constexpr std::size_t kLastNumber = 9999;

// "IMG_0001.JPG" or "IMG_0001.PNG": the picture's number.
std::optional<std::size_t> pictureNumber(const std::filesystem::path& path) {
    // Length 12 leaves exactly four characters between the prefix and the extension: IMG_0042.PNG
    // gives 42, while IMG_42.PNG or a lower-case .jpg gives none.
    const std::string name = path.filename().string();
    if (name.size() != 12 || !name.starts_with("IMG_") || !(name.ends_with(".JPG") || name.ends_with(".PNG")))
        return std::nullopt;
    std::size_t number = 0;
    for (char c : name.substr(4, 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

}  // namespace

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum* album = [] {
        auto* made = new PhotoAlbum();
        InstanceRegistry::add([made] { made->reset(); });
        return made;
    }();
    return *album;
}

std::filesystem::path PhotoAlbum::directory() { return Sandbox::dataDirectory() / "Media" / "DCIM"; }

std::vector<std::filesystem::path> PhotoAlbum::savedPictures() const {
    stockIfPending();
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    // Iteration stops quietly on any error, a missing folder included, so that case yields an
    // empty list.
    for (std::filesystem::directory_iterator it(directory(), error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && pictureNumber(it->path())) pictures.push_back(it->path());
    }
    // The numbered names sort in the order they were saved.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

void PhotoAlbum::writeImage(const Image& image, Completion completion) {
    // The file is written now; only the completion waits for the main loop, so the picture is on
    // disk when it runs.
    std::optional<PhotoAlbumError> outcome = write(image);
    RunLoop::main().post([completion = std::move(completion), outcome] {
        if (completion) completion(outcome);
    });
}

std::optional<PhotoAlbumError> PhotoAlbum::write(const Image& image) {
    using Kind = PhotoAlbumError::Kind;
    if (!accessGranted_) return PhotoAlbumError{Kind::AccessDenied, "the user refused access to the photo album"};
    auto pixels = image.pixels();
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return PhotoAlbumError{Kind::NoPicture, "the picture has no pixels"};
    // The forced failure is used up only by a write that got past the access and pixel checks.
    if (failNextWrite_) {
        failNextWrite_ = false;
        return PhotoAlbumError{Kind::WriteFailed, "not enough storage for the picture"};
    }
    auto jpeg = codec::encodeJpeg(*pixels, 1.0);
    if (!jpeg) return PhotoAlbumError{Kind::WriteFailed, "the picture could not be encoded"};
    // This must come before `create_directories`: `stockNewAlbum` stocks only a folder that does
    // not exist yet, so making the folder first would skip the stock pictures.
    stockIfPending();
    std::error_code error;
    std::filesystem::create_directories(directory(), error);
    if (error) return PhotoAlbumError{Kind::WriteFailed, "the album folder could not be made: " + error.message()};
    const auto name = nextName("JPG");
    if (!name) return PhotoAlbumError{Kind::WriteFailed, "the album is full"};
    const std::string_view bytes(reinterpret_cast<const char*>(jpeg->data()), jpeg->size());
    if (!writeFileAtomically(directory() / *name, bytes)) return PhotoAlbumError{Kind::WriteFailed, "the picture could not be written"};
    return std::nullopt;
}

std::optional<std::string> PhotoAlbum::nextName(const char* extension) const {
    const auto pictures = savedPictures();
    // The last sorted path has the highest number, and `pictureNumber` cannot fail on it because
    // the list was filtered with it. For example, IMG_0001.JPG through IMG_0005.PNG give 6, so the
    // name is IMG_0006.JPG.
    const std::size_t next = pictures.empty() ? 1 : *pictureNumber(pictures.back()) + 1;
    if (next > kLastNumber) return std::nullopt;
    // IMG_, four digits, a dot, a three-letter extension and the terminator take 13 of the 16
    // bytes.
    char name[16];
    std::snprintf(name, sizeof name, "IMG_%04zu.%s", next, extension);
    return std::string(name);
}

void PhotoAlbum::stockIfPending() const {
    if (!stockPending_) return;
    // Once, also when it fails (logged): an album that cannot be stocked is used as it is.
    stockPending_ = false;
    // The flag is cleared before stocking because `nextName` lists through `savedPictures`, which
    // would otherwise start stocking again inside itself.
    stockNewAlbum();
}

bool PhotoAlbum::stockNewAlbum() const {
    std::error_code error;
    // An existing folder, or an error while checking for it, ends the stocking here: true when the
    // folder exists, false on the error.
    if (std::filesystem::exists(directory(), error) || error) return !error;
    std::filesystem::create_directories(directory(), error);
    if (error) {
        log::warning(log_areas::photoAlbum, "the album folder could not be made: " + error.message());
        return false;
    }
    // Each `nextName` call lists the folder again, so the pictures get consecutive numbers in
    // `stockPictures` order.
    for (const auto& picture : stockPictures()) {
        const bool png = picture.format == ImageFormat::Png;
        const auto encoded = png ? codec::encodePng(picture.pixels) : codec::encodeJpeg(picture.pixels, 0.9);
        const auto name = nextName(png ? "PNG" : "JPG");
        if (!encoded || !name) {
            log::warning(log_areas::photoAlbum, "a picture of the new album could not be encoded");
            return false;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(encoded->data()), encoded->size());
        if (!writeFileAtomically(directory() / *name, bytes)) {
            log::warning(log_areas::photoAlbum, "the picture " + *name + " of the new album could not be written");
            return false;
        }
    }
    return true;
}

void PhotoAlbum::reset() {
    accessGranted_ = true;
    // A stocking still pending is dropped, and the folder on disk is left as it is.
    stockPending_ = false;
    failNextWrite_ = false;
}

}  // namespace platform
