#pragma once
// What is on the glass, in screen order: everything the device shell prints
// and everything a finger can name. One walk over the window feeds both the
// printer and the commands that touch, so "the Nth match" means the same in
// both.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class View;
class Window;
}  // namespace platform

namespace pelvar::shell {

struct ScreenItem {
    // The printed line; empty for the parts of a composite line (the buttons
    // of a navigation bar, the tabs of a tab bar), which are printed by it.
    std::string line;
    // The words a finger may name it by: title, text, image name, the name
    // it carries, action names.
    std::vector<std::string> names;
    // The texts a person reads on it (`expect` looks for these).
    std::vector<std::string> texts;
    // The view a finger touches (at the middle of its visible part).
    std::shared_ptr<platform::View> view;
    bool touchable = false;
    // A touch on it does something (a button, a field, a row, a link, a tab,
    // a view with a gesture): preferred over a plain label of the same text.
    bool reacts = false;
    // The index of the printed line it belongs to (itself, or the composite
    // line that prints it).
    size_t lineIndex = 0;
    // What a finger on it does when it is no view of its own (a link of a
    // web page); true when the touch reached it.
    std::function<bool()> touch;
};

// The visible items of the window, in screen order (top to bottom, then left
// to right; a composite line keeps its parts right after it).
std::vector<ScreenItem> screenItems(platform::Window& window);

}  // namespace pelvar::shell
