/*
 * Holds the Cairo ARGB32 surface a screen is drawn into and reads it back as single pixels, as a
 * whole straight-alpha Bitmap, or as PNG bytes or a PNG file built from that bitmap. Each read
 * first flushes the surface so drawing still pending in Cairo is included, then converts each
 * premultiplied native-endian word to a Pixel. writePng reports failure as a reason string and
 * removes a regular file left half written.
 */
#include "platform/render/picture.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace platform::render {
namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why the last file operation failed.
std::string lastError() { return errno != 0 ? std::strerror(errno) : "the file could not be written"; }

// A picture cut short by a failed write is no picture: the regular file it
// left goes, while a device or pipe named as the file stays as it is.
void removePartialFile(const std::filesystem::path& path) {
    std::error_code ignored;
    // symlink_status does not follow a symlink, so only a real regular file at the path is
    // removed, never a link or what it points to.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path, ignored);
    }
}

std::uint8_t unpremultiply(std::uint32_t component, std::uint32_t alpha) {
    // A fully transparent pixel keeps no colour, so it reads back as all zero.
    if (alpha == 0) return 0;
    // Rounds to nearest and caps at 255: component 100 at alpha 128 gives (25500 + 64) / 128 =
    // 199.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

// A pixel of the surface (premultiplied, alpha in the top byte) as it looks.
Pixel fromSurface(std::uint32_t value) {
    const std::uint32_t alpha = value >> 24;
    // Opaque pixels are already straight, so the division is skipped.
    if (alpha == 255) {
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value), 255};
    }
    return {unpremultiply((value >> 16) & 0xFF, alpha), unpremultiply((value >> 8) & 0xFF, alpha),
            unpremultiply(value & 0xFF, alpha), static_cast<std::uint8_t>(alpha)};
}

}  // namespace

// width_ and height_ are declared before surface_, so the clamped sizes are the ones the surface
// is created with.
Picture::Picture(int width, int height, double scale)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      scale_(scale > 0 ? scale : 1.0),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

Pixel Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    cairo_surface_t* surface = surface_.get();
    // Flushing makes Cairo's pending drawing reach the memory read below.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return {};
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t value = 0;
    // memcpy reads the word without relying on the alignment of the byte pointer.
    std::memcpy(&value, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return fromSurface(value);
}

Pixel Picture::pixelAtPoint(double x, double y) const {
    // floor maps a point to the pixel it falls in: at scale 2, point 3.7 gives pixel 7.
    return pixel(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
}

Bitmap Picture::bitmap() const {
    // The buffer is allocated at full size first, so a surface without data gives a fully
    // transparent bitmap of the right size.
    Bitmap out{width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
    cairo_surface_t* surface = surface_.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return out;
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* to = out.rgba.data();
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width_; ++x, to += 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const Pixel pixel = fromSurface(value);
            to[0] = pixel.red;
            to[1] = pixel.green;
            to[2] = pixel.blue;
            to[3] = pixel.alpha;
        }
    }
    return out;
}

std::optional<Bytes> Picture::encodePng() const {
    return codec::encodePng(bitmap(), codec::PngCompression::Fast);
}

std::string Picture::writePng(const std::filesystem::path& path) const {
    auto png = encodePng();
    if (!png) return "the picture could not be encoded";
    // errno is cleared so lastError can tell a failure that set it from one that did not.
    errno = 0;
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return lastError();
    const bool written = std::fwrite(png->data(), 1, png->size(), file.get()) == png->size();
    std::string reason = written ? std::string() : lastError();
    // release hands the FILE to fclose so the handle does not close it again. A close error is
    // reported only when the write itself succeeded, since buffered bytes are flushed here and can
    // still fail.
    if (std::fclose(file.release()) != 0 && reason.empty()) reason = lastError();
    if (!reason.empty()) removePartialFile(path);
    return reason;
}

}  // namespace platform::render
