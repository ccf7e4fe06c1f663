#pragma once
// The command line of `pelvar`:
//   pelvar [--data-dir DIR] [--settings FILE] [--script FILE] [--screenshots DIR] [--fresh-services]

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelvar {

struct ProgramArguments {
    // The installation's sandbox; a new folder is a fresh installation.
    std::filesystem::path dataDirectory;
    // Service addresses and keys; without it the stand-in services are started.
    std::optional<std::filesystem::path> settingsFile;
    // Commands from this file instead of the terminal.
    std::optional<std::filesystem::path> scriptFile;
    // A picture of the screen after every command of the script, in this folder.
    std::optional<std::filesystem::path> screenshotFolder;
    // The built-in services start over from the demo data.
    bool freshServices = false;
    bool helpWanted = false;
};

struct ParsedArguments {
    std::optional<ProgramArguments> arguments;
    std::string error;
};

// Reads an environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup processEnvironment();

// The default data directory: $XDG_DATA_HOME/pelvar, else
// $HOME/.local/share/pelvar; nullopt when neither variable is set.
std::optional<std::filesystem::path> defaultDataDirectory(const EnvironmentLookup& environment);

// `arguments` without the program name. Options take their value as the
// next argument or after "=" (--data-dir=DIR).
ParsedArguments parseProgramArguments(const std::vector<std::string>& arguments,
                                      const EnvironmentLookup& environment);

std::string usageText();

}  // namespace pelvar
