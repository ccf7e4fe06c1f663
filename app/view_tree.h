#pragma once
// The window's view hierarchy as text, for `tree`: one view a line,
// indented by depth, with its kind, frame, name and the texts it shows.

#include <string>

namespace platform {
class Window;
}

namespace pelvar::shell {

std::string viewTree(platform::Window& window);

}  // namespace pelvar::shell
