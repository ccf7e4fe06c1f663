/*
 * Formats the colour as #RRGGBBAA: each component is clamped to 0..1, scaled by 255 and rounded,
 * so 0.5 becomes 80.
 */
#include "platform/ui/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

std::string Color::hex() const {
    auto c = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c(red), c(green), c(blue), c(alpha));
    return buffer;
}

}  // namespace platform
