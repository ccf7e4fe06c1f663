#pragma once
// The two ways to feed the shell: a script file, read to its end or to the
// first command that fails, and the terminal, a prompt at a time.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/line_source.h"
#include "app/shell_device.h"
#include "app/terminal_style.h"

namespace pelvar::shell {

// Runs the commands of `script` (one a line, blank lines and lines starting
// with `#` skipped), printing each command and the screen after it to `out`.
// Returns 0 after the last line or `quit`; 1 at the first line that is no
// command or that cannot be carried out (a failed `expect` included), with
// "NAME:LINE: reason" on `err`.
// `afterStep` (when given) is told of the first screen as step 0 and of
// every command line after it has run, failed or not.
using StepObserver = std::function<void(int step, const std::string& line, bool failed)>;
int runScript(std::istream& script, const std::string& scriptName, ShellDevice& device, std::ostream& out,
              std::ostream& err, const StepObserver& afterStep = {});

// Reads commands after a prompt until `quit` or the end of input, printing
// the screen after each (what changed marked, as `style` says); a failing
// command prints its reason and the session goes on. Returns 0.
int runTerminal(LineSource& lines, ShellDevice& device, std::ostream& out, const TerminalStyle& style);
// The same over a plain stream, without colour or marks.
int runTerminal(std::istream& in, ShellDevice& device, std::ostream& out);

}  // namespace pelvar::shell
