/*
 * Cuts text into the lines a label or single-line text shows, with each character tagged by its
 * position in the full decoded text so shown characters map back to the source. placedLines lines
 * up already wrapped lines with the text, and labelLines trims them to the label's height and
 * width. singleLine flattens one string into a line. labelLines and singleLine both pass their
 * lines through fitted, which clips or adds an ellipsis by the line break mode. Widths are sums of
 * per-character advances.
 */
#include "platform/render/text_lines.h"

#include <algorithm>
#include <cmath>

#include "platform/base/text.h"
#include "platform/ui/text_measure.h"

namespace platform::render {
namespace {

constexpr char32_t kEllipsis = U'\u2026';

double widthOf(const std::u32string& chars, const Font& font) {
    double width = 0;
    for (char32_t c : chars) width += characterAdvance(c, font);
    return width;
}

bool truncates(LineBreakMode mode) {
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
           mode == LineBreakMode::TruncateMiddle;
}

// The characters of `line` that fit in `width` from its start.
std::size_t fittingFromStart(const ShownLine& line, const Font& font, double width) {
    double used = 0;
    std::size_t count = 0;
    for (char32_t c : line.chars) {
        used += characterAdvance(c, font);
        // The tolerance lets a character that ends exactly at the width still count as fitting.
        if (used > width + 1e-9) break;
        ++count;
    }
    return count;
}

std::size_t fittingFromEnd(const ShownLine& line, const Font& font, double width) {
    double used = 0;
    std::size_t count = 0;
    for (auto c = line.chars.rbegin(); c != line.chars.rend(); ++c) {
        used += characterAdvance(*c, font);
        if (used > width + 1e-9) break;
        ++count;
    }
    return count;
}

ShownLine slice(const ShownLine& line, std::size_t from, std::size_t count) {
    ShownLine out;
    out.chars = line.chars.substr(from, count);
    out.sources.assign(line.sources.begin() + static_cast<std::ptrdiff_t>(from),
                       line.sources.begin() + static_cast<std::ptrdiff_t>(from + count));
    return out;
}

void append(ShownLine& to, const ShownLine& more) {
    to.chars += more.chars;
    to.sources.insert(to.sources.end(), more.sources.begin(), more.sources.end());
}

// The ellipsis is not in the source text, so its source is kNoSource.
ShownLine ellipsis() { return {std::u32string(1, kEllipsis), {ShownLine::kNoSource}}; }

// `line` cut to `width`: an ellipsis where `mode` truncates (always when
// `more` says text follows that is not shown), else simply clipped.
ShownLine fitted(const ShownLine& line, const Font& font, double width, LineBreakMode mode, bool more) {
    // A width of zero or less, including the non-finite widths callers turn into 0, leaves the
    // line untouched.
    if (width <= 0) return line;
    const bool tooWide = widthOf(line.chars, font) > width + 1e-9;
    // A line that fits is kept, unless it truncates and text follows it; then it still gets an
    // ellipsis.
    if (!tooWide && !(more && truncates(mode))) return line;
    if (!truncates(mode)) return slice(line, 0, fittingFromStart(line, font, width));
    // The room is the width left after the ellipsis's own advance.
    const double room = std::max(0.0, width - characterAdvance(kEllipsis, font));
    ShownLine out;
    // Head and middle truncation apply only to a line with nothing after it. When text follows,
    // every truncating mode takes the tail branch so the ellipsis marks the end.
    if (mode == LineBreakMode::TruncateHead && !more) {
        const std::size_t tail = fittingFromEnd(line, font, room);
        out = ellipsis();
        append(out, slice(line, line.chars.size() - tail, tail));
    } else if (mode == LineBreakMode::TruncateMiddle && !more) {
        // Example: a room of 50 gives the head up to 25 points; if it uses 24, the tail may take
        // up to 26 and never reuses the head's characters.
        const std::size_t head = fittingFromStart(line, font, room / 2);
        const double headWidth = widthOf(line.chars.substr(0, head), font);
        const std::size_t tail = std::min(line.chars.size() - head, fittingFromEnd(line, font, room - headWidth));
        out = slice(line, 0, head);
        append(out, ellipsis());
        append(out, slice(line, line.chars.size() - tail, tail));
    } else {
        out = slice(line, 0, fittingFromStart(line, font, room));
        // Spaces before the ellipsis go with their sources, so "Hello world" cut after "Hello "
        // shows "Hello…".
        while (!out.chars.empty() && out.chars.back() == U' ') {
            out.chars.pop_back();
            out.sources.pop_back();
        }
        append(out, ellipsis());
    }
    return out;
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t'; }

}  // namespace

std::vector<ShownLine> placedLines(const std::string& text, const std::vector<TextLine>& wrapped) {
    const std::u32string whole = decodeUtf8(text);
    // Each wrapped line is a run of the text in order; find where it starts.
    std::vector<ShownLine> lines;
    std::size_t cursor = 0;
    for (const auto& line : wrapped) {
        ShownLine shown;
        shown.chars = decodeUtf8(line.text);
        // Searching from the cursor keeps lines in order even when the same run appears earlier. A
        // line that is not found is taken to start at the cursor.
        std::size_t at = whole.find(shown.chars, cursor);
        if (at == std::u32string::npos) at = cursor;
        for (std::size_t i = 0; i < shown.chars.size(); ++i) shown.sources.push_back(at + i);
        // The clamp keeps the cursor within the text when a line not found runs past its end.
        cursor = std::min(whole.size(), at + shown.chars.size());
        lines.push_back(std::move(shown));
    }
    return lines;
}

std::vector<ShownLine> labelLines(const Label& label, std::optional<double> width) {
    const std::u32string whole = decodeUtf8(label.text());
    const Font font = label.displayedFont();
    const Size size = label.frame().size;
    std::vector<ShownLine> lines = placedLines(label.text(), label.displayedLines());

    // As many lines as the height holds (one at least).
    const double lineHeight = font.lineHeight();
    if (lineHeight > 0 && std::isfinite(size.height)) {
        // Example: a 50-point-high label with 17-point lines holds floor(2.94) = 2 lines; a label
        // shorter than one line still shows one.
        const double fit = std::max(1.0, std::floor(size.height / lineHeight + 1e-9));
        if (fit < static_cast<double>(lines.size())) lines.resize(static_cast<std::size_t>(fit));
    }
    // Text left over after the last line shown (white space aside).
    std::size_t shownEnd = 0;
    for (const auto& line : lines) {
        // shownEnd ends up one past the highest source index still shown after the height cut.
        for (std::size_t source : line.sources) shownEnd = std::max(shownEnd, source + 1);
    }
    bool more = false;
    // Only non-blank characters after it count as more text, so trailing spaces or newlines add no
    // ellipsis.
    for (std::size_t i = shownEnd; i < whole.size() && !more; ++i) more = !isBlank(whole[i]);

    // A width given by the caller overrides the frame's width.
    const double room = width.value_or(size.width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        lines[i] = fitted(lines[i], font, std::isfinite(room) ? room : 0, label.lineBreakMode(), last && more);
    }
    return lines;
}

ShownLine singleLine(const std::string& text, const Font& font, double width, LineBreakMode mode) {
    ShownLine line;
    line.chars = decodeUtf8(text);
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
        // Line breaks become spaces so the text stays on one line, with one source per character
        // kept.
        if (line.chars[i] == U'\n' || line.chars[i] == U'\r') line.chars[i] = U' ';
        line.sources.push_back(i);
    }
    return fitted(line, font, std::isfinite(width) ? width : 0, mode, false);
}

}  // namespace platform::render
