// pelvar-services: the stand-in account and content services on their own.
//
//   pelvar-services [--account-port N] [--content-port N] [--data-dir DIR | --in-memory]
//                   [--no-seed] [--settings FILE] [--write-settings FILE]
//                   [--fixed-sms-code CODE] [--quiet]
//
// Prints the application's settings object (with the chosen ports) on one
// line when ready and serves until interrupted. SMS codes are random unless
// --fixed-sms-code gives one (for tests). The settings file (--write-settings,
// else settings.json in the data directory) is written readable by its owner
// only and also holds "control_token": the control side under "/control/" on
// the account port answers only requests that carry it in "X-Control-Token".
// Without a settings file the control side is off.

#include <csignal>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/foundation/file_io.h"
#include "services/services.h"

namespace {

// Is volatile sig_atomic_t so the signal handler may set it and the main loop sees the change.
volatile std::sig_atomic_t gStop = 0;

// Only sets the flag; the main loop does the stopping.
void onSignal(int) { gStop = 1; }

// Goes to stderr, unlike --help, which prints to stdout.
void usage() {
    std::fprintf(stderr,
                 "usage: pelvar-services [--account-port N] [--content-port N] [--data-dir DIR | --in-memory]\n"
                 "                       [--no-seed] [--settings FILE] [--write-settings FILE]\n"
                 "                       [--fixed-sms-code CODE] [--quiet]\n");
}

// What each option does, for --help.
void help() {
    std::printf(
        "usage: pelvar-services [--account-port N] [--content-port N] [--data-dir DIR | --in-memory]\n"
        "                       [--no-seed] [--settings FILE] [--write-settings FILE]\n"
        "                       [--fixed-sms-code CODE] [--quiet]\n"
        "\n"
        "The stand-in account and content services on loopback. When ready, prints the\n"
        "application's settings (with the ports) on one line, and serves until interrupted.\n"
        "\n"
        "  --account-port N       the account service's port (default: a free one)\n"
        "  --content-port N       the content service's port (default: a free one)\n"
        "  --data-dir DIR         keep the state in DIR/services.db (owner-only), so a restart\n"
        "                         goes on from it; the settings file goes to DIR/settings.json\n"
        "  --in-memory            keep the state in memory only (the default); it ends with the run\n"
        "  --no-seed              start without the demo accounts, messages and articles\n"
        "  --settings FILE        take the keys (signature salt, app keys) from this JSON file\n"
        "  --write-settings FILE  write the application's settings, with the control token, to\n"
        "                         FILE (readable by its owner only); the control side under\n"
        "                         /control/ answers only requests with that token in\n"
        "                         X-Control-Token, and is off without a settings file\n"
        "  --fixed-sms-code CODE  send CODE as every SMS code (for tests); random codes otherwise\n"
        "  --quiet                no line per request on the console\n"
        "  --help, -h             this text\n");
}

// An option's value as a port from 0 to 65535, or nothing.
std::optional<int> parsePort(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text fails the check on *end, so "8080x" is refused, as are "-1" and "70000".
    if (!end || *end != '\0' || value < 0 || value > 65535) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

// The options are read left to right, so a later --data-dir or --in-memory undoes an earlier one.
int main(int argc, char** argv) {
    services::ServicesOptions options;
    // Request logging is on unless --quiet turns it off.
    options.logRequests = true;
    std::optional<std::string> writeSettings;
    std::optional<std::filesystem::path> dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the option's value and moves past it; an option with no value left prints the
        // usage and exits with status 2.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--account-port" || arg == "--content-port") {
            auto port = parsePort(next());
            if (!port) {
                std::fprintf(stderr, "pelvar-services: %s wants a port number\n", arg.c_str());
                return 2;
            }
            (arg == "--account-port" ? options.accountPort : options.contentPort) = *port;
        } else if (arg == "--data-dir") {
            const std::filesystem::path dir = next();
            std::error_code ec;
            // Creates the directory and any missing parents; a directory that already exists is no
            // error.
            std::filesystem::create_directories(dir, ec);
            if (ec) {
                std::fprintf(stderr, "pelvar-services: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
                return 1;
            }
            options.databasePath = (dir / "services.db").string();
            dataDir = dir;
        } else if (arg == "--in-memory") {
            options.databasePath.reset();
            dataDir.reset();
        } else if (arg == "--no-seed") {
            options.seedDemo = false;
        } else if (arg == "--settings") {
            std::ifstream in(next());
            std::string error;
            // Parsing with exceptions off gives a discarded value instead of throwing, so
            // keysFromJson turns bad JSON into a refusal here.
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            auto keys = services::keysFromJson(parsed, options.keys, &error);
            if (!keys) {
                // An empty error message is shown as "not JSON".
                std::fprintf(stderr, "pelvar-services: bad settings file: %s\n",
                             error.empty() ? "not JSON" : error.c_str());
                return 1;
            }
            options.keys = *keys;
        } else if (arg == "--write-settings") {
            writeSettings = next();
        } else if (arg == "--fixed-sms-code") {
            options.fixedSmsCode = next();
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else if (arg == "--help" || arg == "-h") {
            help();
            return 0;
        } else {
            std::fprintf(stderr, "pelvar-services: unknown option %s (--help explains each)\n", arg.c_str());
            usage();
            return 2;
        }
    }

    // With a data directory and no --write-settings, the settings go to DIR/settings.json.
    if (!writeSettings && dataDir) writeSettings = (*dataDir / "settings.json").string();
    // The control side is on only when a settings file will be written, because that file is the
    // only place the token is shown.
    options.controlOverHttp = writeSettings.has_value();

    std::string error;
    // Any failure to start is reported through error and ends the run with status 1.
    auto running = services::Services::start(options, &error);
    if (!running) {
        std::fprintf(stderr, "pelvar-services: %s\n", error.c_str());
        return 1;
    }
    const auto settings = running->settings();
    if (writeSettings) {
        // The token goes only into the file copy; the line printed on stdout leaves it out.
        auto file = settings;
        file["control_token"] = running->controlToken();
        // Written with mode 0600 so that only its owner can read the token.
        if (!platform::writeFileAtomically(*writeSettings, file.dump(2) + "\n", 0600)) {
            std::fprintf(stderr, "pelvar-services: cannot write %s\n", writeSettings->c_str());
            return 1;
        }
    } else {
        std::fprintf(stderr, "pelvar-services: no settings file, so the control side is off\n");
    }
    // Printed only after the settings file is written, so a reader of this line finds the file in
    // place. endl flushes the line.
    std::cout << settings.dump() << std::endl;

    // The handlers are installed only after the line is printed; an interrupt before then ends the
    // process in the default way.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Polls the flag every 100 ms, so a stop takes effect within about a tenth of a second.
    while (!gStop) {
        struct timespec pause {0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // Stops the services before returning status 0.
    running->stop();
    return 0;
}
