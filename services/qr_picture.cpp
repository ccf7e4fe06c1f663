#include "services/qr_picture.h"

#include <vector>

#include "services/images.h"

namespace services::images {
namespace {

bool inFinder(int row, int column, int top, int left) {
    const int r = row - top, c = column - left;
    if (r < 0 || r > 6 || c < 0 || c > 6) return false;
    // A ring of 7, a white ring of 5, a solid 3 x 3 centre.
    const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
    const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
    return ring || centre;
}

bool nearFinder(int row, int column) {
    auto near = [&](int top, int left) { return row >= top - 1 && row <= top + 7 && column >= left - 1 && column <= left + 7; };
    return near(0, 0) || near(0, kQrModules - 7) || near(kQrModules - 7, 0);
}

// Dark modules: the finders, then bits of a simple generator of the seed.
std::vector<bool> modules(std::int64_t seed) {
    std::vector<bool> dark(static_cast<std::size_t>(kQrModules * kQrModules));
    std::uint64_t state = static_cast<std::uint64_t>(seed) * 6364136223846793005ULL + 1442695040888963407ULL;
    for (int row = 0; row < kQrModules; ++row) {
        for (int column = 0; column < kQrModules; ++column) {
            bool on = false;
            if (inFinder(row, column, 0, 0) || inFinder(row, column, 0, kQrModules - 7) ||
                inFinder(row, column, kQrModules - 7, 0)) {
                on = true;
            } else if (!nearFinder(row, column)) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                on = (state >> 33) & 1U;
            }
            dark[static_cast<std::size_t>(row * kQrModules + column)] = on;
        }
    }
    return dark;
}

}  // namespace

std::optional<std::string> qrCodePng(std::int64_t seed) {
    const std::vector<bool> dark = modules(seed);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kQrPictureSize) * kQrPictureSize);
    for (int y = 0; y < kQrPictureSize; ++y) {
        const int moduleRow = y / kQrModulePixels - kQrQuietModules;
        for (int x = 0; x < kQrPictureSize; ++x) {
            const int moduleColumn = x / kQrModulePixels - kQrQuietModules;
            const bool inside = moduleRow >= 0 && moduleRow < kQrModules && moduleColumn >= 0 && moduleColumn < kQrModules;
            const bool on = inside && dark[static_cast<std::size_t>(moduleRow * kQrModules + moduleColumn)];
            pixels[static_cast<std::size_t>(y) * kQrPictureSize + static_cast<std::size_t>(x)] = on ? 0 : 255;
        }
    }
    return encodePng(kQrPictureSize, kQrPictureSize, PngColour::Gray, pixels);
}

}  // namespace services::images
