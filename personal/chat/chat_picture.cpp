/*
 * Prepares a picked chat picture for upload. The picture is resampled to a given width keeping its
 * proportions, encoded, and written under a fresh token into the Documents folder. The chat screen
 * chains scaledToSizeWithImage, chatPictureData, newChatPictureToken and writeChatPicture. Each
 * step returns nothing on failure, which stops the chain.
 */
#include "personal/chat/chat_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/foundation/sandbox.h"
#include "platform/kit/image_codec.h"

namespace pelvar {
namespace {

// Nearest-neighbour resampling of RGBA pixels.
platform::Bitmap resample(const platform::Bitmap& source, int width, int height) {
    platform::Bitmap out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Each target row takes source row y × sourceHeight / height, computed in 64 bits and
        // clamped to the last row. For example, 2 rows from a 5-row source take rows 0 and 2.
        const int sy = std::min(source.height - 1, static_cast<int>(static_cast<long long>(y) * source.height / height));
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(source.width - 1, static_cast<int>(static_cast<long long>(x) * source.width / width));
            const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width) +
                                      static_cast<std::size_t>(sx)) * 4;
            const std::size_t to =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            std::copy_n(source.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        out.rgba.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}


}  // namespace

std::optional<platform::Image> scaledToSizeWithImage(const platform::Image& image, double width) {
    auto pixels = image.pixels();
    const platform::Size size = image.size();
    // An empty bitmap, an empty size or a non-positive width gives nothing, rather than dividing
    // by zero.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 || size.width <= 0 || size.height <= 0 || width <= 0) {
        return std::nullopt;
    }
    const int newWidth = std::max(1, static_cast<int>(std::lround(width)));
    // The height keeps the point size's ratio. For example, 1000×500 points scaled to 375 gives
    // 187.5, which rounds to 188; both sides are at least 1.
    const int newHeight = std::max(1, static_cast<int>(std::lround(size.height * width / size.width)));
    return platform::Image::fromBitmap(resample(*pixels, newWidth, newHeight), 1.0);
}

std::optional<platform::Bytes> chatPictureData(const platform::Image& image) {
    auto pixels = image.pixels();
    if (!pixels) return std::nullopt;
    if (auto png = platform::codec::encodePng(*pixels)) return png;
    return platform::codec::encodeJpeg(*pixels, 1.0);
}

std::string newChatPictureToken() { return platform::makeUuidText(); }

std::optional<std::filesystem::path> writeChatPicture(const platform::Bytes& data, const std::string& token) {
    const std::filesystem::path folder = platform::Sandbox::documents();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::nullopt;
    // The name ends in .png even when the data is a JPEG.
    const std::filesystem::path path = folder.string() + "/image" + token + ".png";
    // "x": the file is made here or not at all, so no earlier picture is overwritten.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wbx"), &std::fclose);
    if (!file) return std::nullopt;
    const bool written = std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    // The close is checked too, because buffered bytes can fail to write on close. A partial file
    // is removed.
    if (std::fclose(file.release()) != 0 || !written) {
        std::filesystem::remove(path, error);
        return std::nullopt;
    }
    return path;
}

}  // namespace pelvar
