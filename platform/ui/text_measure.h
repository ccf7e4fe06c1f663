#pragma once
// A deterministic text measure: every character has a fixed advance (a full
// em for CJK and other full-width characters, narrower for Latin), lines
// wrap at spaces and between CJK characters within a maximum width, and
// each line is one line height high. Results keep their fractions.

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace platform {

struct TextLine {
    std::string text;  // without the spaces it wrapped at
    double width = 0;
};

// The advance of one Unicode character in `font`.
double characterAdvance(char32_t c, const Font& font);
// The width of `text` on one line.
double textWidth(const std::string& text, const Font& font);
// The narrowest width `text` wraps into without breaking a word: the width
// of its widest word (or wide character).
double narrowestTextWidth(const std::string& text, const Font& font);
// The lines of `text` wrapped within `maxWidth` (no wrapping when it is 0 or less).
std::vector<TextLine> wrapText(const std::string& text, const Font& font, double maxWidth);
// The size `text` needs within `maxSize` (a size of 0 or less does not limit):
// the widest line and the height of the lines that fit (at least one).
Size measureText(const std::string& text, const Font& font, Size maxSize);

}  // namespace platform
