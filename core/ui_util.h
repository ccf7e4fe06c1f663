#pragma once
// The application's small interface operations: the busy indicator's style,
// lengths of the 320 x 568 reference screen as shares of it, and text measuring.

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace pelvar {

class UIUtil {
public:
    // The single instance, made on first use and kept for the process.
    static UIUtil& getInstance();

    // x / 320 and x / 568, in single precision.
    static float getWidthProportionFor5(float x);
    static float getHeigtProportionFor5(float x);
    // The size `text` needs in `font`, wrapped within the width of
    // `textMaxSize` (and cut to the lines its height holds), with fractions.
    static platform::Size getTextCGSize(const std::string& text, const platform::Font& font, platform::Size textMaxSize);

    // Styles the busy indicator once at start: black at 0.8 behind white
    // texts, the error image "Toast_errorImage", and BusyFlipView as its busy view.
    void initialHUDStyle();

private:
    UIUtil() = default;
};

}  // namespace pelvar
