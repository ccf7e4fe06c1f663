/*
 * Builds the printed screen from `screenItems` in two passes. The first collects tap hints keyed
 * by each item's `lineIndex`, so the parts of a composite line hang their hints on the line that
 * prints them. The second prints each non-empty line with its hints and gathers every item's texts
 * into `readable`. Overlay lines follow, whether or not there is a window, and a rule frames the
 * whole.
 */
#include "app/screen_printer.h"

#include "app/overlays.h"
#include "app/screen_items.h"
#include "app/tap_target.h"

#include <map>
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {
constexpr const char* kRule = "----------------------------------------";
}

bool PrintedScreen::shows(const std::string& wanted) const {
    for (const auto& text : readable) {
        // A substring match, so "Log" is shown when "Login" is on screen; with nothing readable it
        // is always false.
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
        auto items = screenItems(*window);
        // The ways to tap what its text alone does not name, by printed line.
        std::map<size_t, std::vector<std::string>> hints;
        // Hints go in a pass of their own because a composite line's parts come after the line
        // itself.
        for (size_t i = 0; i < items.size(); ++i) {
            if (auto hint = tapHint(items, i)) hints[items[i].lineIndex].push_back(*hint);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const ScreenItem& item = items[i];
            if (!item.line.empty()) {
                screen.text += "  " + item.line;
                // Looking up by `i` finds the line's hints because a printed line's `lineIndex` is
                // its own index.
                if (auto hint = hints.find(i); hint != hints.end()) {
                    // Each as it is typed: (tap "enter:" 2; tap "tab0").
                    screen.text += "  (";
                    for (size_t h = 0; h < hint->second.size(); ++h) screen.text += (h ? "; tap " : "tap ") + hint->second[h];
                    screen.text += ")";
                }
                screen.text += "\n";
            }
            // Texts are kept even for parts with an empty line, so a tab's title still counts for
            // `shows`.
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
