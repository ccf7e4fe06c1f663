#pragma once
// A finger on the glass, for tests and the device shell: taps, long presses,
// drags and swipes go through the window's hit testing like real touches,
// so whatever covers a view (a mask, a presented screen, an alert) gets the
// touch instead. Typing goes to a text field as the keyboard would.

#include <string>

#include "platform/ui/geometry.h"

namespace platform {

class View;
class Window;
class ScrollView;
class TextField;

enum class SwipeDirection { Left, Right, Up, Down };

class Finger {
public:
    // Taps the centre of the visible part of `view`. True when the touch
    // reached the view (or a view inside it, or the view it lies in).
    static bool tap(View& view);
    static bool tapAt(Window& window, Point p);
    // Holds for `seconds` (moving the run loop's virtual clock), then lifts.
    static bool longPress(View& view, double seconds);
    // Presses on `view`, rests there for `rest` seconds (moving the run
    // loop's virtual clock), moves by `delta` in `steps` moves, and lifts.
    static bool drag(View& view, Point delta, int steps = 4, double rest = 0);
    // A quick swipe across a scroll view (a page when paging).
    static bool swipe(ScrollView& view, SwipeDirection direction);
    // Focuses the field (by a tap when it can take one) and types `text`
    // character by character, as the delegate allows.
    static bool type(TextField& field, const std::string& text);
    // The keyboard's return key on the field being edited.
    static bool pressReturn(TextField& field);
    // Whether a touch on `hit` counts as one on `target`: the view itself, a
    // view inside it, or the view it lies in.
    static bool reached(const View& target, const View* hit);
};

}  // namespace platform
