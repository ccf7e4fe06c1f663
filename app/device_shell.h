#pragma once
// The program `pelvar`: starts the application in its data directory, with
// the services of the settings file or the stand-in services, and drives it
// from a script or the terminal.

#include <iosfwd>
#include <string>
#include <vector>

namespace pelvar {

// `arguments` without the program name. Returns the exit status: 0 when the
// session ended normally, 1 when a script command failed or the application
// could not start (the reason on `err`), 2 for a mistake on the command line.
int runDeviceShell(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace pelvar
