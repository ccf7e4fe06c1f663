/*
 * Turns decoded bitmaps into Cairo image surfaces, caches them by bitmap address, and paints them
 * into the place contentRect gives within a box. A picture without usable pixels is painted
 * instead as a light filled box with a thin edge and, when asked, a label. surfaceFor is where
 * pixels are converted, and both hasPixels and draw go through it, so a hasPixels call fills the
 * cache for the draw that follows. Cache entries hold a weak pointer to their bitmap, so a freed
 * bitmap whose address is reused is detected and rebuilt rather than drawn with the old surface.
 */
#include "platform/render/image_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/text_measure.h"

namespace platform::render {
namespace {

// Cairo's largest image side.
constexpr int kLargestSide = 32767;
// Once this many surfaces are cached, entries whose bitmaps are gone are dropped, and the whole
// cache is cleared if that does not bring it below the limit.
constexpr std::size_t kCacheSize = 64;

const Color kStandInFill = Color::rgb(232, 234, 238);
const Color kStandInEdge = Color::rgb(200, 203, 210);
// Light enough that a text laid over the box stays readable.
const Color kStandInText = Color::rgb(140, 144, 152);

std::string standInLabel(const Image& image) {
    if (!image.name().empty()) return image.name();
    const Size size = image.size();
    return "picture " + std::to_string(std::lround(size.width)) + "x" + std::to_string(std::lround(size.height));
}

}  // namespace

Rect contentRect(Size natural, Rect box, ContentMode mode) {
    // A natural size with no area cannot be scaled, so the picture simply fills the box.
    if (natural.width <= 0 || natural.height <= 0) return box;
    // Example: natural 100x50 in a 200x200 box gives fit 2 (200x100, centred 50 down) and fill 4
    // (400x200, starting 100 left of the box and overflowing it).
    const double fitScale = std::min(box.width() / natural.width, box.height() / natural.height);
    const double fillScale = std::max(box.width() / natural.width, box.height() / natural.height);
    auto centred = [&](double scale) {
        const double w = natural.width * scale, h = natural.height * scale;
        return Rect{box.x() + (box.width() - w) / 2, box.y() + (box.height() - h) / 2, w, h};
    };
    // The remaining modes keep the natural size unscaled and only position it, so a picture larger
    // than the box extends past it.
    const double w = natural.width, h = natural.height;
    const double midX = box.x() + (box.width() - w) / 2, midY = box.y() + (box.height() - h) / 2;
    switch (mode) {
        case ContentMode::ScaleToFill: return box;
        case ContentMode::ScaleAspectFit: return centred(fitScale);
        case ContentMode::ScaleAspectFill: return centred(fillScale);
        case ContentMode::Center: return {midX, midY, w, h};
        case ContentMode::Top: return {midX, box.y(), w, h};
        case ContentMode::Bottom: return {midX, box.maxY() - h, w, h};
        case ContentMode::Left: return {box.x(), midY, w, h};
        case ContentMode::Right: return {box.maxX() - w, midY, w, h};
    }
    // Reached only for a mode value outside the listed cases.
    return box;
}

cairo_surface_t* ImagePainter::surfaceFor(const std::shared_ptr<const Bitmap>& bitmap) {
    // Rejects a missing bitmap, a side outside 1 to kLargestSide, or a byte count other than width
    // x height x 4; a null return makes draw paint the light box instead.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || bitmap->width > kLargestSide ||
        bitmap->height > kLargestSide ||
        bitmap->rgba.size() != static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4)
        return nullptr;
    if (auto found = surfaces_.find(bitmap.get()); found != surfaces_.end()) {
        // A live match is the same bitmap. An expired or different owner means the address was
        // reused, so the old surface is discarded.
        if (found->second.bitmap.lock() == bitmap) return found->second.surface.get();
        surfaces_.erase(found);
    }
    if (surfaces_.size() >= kCacheSize) {
        std::erase_if(surfaces_, [](const auto& entry) { return entry.second.bitmap.expired(); });
        if (surfaces_.size() >= kCacheSize) surfaces_.clear();
    }
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->width, bitmap->height));
    // When Cairo cannot create the surface, nothing is cached and the picture counts as having no
    // pixels.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // RGBA rows into premultiplied native-endian ARGB.
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* in = bitmap->rgba.data();
    for (int y = 0; y < bitmap->height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap->width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            // Rounds to nearest: component 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            const auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // Writing a native-endian 32-bit word puts alpha in the top byte and blue in the low
            // byte on any byte order, as CAIRO_FORMAT_ARGB32 expects.
            row[x] = (a << 24) | (premultiplied(in[0]) << 16) | (premultiplied(in[1]) << 8) | premultiplied(in[2]);
        }
    }
    // Tells Cairo the pixel memory was written directly, so it drops any copy it holds.
    cairo_surface_mark_dirty(surface.get());
    cairo_surface_t* raw = surface.get();
    // The handle moves into the map, so the raw pointer taken before it stays valid while this
    // entry is cached.
    surfaces_[bitmap.get()] = Cached{bitmap, std::move(surface)};
    return raw;
}

bool ImagePainter::hasPixels(const Image& image) {
    return !image.isPlaceholder() && surfaceFor(image.pixels()) != nullptr;
}

void ImagePainter::draw(cairo_t* cr, const Image& image, Rect box, ContentMode mode, double opacity,
                        std::optional<Color> tint, StandIn standIn) {
    // A placeholder always gets the light box, even when it carries pixels.
    cairo_surface_t* surface = image.isPlaceholder() ? nullptr : surfaceFor(image.pixels());
    if (!surface) {
        drawStandIn(cr, standIn == StandIn::Named ? standInLabel(image) : std::string(), box, opacity);
        return;
    }
    const double pixelsWide = cairo_image_surface_get_width(surface);
    const double pixelsHigh = cairo_image_surface_get_height(surface);
    Size natural = image.size();
    // A picture without a point size of its own is placed at its pixel size.
    if (natural.width <= 0 || natural.height <= 0) natural = {pixelsWide, pixelsHigh};
    const Rect place = contentRect(natural, box, mode);
    if (place.isEmpty()) return;

    SavedState saved(cr);
    cairo_rectangle(cr, place.x(), place.y(), place.width(), place.height());
    cairo_clip(cr);
    cairo_translate(cr, place.x(), place.y());
    // After the translate and scale, the surface's full pixel extent covers place exactly, so the
    // pattern is painted from the origin in pixel units.
    cairo_scale(cr, place.width() / pixelsWide, place.height() / pixelsHigh);
    PatternHandle pattern(cairo_pattern_create_for_surface(surface));
    // PAD extends the edge pixels instead of transparency, so filtering does not fade the borders
    // of the scaled picture.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    // A template picture uses only its alpha: the tint fills through the pattern as a mask, with
    // the tint's alpha multiplied by opacity. Without a tint, or for other rendering modes, the
    // pixels paint as they are.
    if (tint && image.renderingMode() == ImageRenderingMode::AlwaysTemplate) {
        cairo_set_source_rgba(cr, tint->red, tint->green, tint->blue, tint->alpha * opacity);
        cairo_mask(cr, pattern.get());
    } else {
        cairo_set_source(cr, pattern.get());
        cairo_paint_with_alpha(cr, opacity);
    }
}

void ImagePainter::drawStandIn(cairo_t* cr, const std::string& label, Rect box, double opacity) {
    if (box.isEmpty()) return;
    SavedState saved(cr);
    cairo_rectangle(cr, box.x(), box.y(), box.width(), box.height());
    // clip_preserve keeps the rectangle path for the fill, while the clip stops the edge and the
    // label from spilling outside the box.
    cairo_clip_preserve(cr);
    cairo_set_source_rgba(cr, kStandInFill.red, kStandInFill.green, kStandInFill.blue, opacity);
    cairo_fill(cr);
    // The edge is one point wide but at most a quarter of the smaller side, and it is inset by
    // half its width so the stroke lies inside the box; a 2x8 box gets a 0.5 edge.
    const double edge = std::min({1.0, box.width() / 4, box.height() / 4});
    cairo_rectangle(cr, box.x() + edge / 2, box.y() + edge / 2, box.width() - edge, box.height() - edge);
    cairo_set_line_width(cr, edge);
    cairo_set_source_rgba(cr, kStandInEdge.red, kStandInEdge.green, kStandInEdge.blue, opacity);
    cairo_stroke(cr);
    // Boxes under 4 points high get no label.
    if (label.empty() || box.height() < 4) return;
    // The name in a size that fits the box where it can, and stays readable.
    const double inset = std::min(2.0, box.width() / 4);
    const double widthAtOnePoint = textWidth(label, Font::system(1));
    // The size is the smallest of 11, 35% of the height and what fits the width: a 100x20 box with
    // a label 5 points wide at size 1 gets min(11, 7, 96 / 5 = 19.2) = 7.
    double size = std::min(11.0, box.height() * 0.35);
    if (widthAtOnePoint > 0) size = std::min(size, (box.width() - 2 * inset) / widthAtOnePoint);
    // The floor of 5 can leave the label wider than the box; the tail truncation below then cuts
    // it.
    const Font font = Font::system(std::max(size, 5.0));
    const Rect line{box.x() + inset, box.y(), box.width() - 2 * inset, box.height()};
    text_.drawLine(cr, singleLine(label, font, line.width(), LineBreakMode::TruncateTail), font,
                   kStandInText.withAlpha(opacity), line, TextAlignment::Center);
}

}  // namespace platform::render
