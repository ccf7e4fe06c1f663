/*
 * Draws a seed-coloured gradient into an RGB pixel buffer and encodes it as JPEG with
 * libjpeg-turbo or as PNG with libpng. Each encoder returns the encoded bytes, or nullopt when a
 * library step fails. A given seed always yields the same pixels, and avatars draw from a shifted
 * seed so they differ in colour from the thumbnail of the same number.
 */
#include "services/images.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>
#include <vector>

namespace services::images {
namespace {

struct Rgb {
    unsigned char r, g, b;
};

// A colour per seed, spread around the hue circle.
Rgb seedColour(std::int64_t seed) {
    // Seeds step 47 degrees apart around the hue circle, and x ramps from 0 to 255 within each
    // 60-degree sector. Example: seed 2 gives h 94, sector 1 and x 144, so the colour is (111,
    // 255, 64).
    const unsigned h = static_cast<unsigned>((seed * 47) % 360);
    const unsigned x = (h % 60) * 255 / 60;
    switch (h / 60) {
        case 0: return {255, static_cast<unsigned char>(x), 64};
        case 1: return {static_cast<unsigned char>(255 - x), 255, 64};
        case 2: return {64, 255, static_cast<unsigned char>(x)};
        case 3: return {64, static_cast<unsigned char>(255 - x), 255};
        case 4: return {static_cast<unsigned char>(x), 64, 255};
        default: return {255, 64, static_cast<unsigned char>(255 - x)};
    }
}

// A diagonal gradient from the seed's colour to white, with a band across.
std::vector<unsigned char> drawPicture(int width, int height, std::int64_t seed) {
    const Rgb base = seedColour(seed);
    // Rows of width*3 bytes, with red, green and blue per pixel, as both encoders below read them.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // t grows from 0 at the top-left towards 255 at the bottom-right, pulling each channel
            // towards white.
            const int t = (x + y) * 255 / (width + height);
            // The band covers rows within a tenth of the height of the middle, where 255 - value/2
            // maps 0 to 255 and 255 to 128.
            const bool band = y > height / 2 - height / 10 && y < height / 2 + height / 10;
            auto mix = [&](unsigned char c) {
                // Example: c 64 and t 128 give 64 + 191*128/255 = 159.
                const int value = c + (255 - c) * t / 255;
                return static_cast<unsigned char>(band ? 255 - value / 2 : value);
            };
            auto* p = &pixels[static_cast<std::size_t>((y * width + x) * 3)];
            p[0] = mix(base.r);
            p[1] = mix(base.g);
            p[2] = mix(base.b);
        }
    }
    return pixels;
}

struct TjFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TjBuffer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::optional<std::string> thumbnailJpeg(std::int64_t seed) {
    auto pixels = drawPicture(kThumbnailWidth, kThumbnailHeight, seed);
    // TjFree releases the handle with tjDestroy on every return.
    std::unique_ptr<void, TjFree> handle(tjInitCompress());
    if (!handle) return std::nullopt;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 lets the library take width*3 as the row length; the image is encoded with 4:2:0
    // subsampling at quality 80.
    const int rc = tjCompress2(handle.get(), pixels.data(), kThumbnailWidth, 0, kThumbnailHeight, TJPF_RGB, &out, &size,
                               TJSAMP_420, 80, 0);
    // The library allocates the output buffer, so it is owned here and freed with tjFree even when
    // compression fails.
    std::unique_ptr<unsigned char, TjBuffer> owned(out);
    if (rc != 0 || !out) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out), size);
}

std::optional<std::string> avatarPng(std::int64_t seed) {
    // Adding 3 to the seed shifts the hue by 141 degrees from the thumbnail of the same seed.
    return encodePng(kAvatarSize, kAvatarSize, PngColour::Rgb, drawPicture(kAvatarSize, kAvatarSize, seed + 3));
}

std::optional<std::string> encodePng(int width, int height, PngColour colour, const std::vector<unsigned char>& pixels) {
    const std::size_t channels = colour == PngColour::Rgb ? 3 : 1;
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // Rejects non-positive sizes and buffers shorter than height rows of width*channels bytes;
    // extra bytes are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < stride * static_cast<std::size_t>(height)) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // The guard frees the write and info structs on every exit, including the error return through
    // setjmp below.
    struct Guard {
        png_structp* png;
        png_infop* info;
        ~Guard() { png_destroy_write_struct(png, info); }
    } guard{&png, &info};
    if (!info) return std::nullopt;
    std::string bytes;
    // libpng errors jump back to this point, making the function return nullopt.
    if (setjmp(png_jmpbuf(png))) return std::nullopt;
    // Output is appended to bytes through the io pointer instead of going to a file.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colour == PngColour::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<std::size_t>(y) * stride]));
    png_write_end(png, nullptr);
    return bytes;
}

}  // namespace services::images
