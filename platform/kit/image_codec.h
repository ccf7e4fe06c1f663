#pragma once
// Decoding JPEG and PNG pictures into RGBA pixels, and encoding both.
// Malformed data gives no value; nothing here throws.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/value.h"

namespace platform {

// Pixels of a picture, four bytes per pixel (red, green, blue, alpha), rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

namespace codec {

// The format by the data's signature, if it is a PNG or a JPEG.
std::optional<ImageFormat> sniff(const Bytes& data);
// Format and pixel size from the header alone.
std::optional<ImageInfo> info(const Bytes& data);
// Full decode of a PNG or JPEG.
std::optional<Bitmap> decode(const Bytes& data);
// JPEG at a quality from 0 (smallest) to 1 (best).
std::optional<Bytes> encodeJpeg(const Bitmap& bitmap, double quality);

enum class PngCompression {
    Small,  // zlib's default: the smallest file, for pictures that are kept or sent
    Fast,   // several times faster for a somewhat larger file, for pictures of the screen
};
std::optional<Bytes> encodePng(const Bitmap& bitmap, PngCompression compression = PngCompression::Small);

}  // namespace codec
}  // namespace platform
