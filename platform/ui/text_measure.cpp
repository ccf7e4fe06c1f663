/*
 * Estimates text sizes without font data: each code point gets a width as a fraction of the font
 * size, scaled up for bold. Text is cut into segments that stay whole (a word with its trailing
 * spaces, a single wide character, a line break), and closing marks are glued to what they follow.
 * wrapText fills lines greedily and splits only words wider than the line. measureText wraps, then
 * keeps the lines that fit the height limit. narrowestTextWidth gives the widest single segment,
 * the least width at which no word has to split.
 */
#include "platform/ui/text_measure.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Code points in these ranges count a full em and each becomes a segment of its own.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Marks that close what precedes them: a line never starts with one.
bool isClosingMark(char32_t c) {
    switch (c) {
        case U',': case U'.': case U';': case U':': case U'!': case U'?': case U')': case U']': case U'}':
        case U'\uFF0C': case U'\u3002': case U'\u3001': case U'\uFF1B': case U'\uFF1A': case U'\uFF01':
        case U'\uFF1F': case U'\uFF09': case U'\uFF3D': case U'\uFF5D': case U'\u300D': case U'\u300F':
        case U'\u3011': case U'\u300B': case U'\u3009': case U'\u3015': case U'\u201D': case U'\u2019':
        case U'\uFF0E':
            return true;
        default:
            return false;
    }
}

// Widths are in ems. "Hello" is 0.65+0.5+0.25+0.25+0.5 = 2.15 em, which is 36.55 at size 17.
double emAdvance(char32_t c) {
    if (isWide(c)) return 1.0;
    if (c == ' ') return 0.25;
    if (c >= '0' && c <= '9') return 0.55;
    if (c >= 'A' && c <= 'Z') {
        if (c == 'I') return 0.28;
        if (c == 'M' || c == 'W') return 0.85;
        return 0.65;
    }
    if (c >= 'a' && c <= 'z') {
        switch (c) {
            case 'i': case 'l': case 'j': return 0.25;
            case 'f': case 't': case 'r': return 0.33;
            case 'm': case 'w': return 0.8;
            default: return 0.5;
        }
    }
    switch (c) {
        case '.': case ',': case ';': case ':': case '!': case '\'': case '|': return 0.25;
        case '(': case ')': case '[': case ']': case '-': return 0.33;
        default: break;
    }
    // Other non-wide code points fall back by range: ASCII 0.5, up to 0x1FFF 0.55, above that 0.6.
    if (c < 0x80) return 0.5;
    if (c < 0x2000) return 0.55;
    return 0.6;
}

// Pieces of a text that stay together on a line: a word with its trailing
// spaces, or one wide character (with a closing mark after it); a line
// break is a piece of its own.
struct Segment {
    std::u32string chars;
    double width = 0;      // with trailing spaces
    double inkWidth = 0;   // without them
    bool newline = false;
};

std::vector<Segment> segmentsOf(const std::u32string& chars, const Font& font) {
    std::vector<Segment> segments;
    Segment current;
    // An empty segment is kept only when it marks a line break; either way current is reset for
    // the next piece.
    auto flush = [&] {
        if (!current.chars.empty() || current.newline) segments.push_back(current);
        current = Segment{};
    };
    for (char32_t c : chars) {
        // Ends the word in progress, then emits a break segment, so "\n\n" gives two breaks and a
        // blank line between.
        if (c == '\n') {
            flush();
            current.newline = true;
            flush();
            continue;
        }
        double adv = characterAdvance(c, font);
        // The mark joins the word being read, else the segment before unless that is a break. It
        // does not join a target ending in a space, so in "a ," the comma starts a word.
        if (isClosingMark(c)) {
            // Kept with what it closes: the word being read, else the segment before it.
            Segment* before = !current.chars.empty() ? &current
                              : (!segments.empty() && !segments.back().newline) ? &segments.back()
                                                                                  : nullptr;
            if (before && before->chars.back() != ' ') {
                before->chars.push_back(c);
                before->width += adv;
                // The mark is now the last character, so there are no trailing spaces and the ink
                // width equals the full width.
                before->inkWidth = before->width;
                // A wide mark closes the current word, matching how a wide character ends its own
                // segment.
                if (isWide(c) && before == &current) flush();
                continue;
            }
        }
        if (isWide(c)) {
            flush();
            current.chars.push_back(c);
            current.width = current.inkWidth = adv;
            flush();
            continue;
        }
        // Spaces add to width but not to ink width, so a line may end with them and still fit.
        if (c == ' ') {
            current.chars.push_back(c);
            current.width += adv;
            continue;
        }
        // A non-space after spaces starts a new word: "ab  c" becomes "ab  " and "c".
        if (!current.chars.empty() && current.chars.back() == ' ') flush();
        current.chars.push_back(c);
        current.width += adv;
        current.inkWidth = current.width;
    }
    flush();
    return segments;
}

}  // namespace

double characterAdvance(char32_t c, const Font& font) {
    if (c == '\n' || c == '\r') return 0;
    // For example, a bold M at size 20 is 0.85 × 20 × 1.06 = 18.02.
    return emAdvance(c) * font.size * (font.bold ? 1.06 : 1.0);
}

// A single unwrapped run; line breaks add nothing.
double textWidth(const std::string& text, const Font& font) {
    double w = 0;
    for (char32_t c : decodeUtf8(text)) w += characterAdvance(c, font);
    return w;
}

double narrowestTextWidth(const std::string& text, const Font& font) {
    double widest = 0;
    for (const Segment& segment : segmentsOf(decodeUtf8(text), font)) widest = std::max(widest, segment.inkWidth);
    return widest;
}

std::vector<TextLine> wrapText(const std::string& text, const Font& font, double maxWidth) {
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    const std::vector<Segment> segments = segmentsOf(decodeUtf8(text), font);

    // Zero or negative width means no limit: only line breaks end lines.
    bool limited = maxWidth > 0;
    std::u32string line;
    double lineWidth = 0, lineInk = 0;
    bool open = false;
    // Trailing spaces are dropped and the recorded width is ink only.
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back({encodeUtf8(line), lineInk});
        line.clear();
        lineWidth = lineInk = 0;
        open = false;
    };
    for (const auto& seg : segments) {
        if (seg.newline) {
            endLine();
            continue;
        }
        // The trailing spaces of earlier segments count, plus only the new segment's ink; 1e-9
        // absorbs rounding. At size 10, "ab " (12.5) plus "cd" (10) exceeds 20, giving lines "ab"
        // and "cd".
        if (open && limited && lineWidth + seg.inkWidth > maxWidth + 1e-9) endLine();
        if (limited && seg.inkWidth > maxWidth + 1e-9) {
            // A word wider than the line breaks between characters.
            for (char32_t c : seg.chars) {
                double adv = characterAdvance(c, font);
                // Only a non-space character may start a new line, so spaces stay at the end and
                // are trimmed.
                if (c != ' ' && open && lineWidth + adv > maxWidth + 1e-9) endLine();
                line.push_back(c);
                lineWidth += adv;
                if (c != ' ') lineInk = lineWidth;
                open = true;
            }
            continue;
        }
        line += seg.chars;
        lineInk = lineWidth + seg.inkWidth;
        lineWidth += seg.width;
        open = true;
    }
    // A final break still closes a line, so "a\n" gives "a" followed by an empty line.
    if (open || (!segments.empty() && segments.back().newline)) endLine();
    return lines;
}

Size measureText(const std::string& text, const Font& font, Size maxSize) {
    auto lines = wrapText(text, font, maxSize.width);
    // Empty text measures 0 by 0.
    if (lines.empty()) return {0, 0};
    std::size_t count = lines.size();
    if (maxSize.height > 0) {
        // Compared as a real first: a huge height (the largest double) does
        // not fit in a count of lines.
        const double fit = std::floor(maxSize.height / font.lineHeight() + 1e-9);
        // Example: line height 20 and height 50 keep 2 lines. Fewer than one line's height still
        // keeps 1, and dropped lines do not count toward the width.
        if (fit < static_cast<double>(lines.size())) count = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(fit, 0.0)));
    }
    double width = 0;
    for (std::size_t i = 0; i < count; ++i) width = std::max(width, lines[i].width);
    return {width, static_cast<double>(count) * font.lineHeight()};
}

}  // namespace platform
