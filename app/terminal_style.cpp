/*
 * Builds the prompt, the error text and the changed-line marking from a TerminalStyle. That style
 * is chosen once, from whether output is a terminal and from two environment variables. Colour
 * escapes are added only when colour is on, and the prompt's escapes are wrapped so readline does
 * not count them.
 */
#include "app/terminal_style.h"

#include <map>
#include <sstream>

namespace pelvar::shell {
namespace {

// Readline must be told which bytes of a prompt take no room on the line.
std::string invisible(const std::string& escape) { return "\001" + escape + "\002"; }

constexpr const char* kReset = "\x1b[0m";
constexpr const char* kBold = "\x1b[1m";
constexpr const char* kRed = "\x1b[31m";
constexpr const char* kChanged = "\x1b[1;33m";

}  // namespace

TerminalStyle terminalStyle(bool outputIsTerminal, const EnvironmentLookup& environment) {
    TerminalStyle style;
    // Marking is always on; the colour flag decides only whether marked lines are also coloured.
    style.markChanges = true;
    auto noColour = environment("NO_COLOR");
    auto term = environment("TERM");
    // NO_COLOR turns colour off only when it is set and non-empty; TERM equal to "dumb" also turns
    // it off.
    style.colour = outputIsTerminal && !(noColour && !noColour->empty()) && !(term && *term == "dumb");
    return style;
}

std::string promptText(const TerminalStyle& style) {
    if (!style.colour) return "pelvar> ";
    return invisible(kBold) + "pelvar>" + invisible(kReset) + " ";
}

std::string errorText(const TerminalStyle& style, const std::string& reason) {
    if (!style.colour) return "error: " + reason + "\n";
    return std::string(kRed) + "error: " + reason + kReset + "\n";
}

std::string markedScreen(const TerminalStyle& style, const std::string& previous, const std::string& current) {
    if (!style.markChanges || previous.empty()) return current;
    // Each earlier line counts once, so a second copy of a line is new.
    std::map<std::string, int> earlier;
    std::istringstream before(previous);
    for (std::string line; std::getline(before, line);) ++earlier[line];
    std::string out;
    std::istringstream now(current);
    for (std::string line; std::getline(now, line);) {
        auto seen = earlier.find(line);
        if (seen != earlier.end() && seen->second > 0) {
            --seen->second;
            out += line + "\n";
            continue;
        }
        // An indented line keeps its width because its two leading spaces become the mark: "
        // title" becomes "+ title". Other lines get "+ " put in front.
        std::string marked = line.starts_with("  ") ? "+ " + line.substr(2) : "+ " + line;
        // Each marked line gets its own reset, so the colour never runs into the next line.
        out += style.colour ? std::string(kChanged) + marked + kReset + "\n" : marked + "\n";
    }
    return out;
}

}  // namespace pelvar::shell
