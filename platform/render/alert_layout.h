#pragma once
// Where the parts of an open alert or action sheet stand on the screen: the
// rounded boxes behind them (an alert's one box; a sheet's group of choices
// and, apart below it, its cancel button's box), the lines of the title and
// the message, and a whole row for every button. The alert painter draws
// what this places.

#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text_measure.h"

namespace platform::render {

// A title or a message: its lines, each one line of `font` high, from the
// top of `frame` (empty when there is no text).
struct AlertText {
    std::vector<TextLine> lines;
    Font font;
    Rect frame;
};

struct AlertButtonPlace {
    long index = 0;  // in the alert's button titles
    Rect frame;
    // A hairline along the row's top edge (between it and what is above it
    // in the same box), and along its left edge (between two side by side).
    bool ruleAbove = false;
    bool ruleLeft = false;
};

struct AlertLayout {
    std::vector<Rect> boxes;
    AlertText title;
    AlertText message;
    // In index order.
    std::vector<AlertButtonPlace> buttons;
};

AlertLayout layoutAlert(const AlertView& alert, Size screen);

// The sizes the layout uses, for the painter's corners and the buttons' text.
inline constexpr double kAlertCornerRadius = 13;
inline constexpr double kAlertButtonInset = 8;

}  // namespace platform::render
