#pragma once
// A drawn screen: pixels at the screen's scale, read back by tests and
// written as a PNG file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/value.h"
#include "platform/kit/image_codec.h"
#include "platform/render/cairo_handles.h"

namespace platform::render {

// One pixel, its components 0-255, not premultiplied.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Picture {
public:
    // A picture of `width` x `height` pixels, `scale` pixels a point, filled
    // with transparency. Sizes of 0 or less give a picture of one pixel.
    Picture(int width, int height, double scale);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    cairo_surface_t* surface() const { return surface_.get(); }

    // The pixel at (x, y) in pixels; transparent outside the picture.
    Pixel pixel(int x, int y) const;
    // The pixel under the point (x, y) in points.
    Pixel pixelAtPoint(double x, double y) const;

    // The pixels, not premultiplied.
    Bitmap bitmap() const;
    // PNG bytes of the picture (compressed for speed); nothing when encoding failed.
    std::optional<Bytes> encodePng() const;
    // Writes the PNG to `path`: "" when written, else why not.
    std::string writePng(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    double scale_;
    SurfaceHandle surface_;
};

}  // namespace platform::render
