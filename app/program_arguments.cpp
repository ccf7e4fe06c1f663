/*
 * Turns the command line into ProgramArguments, fills the data directory from --data-dir or the
 * environment, and supplies the help text. The environment is reached only through the
 * EnvironmentLookup passed in, so processEnvironment gives the process's own variables and any
 * other lookup can be passed instead.
 */
#include "app/program_arguments.h"

#include <cstdlib>

namespace pelvar {

EnvironmentLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::filesystem::path> defaultDataDirectory(const EnvironmentLookup& environment) {
    // An empty variable counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "pelvar";
    if (auto home = environment("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".local" / "share" / "pelvar";
    return std::nullopt;
}

ParsedArguments parseProgramArguments(const std::vector<std::string>& arguments,
                                      const EnvironmentLookup& environment) {
    ProgramArguments result;
    std::optional<std::filesystem::path> dataDirectory;
    auto fail = [](std::string error) { return ParsedArguments{std::nullopt, std::move(error)}; };

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        // Help and --fresh-services take no value and may repeat; an error later on the line still
        // fails the whole parse.
        if (option == "--help" || option == "-h") {
            result.helpWanted = true;
            continue;
        }
        if (option == "--fresh-services") {
            result.freshServices = true;
            continue;
        }
        std::optional<std::string> value;
        // Only a "--" option is split, at its first "=": "--script=a=b" gives option "--script"
        // and value "a=b", while "--help=x" splits to "--help" and then fails as an unknown
        // argument.
        if (auto equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        std::optional<std::filesystem::path>* slot = nullptr;
        if (option == "--data-dir") slot = &dataDirectory;
        else if (option == "--settings") slot = &result.settingsFile;
        else if (option == "--script") slot = &result.scriptFile;
        else if (option == "--screenshots") slot = &result.screenshotFolder;
        else return fail("unknown argument \"" + arguments[i] + "\"");

        if (!value) {
            // A value taken from the next argument is consumed, so "--script --help" reads
            // "--help" as the script file.
            if (i + 1 >= arguments.size()) return fail(option + " needs a value");
            value = arguments[++i];
        }
        if (value->empty()) return fail(option + " needs a value");
        // Giving the same option twice fails even when both values are the same.
        if (*slot) return fail(option + " is given twice");
        *slot = std::filesystem::path(*value);
    }

    // Help returns before the checks below, so it succeeds even when no data directory can be
    // found, and dataDirectory then stays empty.
    if (result.helpWanted) return {result, {}};
    if (result.screenshotFolder && !result.scriptFile) return fail("--screenshots needs --script");
    // --data-dir takes precedence over XDG_DATA_HOME, which takes precedence over HOME.
    if (dataDirectory) {
        result.dataDirectory = *dataDirectory;
    } else if (auto fallback = defaultDataDirectory(environment)) {
        result.dataDirectory = *fallback;
    } else {
        return fail("no data directory: give --data-dir DIR (neither XDG_DATA_HOME nor HOME is set)");
    }
    return {result, {}};
}

std::string usageText() {
    return "usage: pelvar [--data-dir DIR] [--settings FILE] [--script FILE] [--screenshots DIR] [--fresh-services]\n"
           "  --data-dir DIR   the installation's data (default: $XDG_DATA_HOME/pelvar or\n"
           "                   ~/.local/share/pelvar); a new folder is a fresh installation\n"
           "  --settings FILE  service addresses and keys (JSON); without it the stand-in\n"
           "                   services start on loopback with demo data\n"
           "  --script FILE    read commands from FILE instead of the terminal, up to the\n"
           "                   first one that fails: the run stops there, with the line\n"
           "                   and the reason on standard error, and exits with status 1\n"
           "  --screenshots DIR  a PNG picture of the screen after every command of the\n"
           "                   script, numbered, with the command in its name\n"
           "  --fresh-services the built-in services forget what earlier runs did (kept in\n"
           "                   DIR/services/) and start over from the demo data\n";
}

}  // namespace pelvar
