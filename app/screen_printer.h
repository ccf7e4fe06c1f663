#pragma once
// The screen as text: the window's items in screen order, then what lies
// over every screen (alerts and action sheets, the busy indicator, brief texts).

#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace pelvar::shell {

struct PrintedScreen {
    std::string text;
    // Every text a person reads on the glass, alerts and brief texts included.
    std::vector<std::string> readable;

    bool shows(const std::string& text) const;
};

// `window` may be null (nothing on screen yet).
PrintedScreen printScreen(platform::Window* window);

}  // namespace pelvar::shell
