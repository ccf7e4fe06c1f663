#pragma once
// Text with attributes (font, colour, underline) over ranges of characters.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace platform {

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<bool> underline = std::nullopt;  // defaulted: {font, colour} stays a complete initialiser
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

struct AttributedRun {
    std::size_t location = 0;  // in Unicode characters
    std::size_t length = 0;
    TextAttributes attributes;
};

struct AttributedText {
    std::string text;
    std::vector<AttributedRun> runs;

    AttributedText() = default;
    explicit AttributedText(std::string t, TextAttributes whole = {});
    // Sets attributes over a range (later ranges win where they overlap).
    void addAttributes(std::size_t location, std::size_t length, TextAttributes attributes);
    // The attributes at a character.
    TextAttributes attributesAt(std::size_t index) const;
    std::size_t length() const;
};

}  // namespace platform
