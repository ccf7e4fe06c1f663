#pragma once
// Reading a drawn picture back: colours at a point, and counts of pixels of
// a kind (ink, a colour) within an area given in points.

#include <cstdlib>
#include <functional>

#include "platform/render/picture.h"

namespace platform::render {

inline bool near(Pixel p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.red - r) <= tolerance && std::abs(p.green - g) <= tolerance && std::abs(p.blue - b) <= tolerance;
}
inline bool white(Pixel p) { return near(p, 255, 255, 255, 0); }
// A pixel where text (or anything dark) was drawn.
inline bool ink(Pixel p) { return p.red < 200 || p.green < 200 || p.blue < 200; }

// Pixels within `area` (points) of the picture for which `kind` holds.
inline int countIn(const Picture& picture, Rect area, const std::function<bool(Pixel)>& kind) {
    int count = 0;
    const double s = picture.scale();
    for (int y = static_cast<int>(area.minY() * s); y < static_cast<int>(area.maxY() * s); ++y)
        for (int x = static_cast<int>(area.minX() * s); x < static_cast<int>(area.maxX() * s); ++x)
            count += kind(picture.pixel(x, y));
    return count;
}

// Ink pixels within `area` (points) of the picture.
inline int inkIn(const Picture& picture, Rect area) { return countIn(picture, area, ink); }

}  // namespace platform::render
