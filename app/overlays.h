#pragma once
// What lies over every screen: open alerts and action sheets, the busy
// indicator and brief texts.

#include <string>
#include <vector>

namespace pelvar::shell {

struct OverlayLine {
    std::string line;
    std::vector<std::string> texts;
};

// In the order they lie on the glass, frontmost last.
std::vector<OverlayLine> overlayLines();

}  // namespace pelvar::shell
