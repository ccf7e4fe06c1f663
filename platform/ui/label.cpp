/*
 * Works out what a label draws and how big it wants to be by wrapping its plain text. Attributed
 * text reaches this only through its copy in text_.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

namespace platform {

Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
}

void Label::setAttributedText(AttributedText t) {
    text_ = t.text;
    attributed_ = std::move(t);
}

Font Label::displayedFont() const {
    const double room = frame().width();
    // A width that is zero or less, infinite or NaN leaves the font unchanged.
    if (!adjusts_ || lines_ != 1 || !(room > 0) || !std::isfinite(room)) return font_;
    const double needed = textWidth(text_, font_);
    if (!(needed > room)) return font_;
    // Below a point a text shows nothing at all.
    constexpr double kSmallestSize = 1;
    // Font 20 at minimum scale 0.5, needing 250 in 100: 20 × 100 / 250 = 8, raised to the floor of
    // 10. With scale 0 the floor is 1 point, or the font's own size when that is smaller.
    const double floor = std::max(std::clamp(minimumScale_, 0.0, 1.0) * font_.size, std::min(kSmallestSize, font_.size));
    Font shrunk = font_;
    shrunk.size = std::max(floor, font_.size * room / needed);
    return shrunk;
}

std::vector<TextLine> Label::displayedLines() const {
    double width = lines_ == 1 ? 0 : frame().width();
    auto lines = wrapText(text_, displayedFont(), width);
    if (lines_ > 0 && lines.size() > static_cast<std::size_t>(lines_)) lines.resize(static_cast<std::size_t>(lines_));
    return lines;
}

// Layout asks again and again while a control is set up; the text is
// measured again only when what the measure depends on changed.
Size Label::sizeThatFits(Size size) const {
    // A one-line label measures with width 0, so any proposed width hits the same cached measure.
    // The measure uses font_, not the shrunk displayedFont.
    double maxWidth = lines_ == 1 ? 0 : size.width;
    if (measured_ && measured_->text == text_ && measured_->font == font_ && measured_->maxWidth == maxWidth &&
        measured_->lines == lines_)
        return measured_->size;
    auto lines = wrapText(text_, font_, maxWidth);
    if (lines_ > 0 && lines.size() > static_cast<std::size_t>(lines_)) lines.resize(static_cast<std::size_t>(lines_));
    double w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    Size fits{w, static_cast<double>(lines.size()) * font_.lineHeight()};
    measured_ = Measure{text_, font_, maxWidth, lines_, fits};
    return fits;
}

}  // namespace platform
