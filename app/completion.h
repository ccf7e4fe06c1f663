#pragma once
// What Tab completes at the prompt: a command name first, then what the
// command takes (a command for help, a record for state, a fixed word, or a
// name on screen).

#include "app/line_editor.h"
#include "app/shell_device.h"

namespace pelvar::shell {

Completer completerFor(ShellDevice& device);

}  // namespace pelvar::shell
