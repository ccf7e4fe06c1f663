#pragma once
// Colours as RGBA values with components from 0 to 1.

#include <string>

namespace platform {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // From 0-255 components, as design tools give them.
    static Color rgb(int r, int g, int b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
    // A grey of the given white level (0 black, 1 white).
    static Color white(double level, double alpha = 1.0) { return {level, level, level, alpha}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    // The platform's default tint (a blue).
    static Color systemBlue() { return {0, 122 / 255.0, 1, 1}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool isClear() const { return alpha <= 0; }
    // "#RRGGBBAA", for printing.
    std::string hex() const;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
