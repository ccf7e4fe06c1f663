#pragma once
// Drives pelvar at its terminal prompt, one command at a time, so that a
// test can act on the stand-in services between two commands.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelvar::e2e {

class ShellDriver {
public:
    // Starts pelvar with `arguments` (no --script) and waits for its first prompt.
    explicit ShellDriver(const std::vector<std::string>& arguments);
    ~ShellDriver();
    ShellDriver(const ShellDriver&) = delete;
    ShellDriver& operator=(const ShellDriver&) = delete;

    // True while pelvar runs and answers at its prompt.
    bool running() const { return pid_ > 0 && prompted_; }
    // Everything pelvar printed so far.
    const std::string& transcript() const { return transcript_; }

    // Sends one command line and returns what pelvar printed up to its next
    // prompt; none when pelvar ended or did not answer in time.
    std::optional<std::string> command(const std::string& line);
    // Closes pelvar's input and waits for it to end; its exit status.
    int finish();

private:
    enum class Read { Prompt, Ended, Hung };
    Read readToPrompt(std::string& printed);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool prompted_ = false;
    std::string transcript_;
};

// The reason pelvar gave for a command it could not carry out ("error: ..."
// in what the command printed); none when the command went through.
std::optional<std::string> commandError(const std::string& printed);

}  // namespace pelvar::e2e
