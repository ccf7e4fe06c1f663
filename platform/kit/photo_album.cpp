#include "platform/kit/photo_album.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/base/instance_registry.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/image_codec.h"
#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

bool isAlbumPicture(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.size() == 12 && name.starts_with("IMG_") && name.ends_with(".JPG");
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
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory(), error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isAlbumPicture(it->path())) pictures.push_back(it->path());
    }
    // The numbered names sort in the order they were saved.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

void PhotoAlbum::writeImage(const Image& image, Completion completion) {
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
    if (failNextWrite_) {
        failNextWrite_ = false;
        return PhotoAlbumError{Kind::WriteFailed, "not enough storage for the picture"};
    }
    auto jpeg = codec::encodeJpeg(*pixels, 1.0);
    if (!jpeg) return PhotoAlbumError{Kind::WriteFailed, "the picture could not be encoded"};
    std::error_code error;
    std::filesystem::create_directories(directory(), error);
    if (error) return PhotoAlbumError{Kind::WriteFailed, "the album folder could not be made: " + error.message()};
    const std::size_t next = savedPictures().size() + 1;
    if (next > 9999) return PhotoAlbumError{Kind::WriteFailed, "the album is full"};
    char name[16];
    std::snprintf(name, sizeof name, "IMG_%04zu.JPG", next);
    const std::string_view bytes(reinterpret_cast<const char*>(jpeg->data()), jpeg->size());
    if (!writeFileAtomically(directory() / name, bytes)) return PhotoAlbumError{Kind::WriteFailed, "the picture could not be written"};
    return std::nullopt;
}

void PhotoAlbum::reset() {
    accessGranted_ = true;
    failNextWrite_ = false;
}

}  // namespace platform
