/*
 * Feeds parsed shell lines to a ShellDevice in two loops that share runCommand. runScript echoes
 * each command and stops with 1 at the first bad or failing line, while runTerminal prompts,
 * prints the error and goes on. runCommand answers help itself and hands every other command to
 * the device. It reads the screen only when the command succeeded and was not quit.
 */
#include "app/shell_session.h"

#include <istream>
#include <ostream>

namespace pelvar::shell {
namespace {

enum class Step { Continue, Quit, Failed };

// Runs one parsed command: the session's own ones here, the rest on the
// device. The screen after it goes to `screen`.
Step runCommand(const Command& command, ShellDevice& device, std::ostream& out, std::string& reason,
                std::string& screen) {
    // Help never reaches the device and leaves `screen` empty, so a script prints no screen after
    // it.
    if (auto* help = std::get_if<HelpCommand>(&command)) {
        out << (help->topic ? commandHelp(*help->topic) : commandSummary() + device.helpNote());
        return Step::Continue;
    }
    Outcome outcome = device.perform(command);
    // Output is printed even for a failed command, ahead of its reason, and always ends in a
    // newline.
    if (!outcome.output.empty()) {
        out << outcome.output;
        if (outcome.output.back() != '\n') out << '\n';
    }
    if (!outcome.ok) {
        reason = outcome.reason;
        return Step::Failed;
    }
    // Quit is still carried out by the device first, and no screen is read after it.
    if (std::holds_alternative<QuitCommand>(command)) return Step::Quit;
    screen = device.screen();
    return Step::Continue;
}

}  // namespace

int runScript(std::istream& script, const std::string& scriptName, ShellDevice& device, std::ostream& out,
              std::ostream& err, const StepObserver& afterStep) {
    out << device.screen();
    int step = 0;
    // Blank and comment lines never call this, so step N is the Nth command run and step 0 is the
    // first screen.
    auto stepDone = [&](const std::string& line, bool failed) {
        if (afterStep) afterStep(step, line, failed);
        ++step;
    };
    stepDone({}, false);
    std::string line;
    int lineNumber = 0;
    while (std::getline(script, line)) {
        ++lineNumber;
        ParsedLine parsed = parseShellLine(line);
        auto fail = [&](const std::string& reason) {
            stepDone(line, true);
            // Flushing first keeps the screens printed so far ahead of the error when both streams
            // reach the same terminal.
            out.flush();
            err << scriptName << ':' << lineNumber << ": " << reason << '\n';
            return 1;
        };
        if (!parsed.ok()) return fail(parsed.error);
        if (!parsed.command) continue;
        out << "> " << line << '\n';
        std::string reason;
        std::string screen;
        switch (runCommand(*parsed.command, device, out, reason, screen)) {
            case Step::Continue: out << screen; stepDone(line, false); break;
            case Step::Quit: stepDone(line, false); return 0;
            case Step::Failed: return fail(reason);
        }
    }
    return 0;
}

int runTerminal(LineSource& lines, ShellDevice& device, std::ostream& out, const TerminalStyle& style) {
    // The screen last printed, against which markedScreen marks the next one.
    std::string shown = device.screen();
    out << shown;
    for (;;) {
        auto line = lines.read(promptText(style));
        if (!line) return 0;
        ParsedLine parsed = parseShellLine(*line);
        if (!parsed.ok()) {
            out << errorText(style, parsed.error);
            continue;
        }
        if (!parsed.command) continue;
        std::string reason;
        std::string screen;
        switch (runCommand(*parsed.command, device, out, reason, screen)) {
            case Step::Continue:
                out << markedScreen(style, shown, screen);
                shown = screen;
                break;
            case Step::Quit: return 0;
            // A failure leaves `shown` as it was, so the next screen is marked against the last
            // one printed.
            case Step::Failed: out << errorText(style, reason); break;
        }
        out << std::flush;
    }
}

int runTerminal(std::istream& in, ShellDevice& device, std::ostream& out) {
    StreamLineSource lines(in, out);
    return runTerminal(lines, device, out, TerminalStyle{});
}

}  // namespace pelvar::shell
