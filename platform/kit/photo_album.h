#pragma once
// The device's photo album: pictures an application saves land as files in
// one folder of the data directory ("Media/DCIM", numbered IMG_0001.JPG on),
// where tests and the device shell find them. A device that is new gets a
// few pictures of the album's own first (stockNewAlbum, or stockWhenFirstUsed
// to make them only when the album is first used), as a phone comes with
// photographs on it. Access can be refused and a
// write can be made to fail, as on a device whose user said no or whose
// storage is full. The completion runs on the main loop, after the write.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image.h"

namespace platform {

struct PhotoAlbumError {
    enum class Kind { AccessDenied, NoPicture, WriteFailed };
    Kind kind = Kind::WriteFailed;
    std::string description;
};

class PhotoAlbum {
public:
    using Completion = std::function<void(std::optional<PhotoAlbumError>)>;

    static PhotoAlbum& shared();

    // Saves the picture's pixels as a JPEG of the best quality; the
    // completion gets no error on success.
    void writeImage(const Image& image, Completion completion);

    // The folder the album keeps its pictures in.
    static std::filesystem::path directory();
    // The saved pictures, oldest first (IMG_0001.JPG, IMG_0002.PNG, ...).
    std::vector<std::filesystem::path> savedPictures() const;

    // On a data directory without an album folder: makes the folder and puts
    // the album's own pictures in it (JPEG and PNG files of several sizes,
    // lying and standing). An album that exists, even empty, stays as it is.
    // False when the pictures could not be written (logged).
    bool stockNewAlbum() const;
    // Stocks a new album as stockNewAlbum does, but when the album is first
    // used (its pictures listed or one written), not now: drawing and
    // encoding the pictures is most of a new device's first start, and most
    // runs never open the album.
    void stockWhenFirstUsed() { stockPending_ = true; }

    // Whether the user lets applications add pictures (default yes).
    bool accessGranted() const { return accessGranted_; }
    void setAccessGranted(bool granted) { accessGranted_ = granted; }
    // The next write fails as on a full storage.
    void failNextWrite() { failNextWrite_ = true; }

    void reset();

private:
    PhotoAlbum() = default;
    std::optional<PhotoAlbumError> write(const Image& image);
    // The file name the next picture of that kind gets; none when the album is full.
    std::optional<std::string> nextName(const char* extension) const;
    // Makes the album's own pictures now if that was put off to the first use.
    void stockIfPending() const;

    // Set by stockWhenFirstUsed until the first use stocks the album.
    mutable bool stockPending_ = false;

    bool accessGranted_ = true;
    bool failNextWrite_ = false;
};

}  // namespace platform
