#pragma once
// A font as a value: its name, point size and weight.

#include <string>

namespace platform {

struct Font {
    std::string name = "System";
    double size = 17;
    bool bold = false;

    static Font system(double size) { return {"System", size, false}; }
    static Font boldSystem(double size) { return {"System", size, true}; }
    static Font named(std::string name, double size) { return {std::move(name), size, false}; }
    // Height of one line of text in this font.
    double lineHeight() const { return size * 1.2; }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform
