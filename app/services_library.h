#pragma once
// The built-in services' library, loaded from beside the program when the
// device shell first starts them: a start with a settings file loads none
// of it (nor the HTTP server, QR and TLS libraries under it).

#include <filesystem>
#include <string>
#include <variant>

#include "services/running_services.h"

namespace pelvar::shell {

using ServicesLibrary = std::variant<services::StartServices, std::string>;

// The library beside the program: its entry point, or why it cannot be
// loaded. Loaded once; main thread only.
ServicesLibrary servicesLibrary();
// The library in `file`, loaded now (for checks of a library elsewhere).
ServicesLibrary loadServicesLibrary(const std::filesystem::path& file);

}  // namespace pelvar::shell
