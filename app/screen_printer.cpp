#include "app/screen_printer.h"

#include "app/overlays.h"
#include "app/screen_items.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {
constexpr const char* kRule = "----------------------------------------";
}

bool PrintedScreen::shows(const std::string& wanted) const {
    for (const auto& text : readable) {
        if (text.find(wanted) != std::string::npos) return true;
    }
    return false;
}

PrintedScreen printScreen(platform::Window* window) {
    PrintedScreen screen;
    screen.text = std::string(kRule) + "\n";
    if (!window) {
        screen.text += "(nothing on screen)\n";
    } else {
        for (const auto& item : screenItems(*window)) {
            if (!item.line.empty()) screen.text += "  " + item.line + "\n";
            screen.readable.insert(screen.readable.end(), item.texts.begin(), item.texts.end());
        }
    }
    for (const auto& overlay : overlayLines()) {
        screen.text += overlay.line + "\n";
        screen.readable.insert(screen.readable.end(), overlay.texts.begin(), overlay.texts.end());
    }
    screen.text += std::string(kRule) + "\n";
    return screen;
}

}  // namespace pelvar::shell
