/*
 * Turns PNG and JPEG bytes into RGBA bitmaps and back, using libpng's simplified API and
 * TurboJPEG. sniff picks the format from the leading bytes. info reads only the header and rejects
 * pictures whose size is not positive or is over the pixel cap. decode calls info first, so the
 * pixel buffer is sized and bounded before any decoding writes into it. Two small holders free the
 * libpng image and the TurboJPEG handle on every return path, so each early failure just returns
 * nullopt.
 */
#include "platform/kit/image_codec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::codec {
namespace {

// Owns one TurboJPEG handle and destroys it only when it is non-null, so a failed
// tjInitDecompress/tjInitCompress needs no special path. Copying is deleted so the handle is never
// destroyed twice.
struct TurboJpegHandle {
    explicit TurboJpegHandle(tjhandle h) : handle(h) {}
    ~TurboJpegHandle() {
        if (handle) tjDestroy(handle);
    }
    TurboJpegHandle(const TurboJpegHandle&) = delete;
    TurboJpegHandle& operator=(const TurboJpegHandle&) = delete;
    tjhandle handle;
};

// The simplified API needs the version field set before any begin_read or write call. The
// destructor frees whatever libpng allocated, whichever return the caller takes.
struct PngImage {
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image image{};
};

// The cap is 64×1024×1024 = 67,108,864 pixels, so a decoded RGBA buffer is at most four times that
// in bytes.
constexpr long kMaxPixels = 64L * 1024 * 1024;

// For example, 8192×8192 is exactly 67,108,864 and passes, while 8193×8192 fails, as does any zero
// or negative side.
bool sane(long w, long h) { return w > 0 && h > 0 && w * h <= kMaxPixels; }

}  // namespace

std::optional<ImageFormat> sniff(const Bytes& data) {
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test must come first, because std::equal reads eight bytes from the data unchecked.
    if (data.size() >= 8 && std::equal(pngSignature, pngSignature + 8, data.begin())) return ImageFormat::Png;
    // Only three bytes are checked, so truncated JPEG data still sniffs as JPEG and is rejected
    // later by the header read.
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    return std::nullopt;
}

std::optional<ImageInfo> info(const Bytes& data) {
    auto format = sniff(data);
    if (!format) return std::nullopt;
    if (*format == ImageFormat::Png) {
        PngImage png;
        // This parses only the header, which fills width and height without decoding pixels.
        if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size())) return std::nullopt;
        if (!sane(png.image.width, png.image.height)) return std::nullopt;
        return ImageInfo{ImageFormat::Png, static_cast<int>(png.image.width), static_cast<int>(png.image.height)};
    }
    // sniff returns only two formats, so anything reaching here is JPEG.
    TurboJpegHandle tj(tjInitDecompress());
    if (!tj.handle) return std::nullopt;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, data.data(), static_cast<unsigned long>(data.size()), &w, &h, &subsampling,
                            &colorspace) != 0)
        return std::nullopt;
    if (!sane(w, h)) return std::nullopt;
    return ImageInfo{ImageFormat::Jpeg, w, h};
}

std::optional<Bitmap> decode(const Bytes& data) {
    auto header = info(data);
    if (!header) return std::nullopt;
    Bitmap bitmap;
    bitmap.width = header->width;
    bitmap.height = header->height;
    // The product is taken in size_t and is bounded by info's cap. For example, 100×50 gives
    // 20,000 bytes.
    bitmap.rgba.resize(static_cast<std::size_t>(header->width) * header->height * 4);
    if (header->format == ImageFormat::Png) {
        PngImage png;
        // The header is parsed again because the PngImage used inside info was freed when info
        // returned.
        if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size())) return std::nullopt;
        // The format is set after begin_read, so libpng converts whatever the file stores into
        // four-byte RGBA on the finish call.
        png.image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 means tightly packed rows of width×4 bytes, which is the Bitmap
        // layout.
        if (!png_image_finish_read(&png.image, nullptr, bitmap.rgba.data(), 0, nullptr)) return std::nullopt;
        return bitmap;
    }
    TurboJpegHandle tj(tjInitDecompress());
    if (!tj.handle) return std::nullopt;
    // Passing the picture's own width and height asks for no scaling, and pitch 0 packs the rows
    // tightly into the buffer sized above.
    if (tjDecompress2(tj.handle, data.data(), static_cast<unsigned long>(data.size()), bitmap.rgba.data(),
                      bitmap.width, 0, bitmap.height, TJPF_RGBA, 0) != 0)
        return std::nullopt;
    return bitmap;
}

std::optional<Bytes> encodeJpeg(const Bitmap& bitmap, double quality) {
    if (!sane(bitmap.width, bitmap.height)) return std::nullopt;
    // The encoder reads exactly width×height×4 bytes, so a buffer of any other length is refused
    // rather than read past.
    if (bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return std::nullopt;
    TurboJpegHandle tj(tjInitCompress());
    if (!tj.handle) return std::nullopt;
    // Quality 0.85 gives 85, and 1.5 is clamped to 1.0, giving 100. Quality 0 would give 0, which
    // the next line raises to 1, the lowest TurboJPEG quality.
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    q = std::max(q, 1);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    int rc = tjCompress2(tj.handle, bitmap.rgba.data(), bitmap.width, 0, bitmap.height, TJPF_RGBA, &out, &outSize,
                         TJSAMP_420, q, 0);
    // Ownership is taken before the result is checked, so the buffer TurboJPEG allocated is freed
    // with tjFree on both failure and success.
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(out, &tjFree);
    if (rc != 0 || !out) return std::nullopt;
    return Bytes(out, out + outSize);
}

std::optional<Bytes> encodePng(const Bitmap& bitmap, PngCompression compression) {
    if (!sane(bitmap.width, bitmap.height)) return std::nullopt;
    // The same length check as the JPEG path, for the same reason.
    if (bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return std::nullopt;
    PngImage png;
    png.image.width = static_cast<png_uint_32>(bitmap.width);
    png.image.height = static_cast<png_uint_32>(bitmap.height);
    png.image.format = PNG_FORMAT_RGBA;
    if (compression == PngCompression::Fast) png.image.flags |= PNG_IMAGE_FLAG_FAST;
    // Room for the largest file these pixels can make, so one pass writes it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    Bytes data(size);
    // On success, size is overwritten with the number of bytes actually written.
    if (!png_image_write_to_memory(&png.image, data.data(), &size, 0, bitmap.rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    data.resize(size);
    data.shrink_to_fit();
    return data;
}

}  // namespace platform::codec
