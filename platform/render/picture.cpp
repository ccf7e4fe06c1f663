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

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Why the last file operation failed.
std::string lastError() { return errno != 0 ? std::strerror(errno) : "the file could not be written"; }

// A picture cut short by a failed write is no picture: the regular file it
// left goes, while a device or pipe named as the file stays as it is.
void removePartialFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path, ignored);
    }
}

std::uint8_t unpremultiply(std::uint32_t component, std::uint32_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

}  // namespace

Picture::Picture(int width, int height, double scale)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      scale_(scale > 0 ? scale : 1.0),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

Pixel Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    cairo_surface_t* surface = surface_.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return {};
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t value = 0;
    std::memcpy(&value, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const std::uint32_t alpha = value >> 24;
    return {unpremultiply((value >> 16) & 0xFF, alpha), unpremultiply((value >> 8) & 0xFF, alpha),
            unpremultiply(value & 0xFF, alpha), static_cast<std::uint8_t>(alpha)};
}

Pixel Picture::pixelAtPoint(double x, double y) const {
    return pixel(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
}

std::optional<Bytes> Picture::encodePng() const {
    Bytes out;
    if (cairo_surface_write_to_png_stream(surface_.get(), appendBytes, &out) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return out;
}

std::string Picture::writePng(const std::filesystem::path& path) const {
    auto png = encodePng();
    if (!png) return "the picture could not be encoded";
    errno = 0;
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return lastError();
    const bool written = std::fwrite(png->data(), 1, png->size(), file.get()) == png->size();
    std::string reason = written ? std::string() : lastError();
    if (std::fclose(file.release()) != 0 && reason.empty()) reason = lastError();
    if (!reason.empty()) removePartialFile(path);
    return reason;
}

}  // namespace platform::render
