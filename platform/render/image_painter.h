#pragma once
// Draws pictures: decoded pixels scaled by a content mode, tinted when the
// picture is a template; a picture without pixels (a name without a file,
// data that cannot be decoded) as a light box, with its name or plain.
// Pixels turned into drawing surfaces are kept while their picture lives.

#include <map>
#include <memory>
#include <optional>

#include "platform/render/cairo_handles.h"
#include "platform/render/text_painter.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace platform::render {

// Where a picture of `natural` size goes in `box` under `mode`.
Rect contentRect(Size natural, Rect box, ContentMode mode);

class ImagePainter {
public:
    explicit ImagePainter(TextPainter& text) : text_(text) {}

    // How the box of a picture without pixels is drawn: with the picture's
    // name, or plain (a background, or a box other views stand on).
    enum class StandIn { Named, Plain };

    // Whether `image` has pixels to draw (else it is drawn as a box).
    bool hasPixels(const Image& image);
    // `tint` colours a template picture; `opacity` multiplies its alpha.
    void draw(cairo_t* cr, const Image& image, Rect box, ContentMode mode, double opacity, std::optional<Color> tint,
              StandIn standIn = StandIn::Named);
    // The light box of a picture that has no pixels, with `label` in it (none when empty).
    void drawStandIn(cairo_t* cr, const std::string& label, Rect box, double opacity);

private:
    cairo_surface_t* surfaceFor(const std::shared_ptr<const Bitmap>& bitmap);

    struct Cached {
        std::weak_ptr<const Bitmap> bitmap;
        SurfaceHandle surface;
    };
    TextPainter& text_;
    std::map<const Bitmap*, Cached> surfaces_;
};

}  // namespace platform::render
