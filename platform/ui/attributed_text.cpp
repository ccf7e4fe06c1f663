/*
 * Stores text with a list of attribute runs; a lookup merges every run that covers the index.
 */
#include "platform/ui/attributed_text.h"

#include "platform/ui/text_measure.h"

namespace platform {

// A whole-text run is added only when some attribute is set.
AttributedText::AttributedText(std::string t, TextAttributes whole) : text(std::move(t)) {
    if (whole.font || whole.color || whole.underline) runs.push_back({0, length(), whole});
}

// Locations and lengths count elements of decodeUtf8's result.
std::size_t AttributedText::length() const { return decodeUtf8(text).size(); }

void AttributedText::addAttributes(std::size_t location, std::size_t len, TextAttributes attributes) {
    std::size_t total = length();
    // Runs are clipped to the text: for length 5, location 3 with length 10 gives a run of 2; a
    // location at or past the end adds nothing.
    if (location >= total) return;
    runs.push_back({location, std::min(len, total - location), attributes});
}

TextAttributes AttributedText::attributesAt(std::size_t index) const {
    TextAttributes out;
    // Later runs override earlier ones attribute by attribute; attributes no covering run sets
    // stay empty.
    for (const auto& r : runs) {
        if (index < r.location || index >= r.location + r.length) continue;
        if (r.attributes.font) out.font = r.attributes.font;
        if (r.attributes.color) out.color = r.attributes.color;
        if (r.attributes.underline) out.underline = r.attributes.underline;
    }
    return out;
}

}  // namespace platform
