#pragma once
// How the terminal session looks: colour only on a terminal and never when
// NO_COLOR is set, and the lines of the screen that changed since the last
// print marked.

#include <string>

#include "app/program_arguments.h"

namespace pelvar::shell {

struct TerminalStyle {
    bool colour = false;
    // Marks what changed since the last print ("+ " in front, and in colour).
    bool markChanges = false;
};

// Colour when the output is a terminal that can show it and NO_COLOR is not set.
TerminalStyle terminalStyle(bool outputIsTerminal, const EnvironmentLookup& environment);

std::string promptText(const TerminalStyle& style);
std::string errorText(const TerminalStyle& style, const std::string& reason);

// `current`, with the lines that `previous` did not have marked; the first
// screen (an empty `previous`) is printed as it is.
std::string markedScreen(const TerminalStyle& style, const std::string& previous, const std::string& current);

}  // namespace pelvar::shell
