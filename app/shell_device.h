#pragma once
// What the shell drives: the device with the application on it. The session
// hands it one command at a time and prints what it shows.

#include <string>
#include <vector>

#include "app/shell_command.h"

namespace pelvar::shell {

// The result of one command: whether it could be carried out (with the
// reason when not) and what it printed besides the screen.
struct Outcome {
    bool ok = true;
    std::string reason;
    std::string output;

    static Outcome done(std::string output = {}) { return {true, {}, std::move(output)}; }
    static Outcome failed(std::string reason) { return {false, std::move(reason), {}}; }
    // Every command says what it did: a finished outcome that says nothing
    // yet says `what`; one that failed or says more keeps its own words.
    Outcome saying(const std::string& what) && {
        if (ok && output.empty()) output = what;
        return std::move(*this);
    }
};

class ShellDevice {
public:
    virtual ~ShellDevice() = default;
    // Carries the command out and lets the application settle.
    virtual Outcome perform(const Command& command) = 0;
    // The screen as text.
    virtual std::string screen() = 0;
    // What `help` adds after the commands (the demo accounts, say).
    virtual std::string helpNote() { return {}; }
    // The names a finger could use on screen now (for completion).
    virtual std::vector<std::string> namesOnScreen() { return {}; }
};

}  // namespace pelvar::shell
