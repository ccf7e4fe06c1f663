#pragma once
// The screen as a picture: the window's visible views back to front, then
// the open alerts and action sheets, at the screen's scale. One renderer
// keeps its fonts and decoded pictures between drawings; main thread only.

#include <optional>

#include "platform/render/image_painter.h"
#include "platform/render/picture.h"
#include "platform/render/text_painter.h"
#include "platform/ui/view.h"

namespace platform {
class Window;
}

namespace platform::render {

class ScreenRenderer {
public:
    ScreenRenderer();

    // `window` may be null (nothing on screen: a white picture of the
    // screen's size). `scale`: pixels a point, the screen's when not given.
    Picture render(Window* window, std::optional<double> scale = std::nullopt);

    // How the fonts render `text` (for checks that it shows as glyphs).
    Shaping shape(const std::string& text, const Font& font) { return text_.shape(text, font); }

private:
    TextPainter text_;
    ImagePainter images_;
};

}  // namespace platform::render
