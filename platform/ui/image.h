#pragma once
// A picture as a value: its name, its size in points and, when it came from
// a file or from pixels, its encoded bytes and decoded pixels. Pictures
// named by the application are looked up in the resource folder; a name
// without a file gives a named placeholder of a default size, so screens
// keep working (and printing their image names) without the artwork.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/value.h"
#include "platform/kit/image_codec.h"
#include "platform/ui/geometry.h"

namespace platform {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
enum class ImageResizingMode { Tile, Stretch };

class Image {
public:
    // Size of a placeholder for a name without a file.
    static constexpr Size kPlaceholderSize{30, 30};

    // The picture of that name: "<dir>/<name>@2x.png", "<name>.png", "<name>@3x.png",
    // "<name>.jpg" (or the name itself when it carries an extension), else a placeholder.
    static Image named(const std::string& name);
    // A picture decoded from PNG or JPEG data (no value for anything else).
    static std::optional<Image> fromData(const Bytes& data, double scale = 1.0, std::string name = {});
    // A picture read from a file (no value when missing or unreadable).
    static std::optional<Image> fromFile(const std::string& path);
    static Image fromBitmap(Bitmap bitmap, double scale = 1.0, std::string name = {});
    static Image placeholder(std::string name, Size size = kPlaceholderSize);

    // Where named pictures are looked up (default "resources/images").
    static void setResourceDirectory(std::string directory);
    static const std::string& resourceDirectory();

    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isPlaceholder() const { return placeholder_; }
    // The encoded file data, if the picture came from data or a file.
    const Bytes* encoded() const { return storage_ ? storage_->encoded.get() : nullptr; }
    // The pixels, decoded on first use; none for a placeholder.
    std::shared_ptr<const Bitmap> pixels() const;

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    Image withRenderingMode(ImageRenderingMode mode) const;
    EdgeInsets capInsets() const { return capInsets_; }
    ImageResizingMode resizingMode() const { return resizingMode_; }
    Image resizable(EdgeInsets capInsets, ImageResizingMode mode = ImageResizingMode::Tile) const;

    // Same picture: same name and size, and the same data when there is data.
    friend bool operator==(const Image& a, const Image& b);

private:
    struct Storage {
        std::shared_ptr<const Bytes> encoded;
        mutable std::shared_ptr<const Bitmap> bitmap;
    };
    std::string name_;
    Size size_;
    double scale_ = 1.0;
    bool placeholder_ = false;
    std::shared_ptr<const Storage> storage_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    EdgeInsets capInsets_;
    ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
};

}  // namespace platform
