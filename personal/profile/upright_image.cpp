// The turn is built as a drawing transform would be: from the identity, a
// rotation about the picture's corner for the down, left and right
// orientations, then a horizontal flip for the mirrored ones; the stored
// pixels are drawn through it into a canvas of the shown size. Each pixel
// of the canvas takes the stored pixel that the inverse transform finds
// under its centre.

#include "personal/profile/upright_image.h"

#include <cmath>
#include <numbers>

namespace pelvar {
namespace {

using platform::ImageOrientation;

// x' = a x + c y + tx, y' = b x + d y + ty (coordinates with y upwards).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The operation applied to a point before this transform.
    Affine translated(double x, double y) const { return then(Affine{1, 0, 0, 1, x, y}); }
    Affine rotated(double angle) const {
        const double s = std::sin(angle), co = std::cos(angle);
        return then(Affine{co, s, -s, co, 0, 0});
    }
    Affine scaled(double sx, double sy) const { return then(Affine{sx, 0, 0, sy, 0, 0}); }
    // `first` applied to the point, then this transform.
    Affine then(const Affine& first) const {
        return Affine{a * first.a + c * first.b,         b * first.a + d * first.b,
                      a * first.c + c * first.d,         b * first.c + d * first.d,
                      a * first.tx + c * first.ty + tx,  b * first.tx + d * first.ty + ty};
    }
    std::optional<Affine> inverted() const {
        const double det = a * d - b * c;
        if (std::abs(det) < 1e-12) return std::nullopt;
        return Affine{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
};

bool isSideways(ImageOrientation o) {
    return o == ImageOrientation::Left || o == ImageOrientation::Right || o == ImageOrientation::LeftMirrored ||
           o == ImageOrientation::RightMirrored;
}

Affine transformFor(ImageOrientation o, double w, double h) {
    constexpr double pi = std::numbers::pi;
    Affine t;
    switch (o) {
        case ImageOrientation::Down:
        case ImageOrientation::DownMirrored:
            t = t.translated(w, h).rotated(pi);
            break;
        case ImageOrientation::Left:
        case ImageOrientation::LeftMirrored:
            t = t.translated(w, 0).rotated(pi / 2);
            break;
        case ImageOrientation::Right:
        case ImageOrientation::RightMirrored:
            t = t.translated(0, h).rotated(-pi / 2);
            break;
        default:
            break;
    }
    switch (o) {
        case ImageOrientation::UpMirrored:
        case ImageOrientation::DownMirrored:
            t = t.translated(w, 0).scaled(-1, 1);
            break;
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored:
            t = t.translated(h, 0).scaled(-1, 1);
            break;
        default:
            break;
    }
    return t;
}

}  // namespace

platform::Image uprightImage(const platform::OrientedImage& picture) {
    if (picture.orientation == ImageOrientation::Up) return picture.image;
    auto stored = picture.image.pixels();
    if (!stored || stored->width <= 0 || stored->height <= 0) return picture.image;
    const int sw = stored->width, sh = stored->height;
    const bool sideways = isSideways(picture.orientation);
    // The canvas in pixels: the shown size.
    const int w = sideways ? sh : sw, h = sideways ? sw : sh;
    // The stored pixels are drawn into (0, 0, h, w) when sideways.
    const double drawWidth = sw, drawHeight = sh;
    auto inverse = transformFor(picture.orientation, w, h).inverted();
    if (!inverse) return picture.image;

    platform::Bitmap upright;
    upright.width = w;
    upright.height = h;
    upright.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            double px = 0, py = 0;
            inverse->apply(col + 0.5, h - (row + 0.5), px, py);
            const int sourceCol = static_cast<int>(std::floor(px));
            const int sourceRow = static_cast<int>(std::floor(drawHeight - py));
            if (sourceCol < 0 || sourceCol >= sw || sourceRow < 0 || sourceRow >= sh || px > drawWidth) continue;
            const std::size_t from = (static_cast<std::size_t>(sourceRow) * sw + sourceCol) * 4;
            const std::size_t to = (static_cast<std::size_t>(row) * w + col) * 4;
            for (int k = 0; k < 4; ++k) upright.rgba[to + k] = stored->rgba[from + k];
        }
    }
    return platform::Image::fromBitmap(std::move(upright), picture.image.scale(), picture.image.name());
}

}  // namespace pelvar
