/*
 * Draws the stock album pictures from formulas. `paint` visits each pixel centre, hands its
 * position as fractions of the width and height to a shading function, and stores the colour as
 * opaque RGBA. Each scene is written in those fractions, using `mix` for gradients and `distance`
 * for round shapes. `stockPictures` draws all five in a fixed order, each with the format it is
 * saved in.
 */
#include "platform/kit/photo_album_stock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform {
namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t) {
    // Clamping makes fractions outside 0 to 1 give the end colours instead of going past them.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rounds to the nearest integer, then limits to a byte: 255.6 gives 255 and -3 gives 0.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// A picture whose every pixel `shade` gives, from its position as fractions
// of the width and the height.
Bitmap paint(int width, int height, const std::function<Rgb(double x, double y)>& shade) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        // The half-pixel offset samples pixel centres: row 0 of 480 gets y = 0.5/480, and the last
        // row 479.5/480.
        const double y = (row + 0.5) / height;
        for (int column = 0; column < width; ++column) {
            const Rgb c = shade((column + 0.5) / width, y);
            bitmap.rgba.insert(bitmap.rgba.end(), {channel(c.r), channel(c.g), channel(c.b), 255});
        }
    }
    return bitmap;
}

// Distance from (x, y) to (cx, cy), with x scaled by the picture's aspect.
double distance(double x, double y, double cx, double cy, double aspect) {
    // Scaling x by width/height measures both axes in units of the height, so a radius of 0.1
    // draws a round sun on a 640x480 picture, not an oval.
    return std::hypot((x - cx) * aspect, y - cy);
}

// A blue sky over green hills with a sun, lying (4:3).
Bitmap hills() {
    constexpr int w = 640, h = 480;
    const double aspect = static_cast<double>(w) / h;
    return paint(w, h, [aspect](double x, double y) {
        // Two sine waves move the hill line between about 0.50 and 0.74 of the height.
        const double ridge = 0.62 + 0.08 * std::sin(x * 7.0) + 0.04 * std::sin(x * 17.0 + 1.0);
        // Below the ridge, `(y - ridge) / (1 - ridge)` runs from 0 at the ridge line to 1 at the
        // bottom, darkening the green with depth.
        if (y > ridge) return mix({70, 150, 60}, {25, 80, 30}, (y - ridge) / (1 - ridge));
        if (distance(x, y, 0.75, 0.25, aspect) < 0.1) return Rgb{255, 215, 80};
        return mix({90, 160, 235}, {200, 230, 250}, y / ridge);
    });
}

// Dark towers against a dusk sky, standing (3:4).
Bitmap towers() {
    constexpr int w = 480, h = 640;
    return paint(w, h, [](double x, double y) {
        static constexpr double kTops[] = {0.45, 0.30, 0.55, 0.38, 0.50, 0.25, 0.60, 0.42};
        // The width is split into eight equal columns; the min keeps x = 1 in column 7. `inTower`
        // is the position inside the column, and only its middle 0.12 to 0.88 is building.
        const auto tower = static_cast<std::size_t>(std::min(x * 8, 7.0));
        const double inTower = x * 8 - static_cast<double>(tower);
        if (y > kTops[tower] && inTower > 0.12 && inTower < 0.88) {
            // 40 window rows over the height, each lit for 0.4 of its height, and four window
            // columns per tower, each lit for half its width.
            const bool window = std::fmod(y * 40, 1.0) < 0.4 && std::fmod(inTower * 4, 1.0) < 0.5;
            return window ? Rgb{250, 210, 120} : Rgb{35, 30, 55};
        }
        // `1 - y` gives purple at the top and orange toward the bottom.
        return mix({250, 140, 90}, {60, 40, 120}, 1 - y);
    });
}

// Coloured rings on white, square.
Bitmap rings() {
    constexpr int w = 512, h = 512;
    return paint(w, h, [](double x, double y) {
        static constexpr Rgb kColours[] = {{230, 60, 70}, {250, 170, 40}, {60, 170, 90}, {50, 120, 220}, {150, 80, 200}};
        const double d = distance(x, y, 0.5, 0.5, 1.0);
        if (d > 0.45) return Rgb{250, 250, 250};
        // The rings are 0.09 wide, so distances under 0.45 give rings 0 to 4; the min holds the
        // outermost ring at colour 4.
        const auto ring = static_cast<std::size_t>(d / 0.09);
        return kColours[std::min<std::size_t>(ring, 4)];
    });
}

// Diagonal stripes over a warm gradient, a larger picture lying (4:3).
Bitmap stripes() {
    constexpr int w = 1024, h = 768;
    return paint(w, h, [](double x, double y) {
        const Rgb base = mix({255, 200, 120}, {220, 60, 90}, (x + y) / 2);
        // The stripe value cycles along a diagonal, and a quarter of each cycle is lightened
        // halfway to white.
        const bool stripe = std::fmod((x * 4 + y * 3) * 3, 1.0) < 0.25;
        return stripe ? mix(base, {255, 255, 255}, 0.5) : base;
    });
}

// A sun setting over the sea, a tall narrow picture (1:3).
Bitmap sunset() {
    constexpr int w = 300, h = 900;
    const double aspect = static_cast<double>(w) / h;
    return paint(w, h, [aspect](double x, double y) {
        if (y > 0.7) {
            // The glint's half-width grows from 0.02 at the horizon to 0.17 at the bottom, and its
            // rows alternate every 1/60 of the height.
            const bool glint = std::abs(x - 0.5) < 0.15 * (y - 0.7) / 0.3 + 0.02 && std::fmod(y * 60, 1.0) < 0.5;
            return glint ? Rgb{255, 200, 120} : mix({30, 70, 130}, {10, 30, 70}, (y - 0.7) / 0.3);
        }
        // The sun is centred at 0.66 with radius 0.07, reaching 0.73, but the sea is tested first,
        // so it looks half sunk below the 0.7 horizon.
        if (distance(x, y, 0.5, 0.66, aspect) < 0.07) return Rgb{255, 120, 50};
        return mix({60, 50, 140}, {255, 160, 90}, y / 0.7);
    });
}

}  // namespace

// The order fixes the file numbers in a new album: hills first as IMG_0001.JPG, sunset last as
// IMG_0005.PNG.
std::vector<StockPicture> stockPictures() {
    std::vector<StockPicture> pictures;
    pictures.push_back({hills(), ImageFormat::Jpeg});
    pictures.push_back({towers(), ImageFormat::Jpeg});
    pictures.push_back({rings(), ImageFormat::Png});
    pictures.push_back({stripes(), ImageFormat::Jpeg});
    pictures.push_back({sunset(), ImageFormat::Png});
    return pictures;
}

}  // namespace platform
