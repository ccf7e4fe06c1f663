#include "services/qr_picture.h"

#include <png.h>

#include <vector>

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
    std::vector<unsigned char> row(static_cast<std::size_t>(kQrPictureSize));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    struct Guard {
        png_structp* png;
        png_infop* info;
        ~Guard() { png_destroy_write_struct(png, info); }
    } guard{&png, &info};
    if (!info) return std::nullopt;
    std::string bytes;
    if (setjmp(png_jmpbuf(png))) return std::nullopt;
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, kQrPictureSize, kQrPictureSize, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kQrPictureSize; ++y) {
        const int moduleRow = y / kQrModulePixels - kQrQuietModules;
        for (int x = 0; x < kQrPictureSize; ++x) {
            const int moduleColumn = x / kQrModulePixels - kQrQuietModules;
            const bool inside = moduleRow >= 0 && moduleRow < kQrModules && moduleColumn >= 0 && moduleColumn < kQrModules;
            const bool on = inside && dark[static_cast<std::size_t>(moduleRow * kQrModules + moduleColumn)];
            row[static_cast<std::size_t>(x)] = on ? 0 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return bytes;
}

}  // namespace services::images
