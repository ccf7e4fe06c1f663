#pragma once
// Which characters a text view shows on which line, decided by the
// platform's own text measure: a label's lines are the ones its wrapping
// gives (so a text measured as two lines is drawn on two lines), as many as
// its line count and its height allow, each cut to the label's width, and
// the last one ended by an ellipsis when the label truncates and more text
// follows. Drawing then only places each line.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/label.h"

namespace platform::render {

struct ShownLine {
    static constexpr std::size_t kNoSource = std::numeric_limits<std::size_t>::max();
    std::u32string chars;
    // For each character, its index in the whole text (kNoSource for an added ellipsis).
    std::vector<std::size_t> sources;
};

// `wrapped`, the lines wrapped from `text`, each with where its characters
// stand in `text`.
std::vector<ShownLine> placedLines(const std::string& text, const std::vector<TextLine>& wrapped);

// The lines `label` shows in its frame, top to bottom, cut to `width` (the
// frame's width when not given).
std::vector<ShownLine> labelLines(const Label& label, std::optional<double> width = std::nullopt);

// `text` on one line within `width` points (no limit when 0 or less), cut or
// truncated as `mode` says; line breaks read as spaces.
ShownLine singleLine(const std::string& text, const Font& font, double width, LineBreakMode mode);

}  // namespace platform::render
