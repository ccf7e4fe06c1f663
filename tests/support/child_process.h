#pragma once
// A process that ends abruptly: `body` runs in a child process (a fork of
// this one) that then ends with _exit, running no destructor and flushing
// nothing, as a process the system kills. The parent looks at what the
// child left on disk. The child must not wait for the other threads of the
// test process (they are not in it).

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace pelvar::test_support {

// The exit code the child ended with (what `body` returned, or the code it
// passed to _exit itself); nothing when it was killed or could not start.
inline std::optional<int> exitCodeOfChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) ::_exit(body());
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace pelvar::test_support
