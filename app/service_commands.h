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

// A fault on a path the services serve; another path is refused with the list.
Outcome setFault(StandInServices* services, const FaultCommand& command);
Outcome listFaults(StandInServices* services);
Outcome clearFaults(StandInServices* services);
Outcome releaseHeld(StandInServices* services, const std::optional<std::string>& path);
Outcome listRequests(StandInServices* services, const std::optional<std::string>& path);

// The device loses or regains the network: the reachability stand-in
// reports it and requests fail as they do without a connection.
Outcome setNetwork(bool online);

// Moves the device's clock, and the built-in services' clock with it, so
// both agree on the time (and on "today") at every timer that fires.
void advanceClocks(StandInServices* services, double seconds);

}  // namespace pelvar::shell
