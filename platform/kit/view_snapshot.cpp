/*
 * Draws an image view into a fresh RGBA bitmap without a graphics context. The output size is the
 * bounds times the scale, and every pixel starts as the background colour. The picture is then
 * sampled nearest-neighbour over the whole bitmap and blended onto it with source-over.
 */
#include "platform/kit/view_snapshot.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/image_view.h"

namespace platform {
namespace {

std::uint8_t channel(double component) {
    // Clamps to 0–1 and then rounds. For example, 0.5 gives 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

// "Source over" of one straight-alpha pixel onto another.
void blend(std::uint8_t* to, const std::uint8_t* from) {
    const unsigned a = from[3];
    if (a == 255) {
        std::copy(from, from + 4, to);
        return;
    }
    // Example: with a source of 255 at alpha 128 over a destination of 0, the channel becomes
    // 255*128/255 = 128.
    for (int i = 0; i < 3; ++i) to[i] = static_cast<std::uint8_t>((from[i] * a + to[i] * (255 - a)) / 255);
    // The destination alpha gains whatever part the source leaves uncovered.
    to[3] = static_cast<std::uint8_t>(a + to[3] * (255 - a) / 255);
}

}  // namespace

Bitmap renderLayer(const ImageView& view, double scale) {
    Bitmap out;
    const Rect bounds = view.bounds();
    // Negative sizes are clamped to an empty bitmap.
    out.width = std::max(0, static_cast<int>(std::lround(bounds.width() * scale)));
    out.height = std::max(0, static_cast<int>(std::lround(bounds.height() * scale)));
    const Color background = view.backgroundColor();
    const std::uint8_t fill[4] = {channel(background.red), channel(background.green), channel(background.blue),
                                  channel(background.alpha)};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) std::copy(fill, fill + 4, &out.rgba[i]);
    const auto& image = view.image();
    auto pixels = image ? image->pixels() : nullptr;
    // With no pixels or an empty output, only the background fill is returned.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 || out.width == 0 || out.height == 0) return out;
    for (int y = 0; y < out.height; ++y) {
        // Maps each output row to a source row. For example, row 1 of 4 over a 2-row picture gives
        // 1*2/4 = 0. The min keeps the index inside the picture.
        const int sy = std::min(pixels->height - 1, static_cast<int>(static_cast<long long>(y) * pixels->height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::min(pixels->width - 1, static_cast<int>(static_cast<long long>(x) * pixels->width / out.width));
            const std::uint8_t* from = &pixels->rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(pixels->width) + static_cast<std::size_t>(sx)) * 4];
            blend(&out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4], from);
        }
    }
    return out;
}

Image renderedImage(const ImageView& view, double scale) { return Image::fromBitmap(renderLayer(view, scale), scale); }

}  // namespace platform
