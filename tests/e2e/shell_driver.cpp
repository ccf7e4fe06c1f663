/*
 * Starts pelvar as a child process wired to two pipes and drives its interactive shell one line at
 * a time. The constructor spawns it with stdin on one pipe and both stdout and stderr on the
 * other, then reads up to the first prompt. command writes a line and returns what was printed up
 * to the next prompt, and every byte sent or read also goes into one transcript. finish closes the
 * input, drains the output and reaps the child, and the destructor calls it.
 */
#include "tests/e2e/shell_driver.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/e2e/process_run.h"

extern char** environ;

namespace pelvar::e2e {
namespace {

// An answer counts as complete once the output read so far ends in this text, and readToPrompt
// cuts it off what it returns.
constexpr std::string_view kPrompt = "pelvar> ";
// How long one command may take before pelvar counts as hung (a guard, not a settle time).
constexpr int kAnswerTimeoutMs = 60'000;

}  // namespace

ShellDriver::ShellDriver(const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    // If a pipe or the spawn fails, the constructor returns before pid_ and the descriptors are
    // assigned.
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 2);
    // The child must not keep the parent's ends open, or it would hold its own stdin open and
    // never see end of input.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);

    std::vector<std::string> words{pelvarBinary().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends so that reading fromChild reaches end of file once pelvar
    // exits.
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    // A pelvar that ended must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    pid_ = pid;
    input_ = toChild[1];
    output_ = fromChild[0];
    std::string printed;
    prompted_ = readToPrompt(printed) == Read::Prompt;
}

ShellDriver::~ShellDriver() {
    finish();
    if (output_ >= 0) close(output_);
}

ShellDriver::Read ShellDriver::readToPrompt(std::string& printed) {
    char buffer[4096];
    for (;;) {
        if (printed.ends_with(kPrompt)) {
            printed.resize(printed.size() - kPrompt.size());
            return Read::Prompt;
        }
        pollfd ready{output_, POLLIN, 0};
        const int polled = poll(&ready, 1, kAnswerTimeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        // A poll timeout means hung, and a poll error or end of file means ended. EINTR retries
        // without counting as either.
        if (polled == 0) return Read::Hung;
        if (polled < 0) return Read::Ended;
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Read::Ended;
        printed.append(buffer, static_cast<std::size_t>(n));
        transcript_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ShellDriver::command(const std::string& line) {
    if (!running()) return std::nullopt;
    const std::string sent = line + "\n";
    transcript_ += sent;
    // A short or failed write is taken to mean the shell has gone.
    if (write(input_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
        prompted_ = false;
        return std::nullopt;
    }
    std::string printed;
    prompted_ = readToPrompt(printed) == Read::Prompt;
    if (!prompted_) return std::nullopt;
    return printed;
}

int ShellDriver::finish() {
    if (pid_ <= 0) return -1;
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    // Drain what it prints on the way out, so it never blocks on a full pipe;
    // one that answers no more is ended.
    std::string rest;
    // Once input is closed, the output is read to its end; a child that prints nothing within the
    // timeout is killed so waitpid cannot block.
    if (readToPrompt(rest) == Read::Hung) kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    pid_ = -1;
    prompted_ = false;
    // Only a normal exit gives its code; a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the last "error: " that starts a line and returns the rest of that line: "a\nerror: bad\n"
// finds it at 2, checks the newline before it, and returns "bad".
std::optional<std::string> commandError(const std::string& printed) {
    std::size_t at = printed.rfind("error: ");
    if (at == std::string::npos || (at > 0 && printed[at - 1] != '\n')) return std::nullopt;
    at += 7;
    return printed.substr(at, printed.find('\n', at) - at);
}

}  // namespace pelvar::e2e
