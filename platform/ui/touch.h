#pragma once
// One finger on the glass, as a view receives it.

#include "platform/ui/geometry.h"

namespace platform {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Point locationInWindow;
    Point startInWindow;
    double timestamp = 0;
    View* view = nullptr;  // the view the touch began in
    // Where the touch is in `view`'s own coordinates.
    Point locationIn(const View& view) const;
};

}  // namespace platform
