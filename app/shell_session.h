#pragma once
// The two ways to feed the shell: a script file, read to its end or to the
// first command that fails, and the terminal, a prompt at a time.

#include <iosfwd>
#include <string>

#include "app/shell_device.h"

namespace pelvar::shell {

// Runs the commands of `script` (one a line, blank lines and lines starting
// with `#` skipped), printing each command and the screen after it to `out`.
// Returns 0 after the last line or `quit`; 1 at the first line that is no
// command or that cannot be carried out (a failed `expect` included), with
// "NAME:LINE: reason" on `err`.
int runScript(std::istream& script, const std::string& scriptName, ShellDevice& device, std::ostream& out,
              std::ostream& err);

// Reads commands after a prompt until `quit` or the end of input, printing
// the screen after each; a failing command prints its reason and the
// session goes on. Returns 0.
int runTerminal(std::istream& in, ShellDevice& device, std::ostream& out);

}  // namespace pelvar::shell
