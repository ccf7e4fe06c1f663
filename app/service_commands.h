#pragma once
// The commands that reach into the built-in services: the SMS codes they
// sent, faults per path, the network's state, the request journal.
// With the services of a settings file there is nothing to reach: each
// says so.

#include "app/shell_command.h"
#include "app/shell_device.h"

namespace pelvar {
class StandInServices;
}

namespace pelvar::shell {

// The last SMS code sent to each phone, the newest last.
Outcome listSmsCodes(StandInServices* services);

}  // namespace pelvar::shell
